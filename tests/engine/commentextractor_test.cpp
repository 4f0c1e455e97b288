// The comment list of one source file: which rows a form or module gives, in which order, with
// which texts in which columns.

#include "engine/commentextractor.h"
#include "support/fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using engine::CommentExtractor;
using engine::CommentList;

namespace {

// One line per row: "S" for a separator row, "-" otherwise, then columns 2 and 3, then every
// non-empty text column as " n:[text]" with n counted from 1 as the user sees the columns (the
// brackets show kept blanks). Column 1 is checked on its own.
QStringList dumpRows(const platform::Sheet& rows)
{
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QString line = (rows.isSeparator(r) ? u"S "_s : u"- "_s) + rows.cell(r, engine::kCmtProc) + u' ' +
                       rows.cell(r, engine::kCmtNum);
        for (int c = engine::kCmtText1; c < engine::kCommentColumns; ++c)
            if (!rows.cell(r, c).isEmpty())
                line += u" %1:[%2]"_s.arg(c + 1).arg(rows.cell(r, c));
        lines.append(line);
    }
    return lines;
}

void expectFileColumn(const CommentList& list, const QString& fileName)
{
    for (int r = 0; r < list.rows.rowCount(); ++r)
        EXPECT_EQ(list.rows.cell(r, engine::kCmtFile), fileName) << "row " << r;
}

CommentList extractLines(const QString& text)
{
    return CommentExtractor::extractText(u"T.bas"_s, text);
}

// Stable sort of dump lines by columns 2 and 3, written apart from the engine's own sort. Only
// for ASCII keys, whose code page 932 bytes are their character codes.
QStringList sortedByNameAndNum(QStringList lines)
{
    auto key = [](const QString& line) {
        const QStringList parts = line.split(u' ');
        return std::make_pair(parts.value(1), parts.value(2));
    };
    for (const QString& line : lines) {
        const auto [name, num] = key(line);
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
            << "not an ASCII key: " << name.toStdString();
    }
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return lines;
}

const QString kModule1 = u"Option Base 1\n"
                         "\n"
                         "' 共通関数：ファイル操作\n"
                         "Option Explicit\n"
                         "\n"
                         "' 版：1.0\n"
                         "Public Function GetName(ByVal i As Integer) As String\n"
                         "    ' 名前を返す\n"
                         "    '' 注意\n"
                         "    GetName = Name1\n"
                         "End Function\n"
                         "\n"
                         "Sub Main()\n"
                         "End Sub"_s;

