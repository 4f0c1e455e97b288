// The project information: how each source line is classified, what the file list, the totals
// and the other information hold, how the lists are sorted, and what becomes of a project
// without files or with a file that cannot be read.

#include "engine/progresssink.h"
#include "engine/projectinfo.h"
#include "support/fixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using engine::ProjectInfo;
using engine::ProjectInfoAnalyzer;
using kivra::test::TempProject;

namespace {

// Collects every label the analyzer passes to the progress sink, in call order, so a test can
// compare them with what it expects; repeated labels are kept.
class RecordingProgress : public engine::ProgressSink
{
public:
    void setFile(const QString& file) override { files.append(file); }
    QStringList files;
};

// A loaded project as the analysis sees it: the root node and one child per file, keyed with
// the file's full path, in tree order; image tells a form (3) from a module (2).
platform::KeyedTree treeOf(const QStringList& keys, int image = 2)
{
    // Builds the tree that analyze reads: a root keyed "root" with image 1, then one child per key
    // whose text is the key's last path section in capitals plus "[]", so "dir/M.bas" gets the
    // text "M.BAS[]".
    platform::KeyedTree tree;
    tree.addTopLevel(u"root"_s, u"P[T]"_s, 1);
    for (const QString& key : keys)
        tree.addChild(u"root"_s, key, key.section(u'/', -1).toUpper() + u"[]"_s, image);
    return tree;
}

// The rows of a list, cells from column `from` on joined by "|"; the project directory shows
// as "@/".
QStringList rows(const platform::Sheet& sheet, int from, const QString& dir = {})
{
    // Each row becomes one string; with from 2 a procedure row of directory, "M.bas", "Sub", "Run"
    // gives "Sub|Run". Every occurrence of dir is replaced, not only the leading one, and an empty
    // dir leaves the row as it is.
    QStringList out;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        QString line = sheet.rowCells(r).mid(from).join(u'|');
        if (!dir.isEmpty())
            line.replace(dir, u"@/"_s);
        out.append(line);
    }
    return out;
}

// The file is opened read-write because setFileTime works on an open file. A failed ASSERT here
// only returns from this helper, so the calling test goes on.
void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Gives count lines, each being the prefix, its index and an LF, so numbered(u"x = ", 2) is "x =
// 0\nx = 1\n"; the tests use it to reach exact step counts.
QString numbered(const QString& prefix, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += prefix + QString::number(i) + u'\n';
    return text;
}

