// Comment files: the exact layout, the text-file routines under it, the bulk generation's file
// and PutCmtFile's dialog, with open-afterwards and files that cannot be written.

#include "output/commentfile.h"
#include "output/launch.h"
#include "output/txtfile.h"
#include "platform/codepage.h"
#include "settings/settingsstore.h"
#include "support/fixtures.h"
#include "support/recordinglauncher.h"
#include "support/scriptedinteraction.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using test::cp932Crlf;
using test::CwdGuard;
using test::EnvGuard;
using test::readBytes;

namespace {

// 1997-09-22 23:30 UTC: still the 22nd in UTC, already the 23rd east of Greenwich.
constexpr char kEpoch[] = "874971000";

const QString kVersion = u"'"_s + QStringLiteral(KIVRA_VERSION_TEXT);

platform::Sheet threeByTwo()
{
    platform::Sheet grid(3);
    grid.appendRow({u"a"_s, u"b"_s, u"c"_s});
    grid.appendRow({u"漢字"_s, QString(), u"ｶﾅ"_s});
    return grid;
}

/// The two header lines of a comment file, each ended by "\n".
QString headerLines(const QString& fileName, const QString& moduleName, const QString& date, const QString& version)
{
    const QString tabs12(12, u'\t');
    return u"\t\t\tファイル名\t"_s + fileName + tabs12 + u"作成日\t"_s + date + u'\n' +
           u"モジュール名\tプロシージャ名\tNum\tモジュール名\t"_s + moduleName + tabs12 + u"ﾊﾞｰｼﾞｮﾝ\t"_s + version +
           u'\n';
}

/// The file of threeByTwo() as the comment window's save writes it.
QByteArray threeByTwoFile(const QString& fileName, const QString& moduleName, const QString& date)
{
    return cp932Crlf(headerLines(fileName, moduleName, date, kVersion) + u"\t\t\na\tb\tc\n漢字\t\tｶﾅ\n"_s);
}

/// A user, a settings file of its own and a launcher around one run-time state.
struct Context
{
    QTemporaryDir config;
    settings::RunState state;
    test::ScriptedInteraction ui;
    settings::SettingsStore store{ui, config.path()};
    test::RecordingLauncher launcher;
    output::Services services{state, store, ui, launcher};

    bool hasSettingsFile() const { return QFile::exists(store.filePath(u"Kivra.ini"_s)); }
    QString storedWD()
    {
        QString wd;
        store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, u"<none>"_s, wd);
        return wd;
    }
};

TEST(CommentFileLayout, ThreeByTwoGridGivesTwoHeaderLinesAnEmptyRowAndTheCells)
{
    auto file = output::OpenTxtFile(u"unused.txt"_s, 0);
    output::writeCommentFile(*file, u"Form1.frm"_s, u"受注入力"_s, threeByTwo(), u"97/09/22"_s, u"'1.2.3"_s);
    const QString tabs12(12, u'\t');
    const QByteArray expected = cp932Crlf(u"\t\t\tファイル名\tForm1.frm"_s + tabs12 + u"作成日\t97/09/22\n"_s +
                                          u"モジュール名\tプロシージャ名\tNum\tモジュール名\t受注入力"_s + tabs12 +
                                          u"ﾊﾞｰｼﾞｮﾝ\t'1.2.3\n"_s + u"\t\t\n"_s + // MaxCols - 1 = two TABs
                                          u"a\tb\tc\n漢字\t\tｶﾅ\n"_s);
    EXPECT_EQ(file->lines.bytes(), expected);
    // Spelled out in bytes: half-width katakana are single bytes, the lines end with CR LF,
    // and "作成日" stands in column 17 (three TABs, two cells, twelve TABs).
    EXPECT_TRUE(expected.contains(QByteArray::fromHex("cadeb0bcdeaedd"
                                                      "0927312e322e33"
                                                      "0d0a")));
    EXPECT_TRUE(expected.contains(QByteArray::fromHex("0d0a0909"
                                                      "0d0a"
                                                      "6109620963"
                                                      "0d0a")));
    const QList<QByteArray> lines = expected.split('\n');
    ASSERT_EQ(lines.size(), 6); // five lines and the empty rest after the last line end
    EXPECT_EQ(lines[0].left(lines[0].indexOf(QByteArray::fromHex("8dec90ac93fa"))).count('\t'), 3 + 1 + 12);
    EXPECT_EQ(lines[1].left(lines[1].indexOf(QByteArray::fromHex("cadeb0bcdeaedd"))).count('\t'), 4 + 12);
}