TEST(CommentExtractor, Module1RowByRowBeforeAndAfterTheSort)
{
    test::TempProject project;
    const QString path = project.writeCp932(u"Module1.bas"_s, kModule1);
    QString error;
    const CommentList list = CommentExtractor::extract(path, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(list.fileLabel, u"Module1.bas"_s);
    EXPECT_TRUE(list.formLabel.isEmpty());
    expectFileColumn(list, u"Module1.bas"_s);

    // The rows in the order the lines add them.
    const QStringList beforeSort = {
        u"S ___ 001"_s,                               // line 3 after an empty line
        u"- ___ 001 4:[共通関数] 5:[ファイル操作]"_s, // line 3, split at the full-width colon
        u"S ___ 002"_s,                               // line 6 after an empty line
        u"- GetName 001 4:[版] 5:[1.0]"_s,            // line 6, claimed by the head below it
        u"- GetName 002 4:[Public] 5:[Function] 6:[GetName]"_s,
        u"- GetName 003 5:[・ 名前を返す]"_s,
        u"- GetName 004 6:[ 注意]"_s,
        u"S GetName 005"_s,               // End Function
        u"- Main 001 4:[Sub] 5:[Main]"_s, // nothing to claim: a separator stands before
        u"S Main 002"_s,                  // End Sub
    };
    // Procedure by procedure: "G" < "M" < "_" < lower case in code page 932; the two "___ 001"
    // rows keep their order.
    const QStringList afterSort = {
        u"- GetName 001 4:[版] 5:[1.0]"_s,
        u"- GetName 002 4:[Public] 5:[Function] 6:[GetName]"_s,
        u"- GetName 003 5:[・ 名前を返す]"_s,
        u"- GetName 004 6:[ 注意]"_s,
        u"S GetName 005"_s,
        u"- Main 001 4:[Sub] 5:[Main]"_s,
        u"S Main 002"_s,
        u"S ___ 001"_s,
        u"- ___ 001 4:[共通関数] 5:[ファイル操作]"_s,
        u"S ___ 002"_s,
    };
    EXPECT_EQ(dumpRows(list.rows), afterSort);
    // The engine only shows the sorted list; the order before it follows from a stable sort.
    EXPECT_EQ(sortedByNameAndNum(beforeSort), afterSort);
}

TEST(CommentExtractor, ConsequencesOfTheGroupRules)
{
    // Comments between procedures go to the next one; comments after the last procedure keep
    // its name and restart at 001; a comment line of a bare apostrophe counts as an empty line
    // for the next one.
    const CommentList list = extractLines(u"' a\n"
                                          "'\n"
                                          "' b\n"
                                          "Sub Beta()\n"
                                          "End Sub\n"
                                          "' above alpha\n"
                                          "Sub Alpha()\n"
                                          "' inside\n"
                                          "End Sub\n"
                                          "' tail"_s);
    EXPECT_EQ(dumpRows(list.rows), (QStringList{
                                       u"- Alpha 001 4:[above alpha]"_s,
                                       u"- Alpha 001 4:[tail]"_s,
                                       u"- Alpha 002 4:[Sub] 5:[Alpha]"_s,
                                       u"- Alpha 003 5:[・ inside]"_s,
                                       u"S Alpha 004"_s,
                                       u"- Beta 001 4:[b]"_s,
                                       u"- Beta 002 4:[Sub] 5:[Beta]"_s,
                                       u"S Beta 003"_s,
                                       u"S ___ 001"_s,
                                       u"- ___ 001 4:[a]"_s,
                                       u"- ___ 002"_s,
                                       u"S ___ 003"_s,
                                   }));
    expectFileColumn(list, u"T.bas"_s);
}

TEST(CommentExtractor, SortComparesCodePage932BytesNotCharacterCodesOrLetterCase)
{
    // In UTF-16 "あ" (U+3042) comes before "Ａ" (U+FF21); in code page 932 "Ａ" (0x8260) comes
    // before "あ" (0x82A0). Upper case, then "___", then lower case, then double-byte names.
    const CommentList list = extractLines(u"' before\n"
                                          "Sub あ()\nEnd Sub\n"
                                          "Sub Ａ()\nEnd Sub\n"
                                          "Sub alpha()\nEnd Sub\n"
                                          "Sub Zeta()\nEnd Sub\n"_s);
    QStringList names;
    for (int r = 0; r < list.rows.rowCount(); ++r)
        if (names.isEmpty() || names.last() != list.rows.cell(r, engine::kCmtProc))
            names.append(list.rows.cell(r, engine::kCmtProc));
    EXPECT_EQ(names, (QStringList{u"Zeta"_s, u"___"_s, u"alpha"_s, u"Ａ"_s, u"あ"_s}));
}

TEST(CommentExtractor, CutWordTakesOffTheFirstBlankSeparatedWord)
{
    const struct
    {
        QString text;
        QString word;
        QString rest;
    } cases[] = {
        {u"Private Function GetName"_s, u"Private"_s, u"Function GetName"_s},
        {u"Sub Main"_s, u"Sub"_s, u"Main"_s},
        {u"Main"_s, u"Main"_s, u""_s},
        {u""_s, u""_s, u""_s},
        {u" abc"_s, u""_s, u"abc"_s}, // blank first: no word
        {u" "_s, u""_s, u""_s},
        {u"abc "_s, u"abc"_s, u""_s},   // nothing after the blank
        {u"a   b  "_s, u"a"_s, u"b"_s}, // the rest is trimmed
        {u"　a b"_s, u"a"_s, u"b"_s},   // a full-width blank is trimmed, never a separator
        {u"a　b"_s, u"a　b"_s, u""_s},
        {u"a\tb c"_s, u"a\tb"_s, u"c"_s}, // a TAB is not a blank
        {u" 　x "_s, u""_s, u"x"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        EXPECT_EQ(engine::CutWord(text), c.word);
        EXPECT_EQ(text, c.rest);
    }
}

// A one-line file: the separator row that opens the file's first group, then the comment row.
TEST(CommentExtractor, OutsideCommentsSplitAtTheFirstFullWidthColonElseTheFirstColon)
{
    const struct
    {
        QString line;
        QString column4;
        QString column5;
    } cases[] = {
        {u"' 作成日：97/09/22"_s, u"作成日"_s, u"97/09/22"_s},
        {u"':abc"_s, u""_s, u"abc"_s},
        {u"'：abc"_s, u""_s, u"abc"_s},
        {u"' abc"_s, u"abc"_s, u""_s},
        {u"' a: b：c"_s, u"a: b"_s, u"c"_s}, // the full-width colon wins wherever it stands
        {u"' a : b : c"_s, u"a"_s, u"b : c"_s},
        {u"' 版　：　1.0 "_s, u"版"_s, u"1.0"_s}, // both parts trimmed of both blanks
        {u"' key："_s, u"key"_s, u""_s},
        {u"'"_s, u""_s, u""_s},
        {u"   '\tTAB stays"_s, u"\tTAB stays"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const CommentList list = extractLines(c.line);
        QString row = u"- ___ 001"_s;
        if (!c.column4.isEmpty())
            row += u" 4:[%1]"_s.arg(c.column4);
        if (!c.column5.isEmpty())
            row += u" 5:[%1]"_s.arg(c.column5);
        EXPECT_EQ(dumpRows(list.rows), (QStringList{u"S ___ 001"_s, row}));
    }
}

TEST(CommentExtractor, ApostropheLevelsChooseTheColumn)
{
    auto marks = [](int k) { return QString(k, u'\''); };
    const struct
    {
        QString line;
        int column; // as the user counts, from 1
        QString text;
    } cases[] = {
        {u"' note"_s, 5, u"・ note"_s},
        {u"'note"_s, 5, u"・note"_s},
        {u"'"_s, 5, u"・"_s},
        {u"'' note"_s, 6, u" note"_s},
        {u"   ''   note   "_s, 6, u"   note"_s}, // the line is trimmed, the text after the marks not
        {u"''' x"_s, 7, u" x"_s},
        {marks(14) + u" x"_s, 18, u" x"_s},
        {marks(15) + u" x"_s, 19, u" x"_s},
        {marks(16) + u" x"_s, 19, u" x"_s},  // sixteen and more share the last column
        {marks(17) + u" x"_s, 19, u"' x"_s}, // only sixteen are counted
        {marks(16), 19, u""_s},
        {u"'' 'quoted' ：no split"_s, 6, u" 'quoted' ：no split"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const CommentList list = extractLines(u"Sub A()\n"_s + c.line + u"\nEnd Sub"_s);
        ASSERT_EQ(list.rows.rowCount(), 3);
        EXPECT_EQ(dumpRows(list.rows)[0], u"- A 001 4:[Sub] 5:[A]"_s);
        EXPECT_EQ(dumpRows(list.rows)[2], u"S A 003"_s);
        EXPECT_EQ(list.rows.cell(1, engine::kCmtNum), u"002"_s);
        for (int column = 4; column <= 19; ++column)
            EXPECT_EQ(list.rows.cell(1, column - 1), column == c.column ? c.text : QString()) << "column " << column;
    }
}

TEST(CommentExtractor, ProcedureHeads)
{
    const struct
    {
        QString head;
        QString name;
        QString column4, column5, column6;
    } cases[] = {
        {u"Private Function GetName(ByVal i As Integer) As String"_s, u"GetName"_s, u"Private"_s, u"Function"_s,
         u"GetName"_s},
        {u"Sub Main()"_s, u"Main"_s, u"Sub"_s, u"Main"_s, u""_s},
        {u"Public Sub cmd01_Click(Index As Integer)"_s, u"cmd01_Click"_s, u"Public"_s, u"Sub"_s, u"cmd01_Click"_s},
        // Without "(" the whole line is the head.
        {u"Function NoArgs As Long"_s, u"NoArgs As Long"_s, u"Function"_s, u"NoArgs"_s, u"As"_s},
        {u"Static Function 合計(a)"_s, u"合計"_s, u"Static"_s, u"Function"_s, u"合計"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        const QString end = c.head.contains(u"Function"_s) ? u"End Function"_s : u"End Sub"_s;
        const CommentList list = extractLines(c.head + u'\n' + end);
        ASSERT_EQ(list.rows.rowCount(), 2);
        EXPECT_FALSE(list.rows.isSeparator(0));
        EXPECT_EQ(list.rows.rowCells(0).mid(1, 6),
                  (QStringList{c.name, u"001"_s, c.column4, c.column5, c.column6, QString()}));
        EXPECT_EQ(dumpRows(list.rows)[1], u"S "_s + c.name + u" 002"_s);
    }
}

TEST(CommentExtractor, DeclareLinesAreNoProcedures)
{
    const CommentList list =
        extractLines(u"Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                     "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
                     "Public Declare Function X Lib \"y\" Alias \"Z\" (ByVal s As String) As Long\n"
                     "Sub Main()\n"
                     "End Sub"_s);
    EXPECT_EQ(dumpRows(list.rows), (QStringList{u"- Main 001 4:[Sub] 5:[Main]"_s, u"S Main 002"_s}));

    const CommentList declarationsOnly =
        extractLines(u"Option Explicit\nDim x As Integer\nDeclare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"_s);
    EXPECT_EQ(declarationsOnly.rows.rowCount(), 0);
}

TEST(CommentExtractor, AProcedureWithoutEndMarkTakesTheRestOfTheFile)
{
    // The body loop does not look for heads: Second and its comment belong to First, and no
    // separator row closes it.
    const CommentList list = extractLines(u"Sub First()\n"
                                          "' one\n"
                                          "x = 1\n"
                                          "Sub Second()\n"
                                          "'' two\n"_s);
    EXPECT_EQ(dumpRows(list.rows), (QStringList{
                                       u"- First 001 4:[Sub] 5:[First]"_s,
                                       u"- First 002 5:[・ one]"_s,
                                       u"- First 003 6:[ two]"_s,
                                   }));

    // A single head without anything after it is a list of one row.
    EXPECT_EQ(dumpRows(extractLines(u"Sub Alone()"_s).rows), QStringList{u"- Alone 001 4:[Sub] 5:[Alone]"_s});
}

TEST(CommentExtractor, ACaptionLineAfterTheFormsCaptionThatHoldsSubIsTakenAsAHead)
{
    // The button's caption line contains "Sub ": it becomes a head whose body runs to the next
    // "End Sub", swallowing the real head of Command1_Click.
    const CommentList list = CommentExtractor::extractText(u"Form1.frm"_s, u"VERSION 4.00\n"
                                                                           "Begin VB.Form Form1\n"
                                                                           "   Caption         =   \"Main\"\n"
                                                                           "   Begin VB.CommandButton Command1\n"
                                                                           "      Caption         =   \"Sub Total\"\n"
                                                                           "   End\n"
                                                                           "End\n"
                                                                           "Attribute VB_Name = \"Form1\"\n"
                                                                           "Private Sub Command1_Click()\n"
                                                                           "' adds up\n"
                                                                           "End Sub\n"_s);
    EXPECT_EQ(list.formLabel, u"　Main"_s);
    EXPECT_EQ(dumpRows(list.rows), (QStringList{
                                       u"- Total\" 001 4:[Caption] 5:[=] 6:[\"Sub]"_s,
                                       u"- Total\" 002 5:[・ adds up]"_s,
                                       u"S Total\" 003"_s,
                                   }));
}

TEST(CommentExtractor, FormCaptionIsTheFirstNonEmptyCaptionLine)
{
    const struct
    {
        QString text;
        QString formLabel;
        int rows; // a caption line adds none
    } cases[] = {
        {u"Begin VB.Form F\n   Caption = \"Main\"\n   Begin VB.Label L\n      Caption = \"Other\"\n   End\nEnd"_s,
         u"　Main"_s, 0},
        // An empty caption leaves it unset: the first control's caption is taken.
        {u"Begin VB.Form F\n   Caption = \"\"\n   Begin VB.CommandButton C\n      Caption = \"OK\"\n   End\nEnd"_s,
         u"　OK"_s, 0},
        {u"Begin VB.Form F\n   Caption = \"受注 入力\"\nEnd"_s, u"　受注 入力"_s, 0},
        {u"Attribute VB_Name = \"Module1\"\nSub Main()\nEnd Sub"_s, u""_s, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const CommentList list = extractLines(c.text);
        EXPECT_EQ(list.formLabel, c.formLabel);
        EXPECT_EQ(list.rows.rowCount(), c.rows);
    }
}

TEST(CommentExtractor, EmptyAndUnreadableFilesGiveAnEmptyListWithTheFileLabel)
{
    test::TempProject project;
    const QString empty = project.writeBytes(u"Empty.bas"_s, QByteArray());
    QDir().mkpath(project.path(u"Dir.bas"_s));
    const struct
    {
        QString path;
        QString label;
        QString reason; // part of the error; empty when the file was read
    } cases[] = {
        {empty, u"Empty.bas"_s, QString()},
        {project.path(u"Missing.frm"_s), u"Missing.frm"_s, u"見つかりません"_s},
        {project.path(u"Dir.bas"_s), u"Dir.bas"_s, u"フォルダ"_s},
        // A path written with "\" still gives the bare name.
        {u"C:\\VB\\Proj\\Form1.frm"_s, u"Form1.frm"_s, u"見つかりません"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const CommentList list = CommentExtractor::extract(c.path, &error);
        EXPECT_EQ(list.rows.rowCount(), 0);
        EXPECT_EQ(list.rows.columnCount(), 19);
        EXPECT_EQ(list.fileLabel, c.label);
        EXPECT_TRUE(list.formLabel.isEmpty());
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        }
    }
}

TEST(CommentExtractor, RunningNumbersHaveAtLeastThreeDigitsAndSortAsText)
{
    // A head, 999 comments and the separator: 1001 rows in one group.
    QString text = u"Sub A()\n"_s;
    for (int i = 0; i < 999; ++i)
        text += u"' c\n"_s;
    text += u"End Sub\n"_s;
    const CommentList list = extractLines(text);
    ASSERT_EQ(list.rows.rowCount(), 1001);
    QStringList nums;
    for (int r = 0; r < list.rows.rowCount(); ++r)
        nums.append(list.rows.cell(r, engine::kCmtNum));
    EXPECT_EQ(nums.mid(0, 3), (QStringList{u"001"_s, u"002"_s, u"003"_s}));
    EXPECT_TRUE(nums.contains(u"012"_s));
    // Texts compare character by character: "1000" and "1001" fall between "100" and "101".
    const qsizetype at = nums.indexOf(u"100"_s);
    ASSERT_GE(at, 0);
    EXPECT_EQ(nums.mid(at, 4), (QStringList{u"100"_s, u"1000"_s, u"1001"_s, u"101"_s}));
    EXPECT_EQ(nums.last(), u"999"_s);
    EXPECT_EQ(dumpRows(list.rows)[at + 1], u"- A 1000 5:[・ c]"_s);
    EXPECT_EQ(dumpRows(list.rows)[at + 2], u"S A 1001"_s);
}

} // namespace