// Each case writes one M.bas, analyzes a tree holding only that file and checks the file row's
// step and procedure counts and the four lists from column 2 on, past directory and file name.
TEST(ProjectInfoClassifier, EachLineIsJudgedByHowItBegins)
{
    struct Case
    {
        const char* what;
        QString source;
        // steps is every line of the source; procs counts each procedure line the classifier
        // accepts, public or not, so it can exceed the rows in procedures.
        int steps, procs;
        // A procedure row keeps the text from after Public Sub or Public Function up to the first
        // bracket, untrimmed, so "Public Sub Spaced (x" gives "Spaced ". The keyword match ignores
        // letter case and word ends, so "Public Subtotal(3) As Long" gives Sub|total and "Public
        // Functions() As String" gives Function|s. Within one file the rows sort by name.
        QStringList procedures; // kind|name
        // Name and value are split at the first "=" and the value again at the first apostrophe,
        // so MSG = "it's" gives the value "it and the comment s". A line without "=" is all name,
        // and "=5", whose "=" comes first, stays whole as the name.
        QStringList constants;  // name|value|comment
        // Split at the first "As" written exactly so, even inside a word: "gAsset As Long" gives
        // the name g and the type "set As Long", "x AS Long" is not split, and "Astro As Long",
        // whose first "As" opens the text, stays whole. "Public Type Point" is an ordinary
        // variable here. Rows sort by type, then name.
        QStringList variables;  // name|type|comment
        // A Type line gives a header row with its comment. Until End Type, each line is a member
        // row, except an apostrophe or Rem comment followed by a blank. A blank line gives an
        // empty member, and "'comment" or a procedure line becomes a member name. These rows keep
        // file order.
        QStringList types;      // type|member|type|comment
    };
    // In the tab case only spaces and U+3000 in front are trimmed, so lines starting with a TAB
    // are neither procedures nor a Type opener, and that case counts 2 procedures, Blanked and
    // BlankSub. In the second case "Subtotal = 0" counts as a procedure line while the Static and
    // Friend lines do not.
    const Case cases[] = {
        {"public procedures give rows, every procedure line counts",
         u"Public Function Calc(a As Integer) As Long\n"
         "Public Sub Main()\n"
         "Private Sub Tidy()\n"
         "Private Function Helper() As Long\n"
         "End Function\n"_s,
         5,
         4,
         {u"Function|Calc"_s, u"Sub|Main"_s},
         {},
         {},
         {}},
        {"other procedure lines are only counted; a line beginning with SUB is one",
         u"Function Old()\n"
         "Sub Older()\n"
         "Subtotal = 0\n"
         "Static Sub S()\n"
         "Friend Function F()\n"
         "End Sub\n"_s,
         6,
         3,
         {},
         {},
         {},
         {}},
        {"procedure names: cut before the first bracket and not trimmed again, or the whole rest",
         u"Public Function NoParens\n"
         "Public Sub Spaced (x As Long)\n"
         "public sub lower()\n"
         "PUBLIC FUNCTION Upper$(s)\n"
         "Public Subtotal(3) As Long\n"
         "Public Functions() As String\n"_s,
         6,
         6,
         {u"Function|NoParens"_s, u"Sub|Spaced "_s, u"Function|Upper$"_s, u"Sub|lower"_s, u"Function|s"_s,
          u"Sub|total"_s},
         {},
         {},
         {}},
        {"constants are cut at the first = and then at the first apostrophe",
         u"Public Const MAX_N = 10 ' upper limit\n"
         "Public Const MSG = \"it's\"\n"
         "Public Const X As Integer = 5\n"
         "Public Const S = _\n"
         "    \"continued\"\n"
         "Public Const NOVALUE\n"
         "Public Const A = 'only a comment\n"
         "public const lower=1'c\n"
         "Public Const 名前 = \"値\" ' 全角の説明\n"
         "Public Const =5\n"_s,
         10,
         0,
         {},
         {u"=5||"_s, u"A|'only a comment|"_s, u"MAX_N|10|upper limit"_s, u"MSG|\"it|s\""_s, u"NOVALUE||"_s, u"S|_|"_s,
          u"X As Integer|5|"_s, u"lower|1|c"_s, u"名前|\"値\"|全角の説明"_s},
         {},
         {}},
        {"variables are cut at the first As in exactly that case; declarations record nothing",
         u"Public gName As String ' user\n"
         "Public gCount\n"
         "Public gAsset As Long\n"
         "Public x AS Long\n"
         "Public Declare Function GetTick Lib \"kernel32\" () As Long\n"
         "Public Type Point\n"
         "    X As Long\n"
         "End Type\n"
         "Global gX As Integer\n"
         "Dim gY As Long\n"
         "Private Const Z = 1\n"
         "Private mP As Long\n"
         "Public Astro As Long\n"_s,
         13,
         0,
         {},
         {},
         {u"Astro As Long||"_s, u"Type Point||"_s, u"gCount||"_s, u"x AS Long||"_s, u"gName|String|user"_s,
          u"g|set As Long|"_s},
         {}},
        {"a type block: comment lines with a blank are skipped, the members are never classified",
         u"Type Point ' a point\n"
         "    X As Long ' horizontal\n"
         "    ' comment\n"
         "\n"
         "    Y As Long\n"
         "    'comment\n"
         "    Rem note\n"
         "    Public Sub Inside()\n"
         "End Type\n"
         "Sub After()\n"_s,
         10,
         1,
         {},
         {},
         {},
         {u"Point|||a point"_s, u"Point|X|Long|horizontal"_s, u"Point|||"_s, u"Point|Y|Long|"_s, u"Point|'comment||"_s,
          u"Point|Public Sub Inside()||"_s}},
        {"a type block without End Type takes the rest of the file",
         u"Sub Before()\n"
         "Type Open\n"
         "    A As Long\n"
         "Sub Later()\n"
         "Public Const C = 1\n"_s,
         5,
         1,
         {},
         {},
         {},
         {u"Open|||"_s, u"Open|A|Long|"_s, u"Open|Sub Later()||"_s, u"Open|Public Const C = 1||"_s}},
        {"blanks in front are trimmed, a TAB in front is not",
         u"\tPublic Sub Tabbed()\n"
         "    Public Sub Blanked()\n"
         "\u3000\u3000Public Const W = 1\n"
         "\tType T\n"
         "\tSub TabSub()\n"
         "  Sub BlankSub()\n"_s,
         6,
         2,
         {u"Sub|Blanked"_s},
         {u"W|1|"_s},
         {},
         {}},
        {"a continued line is not joined with the next",
         u"Public Sub Long1(a As Long, _\n"
         "    b As Long)\n"
         "Public Const S = _\n"
         "    \"abc\"\n"
         "Public gV _\n"
         "    As Long\n"_s,
         6,
         1,
         {u"Sub|Long1"_s},
         {u"S|_|"_s},
         {u"gV _||"_s},
         {}},
        {"a declaration in a comment is only a step",
         u"' Public Sub X()\n"
         "'Public Const Y = 1\n"
         "Rem Public gZ As Long\n"
         "' Type T\n"
         "'Sub Old()\n"_s,
         5,
         0,
         {},
         {},
         {},
         {}},
    };
    // A fresh TempProject per case keeps one case's file out of the next, and SCOPED_TRACE names
    // the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProject project;
        const QString file = project.writeCp932(u"M.bas"_s, c.source);
        ProjectInfo info;
        ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({file}), {}, info));
        // The file list has one row per file: directory, name, modification time, size, steps and
        // procedures. Column 4 is therefore the step count and column 5 the procedure count.
        const platform::Sheet& files = info.lists[engine::kInfoFiles];
        ASSERT_EQ(files.rowCount(), 1);
        EXPECT_EQ(files.cell(0, 4), QString::number(c.steps));
        EXPECT_EQ(files.cell(0, 5), QString::number(c.procs));
        EXPECT_EQ(rows(info.lists[engine::kInfoProcedures], 2), c.procedures);
        EXPECT_EQ(rows(info.lists[engine::kInfoConstants], 2), c.constants);
        EXPECT_EQ(rows(info.lists[engine::kInfoVariables], 2), c.variables);
        EXPECT_EQ(rows(info.lists[engine::kInfoTypes], 2), c.types);
        // Every row of a list carries its file's directory and name.
        for (int list = engine::kInfoProcedures; list <= engine::kInfoTypes; ++list) {
            const platform::Sheet& sheet = info.lists[size_t(list)];
            for (int r = 0; r < sheet.rowCount(); ++r) {
                // The directory cell equals project.dir() as it stands, trailing separator
                // included, and the name cell holds the bare file name.
                EXPECT_EQ(sheet.cell(r, 0), project.dir()) << "list " << list << " row " << r;
                EXPECT_EQ(sheet.cell(r, 1), u"M.bas"_s) << "list " << list << " row " << r;
            }
        }
    }
}