TEST(CommentFileLayout, AGridWithoutRowsGivesTheHeaderAndOneLineOfTabs)
{
    auto file = output::OpenTxtFile(u"unused.txt"_s, 0);
    output::writeCommentFile(*file, u"Module1.bas"_s, QString(), platform::Sheet(19), u"70/01/01"_s, u"'1.0.0"_s);
    EXPECT_EQ(file->lines.bytes(), cp932Crlf(headerLines(u"Module1.bas"_s, QString(), u"70/01/01"_s, u"'1.0.0"_s) +
                                             QString(18, u'\t') + u'\n'));
}

TEST(CommentFileLayout, DateIsYearMonthDayAndFollowsSourceDateEpochInUtc)
{
    EXPECT_EQ(output::commentDate(QDateTime(QDate(1997, 9, 22), QTime(13, 5))), u"97/09/22"_s);
    EXPECT_EQ(output::commentDate(QDateTime(QDate(2005, 1, 2), QTime(0, 0))), u"05/01/02"_s);
    {
        EnvGuard epoch("SOURCE_DATE_EPOCH", kEpoch);
        EXPECT_EQ(output::commentDateNow(), u"97/09/22"_s);
    }
    {
        EnvGuard epoch("SOURCE_DATE_EPOCH", "0");
        EXPECT_EQ(output::commentDateNow(), u"70/01/01"_s);
    }
    {
        // Not a number: today, as without the variable.
        EnvGuard epoch("SOURCE_DATE_EPOCH", "yesterday");
        const QString before = QDate::currentDate().toString(u"yy/MM/dd"_s);
        const QString now = output::commentDateNow();
        const QString after = QDate::currentDate().toString(u"yy/MM/dd"_s);
        EXPECT_TRUE(now == before || now == after) << now.toStdString();
    }
    EXPECT_EQ(output::commentVersion(), kVersion);
}