// A form's own description is counted as steps but never read as code: a data grid's
// "Type = 0" opens no type and "SubFormatType = 0" is no procedure. Without a closed form block,
// and in a module, every line is code as before.
TEST(ProjectInfoClassifier, AFormsDescriptionIsCountedButNotClassified)
{
    // The form description is 17 lines ending with the End that closes Begin VB.Form; read as
    // code, its Type and SubFormatType lines would open a type and count as a procedure.
    const QString design = u"VERSION 5.00\n"
                           "Object = \"{CDE57A40-8B86-11D0-B3C6-00A0C90AEA82}#1.0#0\"; \"MSDATGRD.OCX\"\n"
                           "Begin VB.Form frmGrid\n"
                           "   Caption = \"Sub Total\"\n"
                           "   Begin MSDataGridLib.DataGrid grd\n"
                           "      BeginProperty Column00\n"
                           "         BeginProperty DataFormat {6D835690-900B-11D0-9484-00A0C91110ED}\n"
                           "            Type            =   0\n"
                           "            SubFormatType   =   0\n"
                           "         EndProperty\n"
                           "      EndProperty\n"
                           "   End\n"
                           "   Begin VB.Frame fra\n"
                           "      Begin VB.Label lblType\n"
                           "      End\n"
                           "   End\n"
                           "End\n"_s;
    // Five code lines follow the description; in a form both procedure lines count, but only the
    // public one gives a row.
    const QString code = u"Attribute VB_Name = \"frmGrid\"\n"
                         "Private Sub Form_Load()\n"
                         "End Sub\n"
                         "Public Function Total() As Long\n"
                         "End Function\n"_s;
    // steps counts description and code alike. typeOpened says whether "Type = 0" opened a type
    // block, seen as any row in the type list. 22 is 17 plus 5. chopped(4) drops the final
    // "End\n", leaving 16 plus 5 = 21. The block opened by "Type = 0" then swallows the
    // procedures, so procs is 0.
    const struct
    {
        const char* what;
        int image;
        QString source;
        int steps;
        int procs;
        QStringList procedures;
        bool typeOpened;
    } cases[] = {
        {"a form", 3, design + code, 22, 2, {u"Function|Total"_s}, false},
        {"the block closed on the last line", 3, design, 17, 0, {}, false},
        // The type block opened by "Type = 0" takes the rest of the file.
        {"a form whose block is never closed", 3, design.chopped(4) + code, 21, 0, {}, true},
        {"a form without a Begin line", 3, u"VERSION 5.00\nType = 0\nSub A()\n"_s, 3, 0, {}, true},
        {"a module", 2, design + code, 22, 0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProject project;
        const QString file = project.writeCp932(u"frmGrid.frm"_s, c.source);
        ProjectInfo info;
        // Only the image passed to treeOf marks the file as a form (3) or a module (2); the file
        // name is the same in every case.
        ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({file}, c.image), {}, info));
        EXPECT_EQ(info.lists[engine::kInfoFiles].cell(0, 4), QString::number(c.steps));
        EXPECT_EQ(info.lists[engine::kInfoFiles].cell(0, 5), QString::number(c.procs));
        EXPECT_EQ(rows(info.lists[engine::kInfoProcedures], 2), c.procedures);
        EXPECT_EQ(info.lists[engine::kInfoTypes].rowCount() > 0, c.typeOpened);
    }
}

TEST(ProjectInfoFiles, StepsAndProcsPerFileAndTheSixteenRowsOfTheOtherInformation)
{
    TempProject project;
    // 120 lines with three procedures (one public), 80 with two public ones, 5 without any.
    const QString a = project.writeCp932(u"A.bas"_s, u"Public Sub One()\nPrivate Sub Two()\nFunction Three()\n"_s +
                                                         numbered(u"' line "_s, 117));
    // b has 2 public procedures plus 78 assignments, 80 steps; with the default image 2 it is read
    // as a module despite its .frm name.
    const QString b = project.writeCp932(u"B.frm"_s, u"Public Function Four() As Long\nPublic Sub Five()\n"_s +
                                                         numbered(u"x = "_s, 78));
    // c has five Dim lines: 5 steps and no procedure.
    const QString c = project.writeCp932(u"C.bas"_s, numbered(u"Dim v"_s, 5));
    // Each value fills one row of the other information; the version row joins major, minor and
    // revision as 1.2.15.
    engine::ProjectValues v;
    v.proj_title = u"在庫照会"_s;
    v.proj_exename = u"ZAIKO.EXE"_s;
    v.proj_name = u"Zaiko"_s;
    v.ver_comments = u"コメント欄"_s;
    v.ver_company = u"株式会社テスト"_s;
    v.ver_filedesc = u"在庫の照会"_s;
    v.ver_copyright = u"Copyright 1997"_s;
    v.ver_trademarks = u"TM"_s;
    v.ver_product = u"在庫製品"_s;
    v.ver_major = 1;
    v.ver_minor = 2;
    v.ver_revision = 15;

    // All three files get the same local time, so every date cell is known in advance.
    const QDateTime when(QDate(1997, 9, 22), QTime(13, 5, 9));
    for (const QString& file : {a, b, c})
        setModified(file, when);

    ProjectInfo info;
    RecordingProgress progress;
    // The tree lists b before a; the file list comes out sorted by name, while fileBox and the
    // progress labels follow tree order.
    ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({b, a, c}), v, info, &progress));

    // Sizes in bytes of the code page 932 files with CR LF line ends.
    EXPECT_EQ(rows(info.lists[engine::kInfoFiles], 0, project.dir()),
              (QStringList{u"@/|A.bas|1997/09/22 13:05:09|%1|120|3"_s.arg(QFile(a).size()),
                           u"@/|B.frm|1997/09/22 13:05:09|%1|80|2"_s.arg(QFile(b).size()),
                           u"@/|C.bas|1997/09/22 13:05:09|%1|5|0"_s.arg(QFile(c).size())}));
    // 205 is 120 + 80 + 5, and 5 is 3 + 2 + 0.
    EXPECT_EQ(info.stepTotal, 205);
    EXPECT_EQ(info.procTotal, 5);
    EXPECT_EQ(info.fileBox, (QStringList{u"B.frm"_s, u"A.bas"_s, u"C.bas"_s}));
    // The label passed for each file is its directory, here the same for all three.
    EXPECT_EQ(progress.files, (QStringList{project.dir(), project.dir(), project.dir()}));

    const QStringList expected = {
        u"タイトル|在庫照会"_s,     u"ＥＸＥ名|ZAIKO.EXE"_s,    u"バージョン|1.2.15"_s,
        u"プロジェクト名|Zaiko"_s,  u"コメント|コメント欄"_s,   u"ファイル説明|在庫の照会"_s,
        u"会社名|株式会社テスト"_s, u"著作者|Copyright 1997"_s, u"商標|TM"_s,
        u"著作者|Copyright 1997"_s, u"製品名|在庫製品"_s,       u"|"_s,
        u"ファイル数|3"_s,          u"ステップ数|205"_s,        u"全ＰＲＯＣ数|5"_s,
        u"共通ＰＲＯＣ数|3"_s,
    };
    EXPECT_EQ(rows(info.lists[engine::kInfoOther], 0), expected);
}