TEST(TextFileRoutines, PutTabArrayWritesTheGivenColumnsAndRowsOrTheWholeTable)
{
    output::TabArray table(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table.at(c, r) = u"%1%2"_s.arg(QChar(u'a' + c)).arg(r);
    const struct
    {
        int columns, rows;
        QByteArray bytes;
    } cases[] = {
        {0, 0, "a0\tb0\tc0\r\na1\tb1\tc1\r\na2\tb2\tc2\r\n"},
        {2, 1, "a0\tb0\r\n"},
        {1, 0, "a0\r\na1\r\na2\r\n"},
        {0, 2, "a0\tb0\tc0\r\na1\tb1\tc1\r\n"},
        {3, 3, "a0\tb0\tc0\r\na1\tb1\tc1\r\na2\tb2\tc2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        auto file = output::OpenTxtFile(u"unused.txt"_s, 0);
        EXPECT_TRUE(output::PutTabArray(*file, table, c.columns, c.rows));
        EXPECT_EQ(file->lines.bytes(), c.bytes);
    }
}

TEST(TextFileRoutines, ModeOneAppendsAnyOtherModeReplaces)
{
    test::TempProject dir;
    output::TabArray table(2, 1);
    table.at(0, 0) = u"新"_s;
    table.at(1, 0) = u"x"_s;
    const QByteArray added = cp932Crlf(u"新\tx\n"_s);
    const struct
    {
        int mode;
        bool existing;
        QByteArray bytes;
    } cases[] = {
        {1, true, "old\r\n" + added},
        {1, false, added},
        {0, true, added},
        {2, true, added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.existing ? " over a file" : " new"));
        const QString name = u"t%1%2.txt"_s.arg(c.mode).arg(int(c.existing));
        const QString path = dir.path(name);
        if (c.existing)
            dir.writeBytes(name, "old\r\n");
        auto file = output::OpenTxtFile(path, c.mode);
        ASSERT_TRUE(file);
        ASSERT_TRUE(output::PutTabArray(*file, table, 0, 0));
        QString error;
        EXPECT_TRUE(output::CloseTxtFile(*file, &error)) << error.toStdString();
        EXPECT_EQ(readBytes(path), c.bytes);
    }

    // A file that cannot be made reports why instead of ending the program.
    auto file = output::OpenTxtFile(dir.path(u"no/such/dir/t.txt"_s), 0);
    output::PutTabArray(*file, table, 0, 0);
    QString error;
    EXPECT_FALSE(output::CloseTxtFile(*file, &error));
    EXPECT_TRUE(error.contains(u"見つかりません"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path(u"no"_s)));
}

TEST(BulkCommentFile, WritesSaveDirPlusFileNamePlusTxtForListsOfTwoRowsOrMore)
{
    test::TempProject project, out;
    const QString date = u"97/09/22"_s;
    const struct
    {
        QString file;
        QString text; // null: the file does not exist
        output::CommentSave::Outcome outcome;
    } cases[] = {
        // A form and a module of the same base name get files of their own.
        {u"Form1.frm"_s, u"Caption = \"受注\"\n' 受注入力\nSub A()\nEnd Sub\n"_s, output::CommentSave::Written},
        {u"Form1.bas"_s, u"Sub A()\n' 中\nEnd Sub\n"_s, output::CommentSave::Written},
        {u"Alone.bas"_s, u"Sub Alone()\n"_s, output::CommentSave::Skipped},
        {u"Missing.bas"_s, QString(), output::CommentSave::Skipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString source = c.text.isNull() ? project.path(c.file) : project.writeCp932(c.file, c.text);
        const output::BulkCommentFile bulk = output::writeBulkCommentFile(source, out.dir(), date, kVersion);
        const QString target = out.dir() + c.file + u".txt"_s;
        EXPECT_EQ(bulk.saved.outcome, c.outcome);
        EXPECT_EQ(bulk.readError.isEmpty(), !c.text.isNull());
        EXPECT_EQ(QFile::exists(target), c.outcome == output::CommentSave::Written);
        if (c.outcome != output::CommentSave::Written)
            continue;
        EXPECT_EQ(bulk.saved.path, target);
        const engine::CommentList list = engine::CommentExtractor::extract(source);
        EXPECT_EQ(bulk.list.rows.rowCount(), list.rows.rowCount());
        EXPECT_EQ(readBytes(target), output::commentFileBytes(list, date, kVersion));
    }
    EXPECT_EQ(output::automaticCommentPath(u"/out/"_s, u"Form1.frm"_s), u"/out/Form1.frm.txt"_s);

    // One file in full, as written: the header, the empty row, the procedure's row, its comment
    // (one apostrophe: "・" before the text as it stands) and the separator after End Sub.
    const auto row = [](const QString& cells) { return cells + QString(18 - cells.count(u'\t'), u'\t') + u'\n'; };
    EXPECT_EQ(readBytes(out.path(u"Form1.bas.txt"_s)),
              cp932Crlf(headerLines(u"Form1.bas"_s, QString(), date, kVersion) + row(QString()) +
                        row(u"Form1.bas\tA\t001\tSub\tA"_s) + row(u"Form1.bas\tA\t002\t\t・ 中"_s) +
                        row(u"Form1.bas\tA\t003"_s)));
}

TEST(PutCmtFile, DialogProposesTheNameCutAtItsFirstDotAndCancelWritesNothing)
{
    CwdGuard cwd;
    test::TempProject out;
    const struct
    {
        QString fileName;
        QString proposal;
    } cases[] = {
        {u"Module1.bas"_s, u"Module1.txt"_s}, {u"Form1.frm"_s, u"Form1.txt"_s},
        {u"a.b.frm"_s, u"a.txt"_s},           {u".frm"_s, u".frm.txt"_s}, // a dot in front is kept
        {u"受注"_s, u"受注.txt"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        Context ctx;
        ctx.state.save_dir = out.dir();
        QString path = u"keep"_s;
        const output::CommentSave saved =
            output::PutCmtFile(ctx.services, c.fileName, QString(), threeByTwo(), false, path);
        ASSERT_EQ(ctx.ui.saveRequests.size(), 1u);
        const platform::FileDialogRequest& request = ctx.ui.saveRequests[0];
        EXPECT_EQ(request.fileName, c.proposal);
        EXPECT_EQ(request.directory, out.dir());
        EXPECT_EQ(request.filter, u"ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt"_s);
        EXPECT_EQ(request.defaultSuffix, u"txt"_s);
        // Cancelled: nothing written, nothing changed, the settings file untouched.
        EXPECT_EQ(saved.outcome, output::CommentSave::Cancelled);
        EXPECT_EQ(path, u"keep"_s);
        EXPECT_EQ(ctx.state.save_dir, out.dir());
        EXPECT_FALSE(ctx.hasSettingsFile());
        EXPECT_TRUE(ctx.ui.messages.empty());
    }
    EXPECT_TRUE(QDir(out.dir()).entryList(QDir::Files).isEmpty());
}

TEST(PutCmtFile, DialogChoiceIsWrittenAndItsDirectoryBecomesSaveDir)
{
    EnvGuard epoch("SOURCE_DATE_EPOCH", kEpoch);
    CwdGuard cwd;
    test::TempProject start, chosen;
    QDir().mkpath(chosen.path(u"出力"_s));
    Context ctx;
    ctx.state.save_dir = start.dir();
    const QString target = chosen.path(u"出力/コメント.txt"_s);
    ctx.ui.saveAnswers.push_back(target);
    QString path;
    const output::CommentSave saved =
        output::PutCmtFile(ctx.services, u"Form1.frm"_s, u"受注入力"_s, threeByTwo(), false, path);
    EXPECT_EQ(saved.outcome, output::CommentSave::Written);
    EXPECT_EQ(path, target);
    EXPECT_EQ(readBytes(target), threeByTwoFile(u"Form1.frm"_s, u"受注入力"_s, u"97/09/22"_s));
    EXPECT_EQ(ctx.state.save_dir, chosen.path(u"出力/"_s));
    EXPECT_EQ(ctx.storedWD(), chosen.path(u"出力/"_s));
    EXPECT_TRUE(QDir(start.dir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(ctx.ui.messages.empty());
    EXPECT_TRUE(ctx.launcher.starts.empty());
}

TEST(PutCmtFile, OpenAfterwardsAsksForARegistrationOrStartsTheRegisteredProgram)
{
    CwdGuard cwd;
    test::TempProject out;
    Context ctx;
    ctx.state.save_dir = out.dir();
    QString path;
    ctx.ui.saveAnswers.push_back(out.path(u"a.txt"_s));
    output::PutCmtFile(ctx.services, u"Form1.frm"_s, QString(), threeByTwo(), true, path);
    ASSERT_EQ(ctx.ui.messages.size(), 1u);
    EXPECT_EQ(ctx.ui.messages[0].text, u"アプリケーションの登録を行ってください"_s);
    EXPECT_EQ(ctx.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(ctx.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(QFile::exists(out.path(u"a.txt"_s))); // written before the question
    EXPECT_TRUE(ctx.launcher.starts.empty());

    ctx.state.app_exe = u"/opt/My Calc/calc"_s;
    ctx.state.app_opt = u"-x  \"two words\""_s;
    ctx.ui.saveAnswers.push_back(out.path(u"b c.txt"_s));
    output::PutCmtFile(ctx.services, u"Form1.frm"_s, QString(), threeByTwo(), true, path);
    EXPECT_EQ(ctx.ui.messages.size(), 1u);
    ASSERT_EQ(ctx.launcher.starts.size(), 1u);
    EXPECT_EQ(ctx.launcher.starts[0].program, u"/opt/My Calc/calc"_s);
    EXPECT_EQ(ctx.launcher.starts[0].arguments, (QStringList{u"-x"_s, u"two words"_s, out.path(u"b c.txt"_s)}));
}

TEST(CommentFileSave, ATargetThatCannotBeWrittenIsReportedAndLeavesNoFileOrTheOldOne)
{
    CwdGuard cwd;
    test::TempProject out, project;
    const QString source = project.writeCp932(u"Form1.frm"_s, u"' 一\n' 二\n"_s);
    const QString readOnly = out.writeBytes(u"Form1.frm.txt"_s, "old");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    const QString missingDir = out.path(u"gone/"_s);
    const struct
    {
        const char* what;
        bool bulk;
        QString saveDir;
        QString target;
        QString reason;
    } cases[] = {
        {"dialog, missing directory", false, out.dir(), missingDir + u"x.txt"_s, u"見つかりません"_s},
        {"dialog, read-only file", false, out.dir(), readOnly, u"アクセスが拒否"_s},
        {"bulk, missing directory", true, missingDir, missingDir + u"Form1.frm.txt"_s, u"見つかりません"_s},
        {"bulk, read-only file", true, out.dir(), readOnly, u"アクセスが拒否"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Context ctx;
        ctx.state.save_dir = c.saveDir;
        QString path = u"keep"_s;
        output::CommentSave saved;
        if (c.bulk) {
            // The bulk generation gathers the failures and tells them at the end.
            saved = output::writeBulkCommentFile(source, c.saveDir, u"97/09/22"_s, kVersion).saved;
            EXPECT_EQ(saved.path, c.target);
            EXPECT_TRUE(ctx.ui.messages.empty());
        } else {
            ctx.ui.saveAnswers.push_back(c.target);
            saved = output::PutCmtFile(ctx.services, u"Form1.frm"_s, QString(), threeByTwo(), false, path);
            ASSERT_EQ(ctx.ui.messages.size(), 1u);
            EXPECT_TRUE(ctx.ui.messages[0].text.contains(c.target)) << ctx.ui.messages[0].text.toStdString();
            EXPECT_TRUE(ctx.ui.messages[0].text.contains(c.reason)) << ctx.ui.messages[0].text.toStdString();
        }
        EXPECT_EQ(saved.outcome, output::CommentSave::Failed);
        EXPECT_EQ(path, u"keep"_s);
        EXPECT_TRUE(saved.message.contains(c.target)) << saved.message.toStdString();
        EXPECT_TRUE(saved.message.contains(c.reason)) << saved.message.toStdString();
        EXPECT_TRUE(ctx.launcher.starts.empty());
    }
    EXPECT_EQ(readBytes(readOnly), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(out.path(u"gone"_s)));
    EXPECT_EQ(QDir(out.dir()).entryList(QDir::Files), QStringList{u"Form1.frm.txt"_s}); // no temporary left
}

} // namespace

// kivradoc writes the comment files from the extraction's rows without the list's grid: the
// same bytes as the window's, for every source file of the fixtures and the sample (comments
// of many apostrophes, hostile text, missing End lines, forms with captions) and both ways of
// the bulk generation.
TEST(BulkCommentFile, TheFileFromTheRowsIsTheFileFromTheList)
{
    const QString date = u"97/09/22"_s;
    QStringList sources;
    for (const QString& root : {QStringLiteral(KIVRA_FIXTURES_DIR), QStringLiteral(KIVRA_SOURCE_DIR "/samples")}) {
        QDirIterator it(root, {u"*.frm"_s, u"*.bas"_s, u"*.cls"_s, u"*.ctl"_s, u"*.pag"_s, u"*.dob"_s, u"*.dsr"_s},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sources.append(it.next());
    }
    ASSERT_GE(sources.size(), 10);
    test::TempProject kept, dropped;
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        engine::CommentRows rows = engine::CommentExtractor::extractRows(source);
        const QByteArray fromRows = output::commentFileBytes(rows, date, kVersion);
        EXPECT_EQ(fromRows,
                  output::commentFileBytes(engine::CommentExtractor::toList(std::move(rows)), date, kVersion));

        const auto keptTurn = output::writeBulkCommentFile(source, kept.dir(), date, kVersion, output::BulkList::Kept);
        const auto droppedTurn =
            output::writeBulkCommentFile(source, dropped.dir(), date, kVersion, output::BulkList::Dropped);
        EXPECT_EQ(droppedTurn.saved.outcome, keptTurn.saved.outcome);
        EXPECT_EQ(droppedTurn.list.rows.rowCount(), 0);
        if (keptTurn.saved.outcome == output::CommentSave::Written) {
            EXPECT_EQ(readBytes(droppedTurn.saved.path), readBytes(keptTurn.saved.path));
        }
    }
}

// kivradoc lists a source on its code page 932 bytes, without decoding it: the comment file must
// be the one the decoded text gives, also where a trail byte looks like ASCII (a keyword, a
// quote, an apostrophe, a colon or a blank after a lead byte), beside full-width blanks and
// colons, lone lead bytes, bytes that are no character and characters of two codes.
TEST(BulkCommentFile, TheFileFromTheBytesIsTheFileFromTheText)
{
    const QString date = u"97/09/22"_s;
    const auto expectSameFile = [&](const QByteArray& source) {
        const QString text = platform::CodePage::decodeFile(source.constData(), source.size());
        const QByteArray fromText =
            output::commentFileBytes(engine::CommentExtractor::extractRowsOfText(u"T.bas"_s, text), date, kVersion);
        const QByteArray fromBytes =
            output::commentFileBytes(engine::CommentExtractor::extractByteRows(u"T.bas"_s, source), date, kVersion);
        ASSERT_EQ(fromBytes.toHex(' ').toStdString(), fromText.toHex(' ').toStdString())
            << "source: " << source.toHex(' ').toStdString();
    };
    const char* const cases[] = {
        "Caption = \"\x8c\x60\x8e\xae\"\r\n' \x83\x5c\x83\x74\x83\x67\x81\x46\x96\xbc\x8f\xcc\r\n"
        "Public Function Get\x96\xbc(ByVal a As Long) As String\r\n    ' \x96\xbc\x91\x4f\r\n"
        "    '' x\x81\x40\r\nEnd Function\r\n",
        // "Sub " and "Function" whose first letter is a trail byte: no procedure
        "\x81Sub x()\r\n'c\r\n\x82"
        "Function y\r\n' d\r\n",
        // a lead byte before a blank, a quote and an apostrophe: they are characters of their own
        "\x81 Sub a\x81(\r\n' \x81'\r\nEnd Sub\r\nCaption = \x81\"ab\x81\r\n",
        // full-width blanks: trimmed only where they are characters (88 81 40: a pair, then "@")
        "\x81\x40' \x81\x40"
        "a\x81\x40\r\n' \x88\x81\x40\r\nSub \x81\x40\x81\x40"
        "b\x81\x40 c()\r\n'\x81\x40\r\nEnd Sub\r\n",
        // colons: the full-width one first, a trail byte 46 after 81 is one, after 82 it is not
        "' a\x82\x46"
        "b:c\r\n' a:b\x81\x46"
        "c\r\n' \x81\x46\r\n' :\r\n",
        // duplicate codes, half-width kana, bytes that are no character, a lone lead at the end
        "' \x87\x90\xed\x40\xfa\x55\xb1\x80\xa0\xfd\xff\r\nSub \x87\x90()\r\n' \xfa\x55\r\nEnd Sub\r\n"
        "Sub \x81\xe0()\r\nEnd Sub\r\nSub x\x81",
        // many apostrophes, names beyond the text, no End lines, lone CRs
        "Sub\r'' deep\rFunction\r' a\rSub (x)\n'\x82\xa0\n",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        expectSameFile(QByteArray(c));
    }
    // And random sources built of such pieces.
    const char* const pieces[] = {
        "Sub ",     "Function ", "End Sub", "End Function", "Declare ", "Caption", "\"",       "'",
        "''",       "(",         ":",       "\x81\x46",     "\x81\x40", " ",       "\x81\x45", "\x83\x5c",
        "\x83\x46", "\x88\x81",  "\x81",    "\xe0",         "\xfd",     "\x80",    "\xb1",     "\x87\x90",
        "\xfa\x55", "\x81\x5f",  "Name",    "\t",           "\r\n",     "\n",      "\r"};
    std::mt19937 random(1997);
    for (int round = 0; round < 1500; ++round) {
        QByteArray source;
        for (int n = int(random() % 80); n > 0; --n)
            source.append(pieces[random() % std::size(pieces)]);
        expectSameFile(source);
    }
}