TEST(ProjectInfoFiles, DateIsTheLocalModificationTimeAndSizeIsInBytes)
{
    TempProject project;
    // 25 is the 23 characters of the line plus CR LF.
    const QString a = project.writeCp932(u"A.bas"_s, u"Attribute VB_Name = \"A\"\n"_s); // 25 bytes
    // writeBytes stores the bytes as given: 1234 of them with no line end.
    const QString b = project.writeBytes(u"B.bas"_s, QByteArray(1234, 'x'));
    // The date cell shows the local modification time as yyyy/MM/dd hh:mm:ss.
    setModified(a, QDateTime(QDate(1997, 9, 22), QTime(13, 5, 9)));
    setModified(b, QDateTime(QDate(2001, 2, 3), QTime(23, 4, 5)));

    ProjectInfo info;
    ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({a, b}), {}, info));
    const platform::Sheet& files = info.lists[engine::kInfoFiles];
    EXPECT_EQ(files.cell(0, 2), u"1997/09/22 13:05:09"_s);
    EXPECT_EQ(files.cell(0, 3), u"25"_s);
    EXPECT_EQ(files.cell(1, 2), u"2001/02/03 23:04:05"_s);
    EXPECT_EQ(files.cell(1, 3), u"1234"_s);
    EXPECT_EQ(files.cell(1, 4), u"1"_s); // one line without a line end
}

TEST(ProjectInfoFiles, AFileThatCannotBeReadKeepsItsNameAndTheAnalysisGoesOn)
{
    TempProject project;
    // path only names Gone.bas; nothing is written there.
    const QString gone = project.path(u"Gone.bas"_s);
    // A directory whose name looks like a module file cannot be read as one.
    const QString dir = project.path(u"Folder.bas"_s);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString ok = project.writeCp932(u"Ok.bas"_s, u"Public Sub Run()\nEnd Sub\n"_s);

    ProjectInfo info;
    QStringList warnings;
    // warnings gets one message per file that could not be read, in tree order; no progress sink
    // is given.
    ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({gone, dir, ok}), {}, info, nullptr, &warnings));
    const QStringList files = rows(info.lists[engine::kInfoFiles], 0, project.dir());
    ASSERT_EQ(files.size(), 3);
    // An unreadable file keeps its directory and name, with empty date and size and 0 steps and
    // procedures. Rows sort by name, so Folder.bas comes before Gone.bas.
    EXPECT_EQ(files[0], u"@/|Folder.bas|||0|0"_s);
    EXPECT_EQ(files[1], u"@/|Gone.bas|||0|0"_s);
    EXPECT_TRUE(files[2].startsWith(u"@/|Ok.bas|"_s) && files[2].endsWith(u"|2|1"_s)) << files[2].toStdString();
    // Only the readable file gives list rows; from column 1 the row is file name, kind and
    // procedure name.
    EXPECT_EQ(rows(info.lists[engine::kInfoProcedures], 1), QStringList{u"Ok.bas|Sub|Run"_s});
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains(gone)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(dir)) << warnings[1].toStdString();
    // Row 12 counts all three files, the unreadable ones included, and row 13 holds the 2 steps of
    // Ok.bas.
    EXPECT_EQ(info.lists[engine::kInfoOther].cell(12, 1), u"3"_s);
    EXPECT_EQ(info.lists[engine::kInfoOther].cell(13, 1), u"2"_s);
}

TEST(ProjectInfoSorts, FourListsSortStablyByCodePageBytesTypesAndOtherKeepTheirOrder)
{
    TempProject project;
    // In code page 932 在 (0x8DDD) comes before 受 (0x8EF3); in UTF-16 it is the other way round.
    const QString subM = project.writeCp932(u"sub/M.bas"_s, u"Public Sub Init()\n"
                                                            "Public Const K = 1\n"
                                                            "Public vB As Long\n"
                                                            "Public vA As Long\n"_s);
    // Zeta comes before Alpha here, so the sorts of procedures and constants can be seen swapping
    // them.
    const QString juchu = project.writeCp932(u"受注.bas"_s, u"Public Sub Zeta()\n"
                                                            "Public Sub Alpha()\n"
                                                            "Public Const Z = 1\n"
                                                            "Public Const A = 2\n"_s);
    const QString zaiko = project.writeCp932(u"在庫.bas"_s, u"Public Sub Init()\n"_s);
    // M.bas declares the type Zeta before Alpha, and the type list must keep that order.
    const QString m = project.writeCp932(u"M.bas"_s, u"Public Sub Init()\n"
                                                     "Public Const K = 2\n"
                                                     "Type Zeta\n"
                                                     "    Q As Long\n"
                                                     "End Type\n"
                                                     "Type Alpha\n"
                                                     "End Type\n"_s);
    // a.bas mixes Long and String variables, so the type key of the variable sort shows.
    const QString a = project.writeCp932(u"a.bas"_s, u"Public wZ As Long\n"
                                                     "Public wA As String\n"
                                                     "Public wM As Long\n"_s);

    ProjectInfo info;
    ASSERT_TRUE(ProjectInfoAnalyzer::analyze(treeOf({subM, juchu, zaiko, m, a}), {}, info));
    const QString d = project.dir();
    auto files = rows(info.lists[engine::kInfoFiles], 0, d);
    // Only directory and name are compared; the rest of each row is cut off.
    for (QString& row : files)
        row = row.section(u'|', 0, 1);
    // Files sort by directory first and then by name in code page bytes: M (0x4D) before a (0x61)
    // before the two kanji names. sub/ comes after everything in the project directory, although
    // in a full path s (0x73) would come before 在.
    EXPECT_EQ(files,
              (QStringList{u"@/|M.bas"_s, u"@/|a.bas"_s, u"@/|在庫.bas"_s, u"@/|受注.bas"_s, u"@/sub/|M.bas"_s}));
    // Equal keys keep the order of the tree: the file in sub/ was analysed first.
    EXPECT_EQ(rows(info.lists[engine::kInfoProcedures], 0, d),
              (QStringList{u"@/sub/|M.bas|Sub|Init"_s, u"@/|M.bas|Sub|Init"_s, u"@/|在庫.bas|Sub|Init"_s,
                           u"@/|受注.bas|Sub|Alpha"_s, u"@/|受注.bas|Sub|Zeta"_s}));
    // Procedures and constants sort by file name and then by their own name. The directory is no
    // key, so the two M.bas files tie and keep tree order, with sub/ first.
    EXPECT_EQ(rows(info.lists[engine::kInfoConstants], 0, d),
              (QStringList{u"@/sub/|M.bas|K|1|"_s, u"@/|M.bas|K|2|"_s, u"@/|受注.bas|A|2|"_s, u"@/|受注.bas|Z|1|"_s}));
    // Variables: file, then type, then name.
    EXPECT_EQ(rows(info.lists[engine::kInfoVariables], 1),
              (QStringList{u"M.bas|vA|Long|"_s, u"M.bas|vB|Long|"_s, u"a.bas|wM|Long|"_s, u"a.bas|wZ|Long|"_s,
                           u"a.bas|wA|String|"_s}));
    // Type rows keep the order they were read in: Zeta, its member Q, then Alpha.
    EXPECT_EQ(rows(info.lists[engine::kInfoTypes], 1),
              (QStringList{u"M.bas|Zeta|||"_s, u"M.bas|Zeta|Q|Long|"_s, u"M.bas|Alpha|||"_s}));
    // The other information is not sorted; its first and last rows stay the title and the public
    // procedure count.
    EXPECT_EQ(info.lists[engine::kInfoOther].cell(0, 0), u"タイトル"_s);
    EXPECT_EQ(info.lists[engine::kInfoOther].cell(15, 0), u"共通ＰＲＯＣ数"_s);
    // fileBox holds bare file names in tree order, so the two M.bas entries differ only by
    // position.
    EXPECT_EQ(info.fileBox, (QStringList{u"M.bas"_s, u"受注.bas"_s, u"在庫.bas"_s, u"M.bas"_s, u"a.bas"_s}));
}

TEST(ProjectInfoNoFiles, FalseWithElevenRowsOfOtherInformationAndOneEmptyFileRow)
{
    // Project values are shown even without files; version 3 with no minor or revision becomes
    // 3.0.0.
    engine::ProjectValues v;
    v.proj_title = u"空"_s;
    v.ver_major = 3;
    v.ver_product = u"製品"_s;
    const platform::KeyedTree rootOnly = treeOf({});
    // A tree with no nodes at all, beside one holding only the root; both must give the same
    // result.
    const platform::KeyedTree nothing;
    for (const platform::KeyedTree* tree : {&rootOnly, static_cast<const platform::KeyedTree*>(&nothing)}) {
        // The node count, 1 or 0, tells the two runs apart in a failure.
        SCOPED_TRACE(tree->size());
        ProjectInfo info;
        RecordingProgress progress;
        // analyze returns false when the tree has no file, yet it still fills info.
        EXPECT_FALSE(ProjectInfoAnalyzer::analyze(*tree, v, info, &progress));
        // The file list keeps a single row of six empty cells.
        EXPECT_EQ(rows(info.lists[engine::kInfoFiles], 0), QStringList{u"|||||"_s});
        for (int list = engine::kInfoProcedures; list <= engine::kInfoTypes; ++list)
            EXPECT_EQ(info.lists[size_t(list)].rowCount(), 0) << list;
        const QStringList other = rows(info.lists[engine::kInfoOther], 0);
        // All 16 rows are present: rows 0 to 10 carry the values, and rows 11 to 15, the blank row
        // and the four counts, are empty.
        ASSERT_EQ(other.size(), 16);
        EXPECT_EQ(other[0], u"タイトル|空"_s);
        EXPECT_EQ(other[2], u"バージョン|3.0.0"_s);
        EXPECT_EQ(other[10], u"製品名|製品"_s);
        for (int r = 11; r < 16; ++r)
            EXPECT_EQ(other[r], u"|"_s) << r;
        EXPECT_TRUE(info.fileBox.isEmpty());
        // With no file the progress sink is never called.
        EXPECT_TRUE(progress.files.isEmpty());
    }
}

} // namespace
