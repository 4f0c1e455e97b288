// kivradoc comment / comments: the comment files of the comment window, from the command line.

#include "support/fixtures.h"
#include "support/kivradocrun.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using test::cp932Crlf;
using test::readBytes;
using test::TempProject;

namespace {

using Outcome = test::KivradocRun;

// 1997-09-22 23:30 UTC.
const QString kEpoch = u"874971000"_s;

// Runs kivradoc through test::runKivradoc with only the epoch option set. The default kEpoch is
// why every expected file below carries 97/09/22, and SourceDateEpochGivesTheDate passes other
// epochs to move that date.
Outcome kivradoc(const QStringList& args, const QString& epoch = kEpoch)
{
    test::KivradocOptions options;
    options.epoch = epoch;
    return test::runKivradoc(args, options);
}

// Joins the arguments with spaces into the label SCOPED_TRACE prints, so a failing case shows its
// command line.
std::string describe(const QStringList& args)
{
    return args.join(u' ').toStdString();
}

/// One grid line: the cells padded to the list's 19 columns, joined by TAB.
QString row(QStringList cells)
{
    // Pads with empty cells and never trims: row({m, u"Main"_s, u"002"_s}) gains 16 empty cells
    // and ends in 18 tabs, and row({}) is 18 bare tabs, the same as the third heading line.
    while (cells.size() < 19)
        cells.append(QString());
    return cells.join(u'\t') + u'\n';
}

// Builds the three heading lines of a comment file: the file name and creation date, then the
// column titles with the module name and the version text behind an apostrophe, then an empty row.
// The module name is empty for Module1.bas and is the caption for Form1.frm.
QString header(const QString& fileName, const QString& moduleName, const QString& date)
{
    const QString tabs12(12, u'\t');
    return u"\t\t\tファイル名\t"_s + fileName + tabs12 + u"作成日\t"_s + date + u'\n' +
           u"モジュール名\tプロシージャ名\tNum\tモジュール名\t"_s + moduleName + tabs12 + u"ﾊﾞｰｼﾞｮﾝ\t'"_s +
           QStringLiteral(KIVRA_VERSION_TEXT) + u'\n' + QString(18, u'\t') + u'\n';
}

// Holds one of each kind of comment: a module-level heading before Option Explicit, a 版 line
// before the function, a line inside the body and one opened with two apostrophes. The Option
// lines give no rows of their own.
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
                         "End Sub\n"_s;

QByteArray module1File(const QString& date)
{
    const QString m = u"Module1.bas"_s;
    // Traces kModule1. ' 版：1.0 splits at the full-width colon into cells 4 and 5 of GetName's row
    // 001, and the declaration is 002, word by word. The inner comment is 003 behind a ・ in cell
    // 5, the '' line is 004 with " 注意" in cell 6, and End Function is the empty 005. Main gets 001
    // and an empty 002, and the module-level rows go under ___.
    return cp932Crlf(header(m, QString(), date) + row({m, u"GetName"_s, u"001"_s, u"版"_s, u"1.0"_s}) +
                     row({m, u"GetName"_s, u"002"_s, u"Public"_s, u"Function"_s, u"GetName"_s}) +
                     row({m, u"GetName"_s, u"003"_s, QString(), u"・ 名前を返す"_s}) +
                     row({m, u"GetName"_s, u"004"_s, QString(), QString(), u" 注意"_s}) +
                     row({m, u"GetName"_s, u"005"_s}) + row({m, u"Main"_s, u"001"_s, u"Sub"_s, u"Main"_s}) +
                     row({m, u"Main"_s, u"002"_s}) + row({m, u"___"_s, u"001"_s}) +
                     row({m, u"___"_s, u"001"_s, u"共通関数"_s, u"ファイル操作"_s}) + row({m, u"___"_s, u"002"_s}));
}

// A form whose Begin block and Attribute line yield no rows in form1File; only Form_Load and its
// one comment do, while the Caption becomes the module name of the heading.
const QString kForm1 = u"VERSION 4.00\n"
                       "Begin VB.Form Form1\n"
                       "   Caption         =   \"受注入力\"\n"
                       "End\n"
                       "Attribute VB_Name = \"Form1\"\n"
                       "Private Sub Form_Load()\n"
                       "    ' 初期化\n"
                       "End Sub\n"_s;

QByteArray form1File(const QString& date)
{
    const QString f = u"Form1.frm"_s;
    // The module name is the caption without the full-width blank of the label.
    return cp932Crlf(
        header(f, u"受注入力"_s, date) + row({f, u"Form_Load"_s, u"001"_s, u"Private"_s, u"Sub"_s, u"Form_Load"_s}) +
        row({f, u"Form_Load"_s, u"002"_s, QString(), u"・ 初期化"_s}) + row({f, u"Form_Load"_s, u"003"_s}));
}

TEST(KivradocComment, WritesTheCommentFileByteForByteToAFileOrToStandardOutput)
{
    TempProject project;
    const struct
    {
        QString source;
        QByteArray expected;
    } cases[] = {
        {project.writeCp932(u"Module1.bas"_s, kModule1), module1File(u"97/09/22"_s)},
        {project.writeCp932(u"Form1.frm"_s, kForm1), form1File(u"97/09/22"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // savedCommentFile must give these bytes for the same date too, so both kivradoc routes
        // below are held to one reference.
        EXPECT_EQ(test::savedCommentFile(c.source, u"97/09/22"_s), c.expected);

        // Both cases write to this one path, so the second case also shows that -o replaces a file
        // that is already there.
        const QString outFile = project.path(u"out.txt"_s);
        const Outcome toFile = kivradoc({u"comment"_s, c.source, u"-o"_s, outFile});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
        // Writing to a file leaves both output streams empty; only the run without -o below prints
        // the bytes.
        EXPECT_TRUE(toFile.out.isEmpty());
        EXPECT_TRUE(toFile.err.isEmpty()) << toFile.err.toStdString();
        EXPECT_EQ(readBytes(outFile), c.expected);

        const Outcome toStdout = kivradoc({u"comment"_s, c.source});
        ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
        EXPECT_EQ(toStdout.out, c.expected);
    }
}

TEST(KivradocComment, SourceDateEpochGivesTheDate)
{
    TempProject project;
    const QString source = project.writeCp932(u"Module1.bas"_s, kModule1);
    // Each epoch turns into a two-digit year, month and day; for example, 0 becomes 70/01/01.
    const struct
    {
        QString epoch;
        QString date;
    } cases[] = {
        {u"0"_s, u"70/01/01"_s},
        {kEpoch, u"97/09/22"_s},
        {u"1735689599"_s, u"24/12/31"_s}, // the last second of 2024 in UTC
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch.toStdString());
        const Outcome run = kivradoc({u"comment"_s, source}, c.epoch);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, module1File(c.date));
    }
}

TEST(KivradocComment, ASourceWithoutRowsWritesNothingAndAMissingSourceFails)
{
    TempProject project;
    const QString empty = project.writeBytes(u"Empty.bas"_s, QByteArray());
    const QString declarations = project.writeCp932(u"Decl.bas"_s, u"Option Explicit\nDim x As Long\n"_s);
    // An empty file and one with only declarations both have no rows. kivradoc still exits 0 and
    // says why on standard error, but creates no -o file and prints nothing.
    for (const QString& source : {empty, declarations}) {
        SCOPED_TRACE(source.toStdString());
        const QString outFile = project.path(u"none.txt"_s);
        const Outcome toFile = kivradoc({u"comment"_s, source, u"-o"_s, outFile});
        EXPECT_EQ(toFile.exitCode, 0);
        EXPECT_FALSE(toFile.err.isEmpty()); // says why nothing was written
        EXPECT_FALSE(QFile::exists(outFile));
        const Outcome toStdout = kivradoc({u"comment"_s, source});
        EXPECT_EQ(toStdout.exitCode, 0);
        EXPECT_TRUE(toStdout.out.isEmpty());
    }

    // A directory with a source's name, so reading fails on an entry that exists.
    QDir().mkpath(project.path(u"Dir.bas"_s));
    const QString module1 = project.writeCp932(u"Module1.bas"_s, kModule1);
    const struct
    {
        QStringList args;
        QString named; // the file the message names
    } failures[] = {
        {{u"comment"_s, project.path(u"無い.bas"_s)}, project.path(u"無い.bas"_s)},
        {{u"comment"_s, project.path(u"無い.bas"_s), u"-o"_s, project.path(u"o.txt"_s)}, project.path(u"無い.bas"_s)},
        {{u"comment"_s, project.path(u"Dir.bas"_s)}, project.path(u"Dir.bas"_s)},
        {{u"comment"_s, module1, u"-o"_s, project.path(u"no/dir/o.txt"_s)}, project.path(u"no/dir/o.txt"_s)},
    };
    // Each failure exits 1, names the file at fault and prints nothing on standard output. A
    // missing output folder for -o is one of these failures and is not created.
    for (const auto& c : failures) {
        SCOPED_TRACE(describe(c.args));
        const Outcome run = kivradoc(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"ません"_s)) << run.err.toStdString(); // Japanese
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Neither the -o file of a missing source nor the parents of the last case's output path were
    // made.
    EXPECT_FALSE(QFile::exists(project.path(u"o.txt"_s)));
    EXPECT_FALSE(QFile::exists(project.path(u"no"_s)));
}

// Form1.frm and Module1.bas give files; Empty.bas has no rows and gives none.
QString writeProject(const TempProject& project)
{
    project.writeCp932(u"Form1.frm"_s, kForm1);
    project.writeCp932(u"Module1.bas"_s, kModule1);
    project.writeBytes(u"Empty.bas"_s, QByteArray());
    return project.writeCp932(u"P.vbp"_s, u"Form=Form1.frm\n"
                                          "Module=Module1; Module1.bas\n"
                                          "Module=Empty; Empty.bas\n"
                                          "Title=\"受注\"\n"_s);
}

TEST(KivradocComments, WritesOneFilePerSourceWithRowsIntoACreatedDirectoryAndPrintsThePaths)
{
    TempProject project;
    const QString vbp = writeProject(project);
    const QString dir = project.path(u"出力/コメント"_s); // two levels that do not exist yet
    const Outcome run = kivradoc({u"comments"_s, vbp, u"-d"_s, dir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Empty.bas has no rows. Unlike comment, comments says nothing about it on standard error and
    // writes no file for it.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Each file is named after its source with .txt appended, and the paths are printed one per
    // line, the form before the module.
    const QString form = dir + u"/Form1.frm.txt"_s;
    const QString module = dir + u"/Module1.bas.txt"_s;
    EXPECT_EQ(QString::fromUtf8(run.out), form + u'\n' + module + u'\n');
    EXPECT_EQ(readBytes(form), form1File(u"97/09/22"_s));
    EXPECT_EQ(readBytes(module), module1File(u"97/09/22"_s));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{u"Form1.frm.txt"_s, u"Module1.bas.txt"_s}));

    // Each file is what `comment` writes for its source.
    EXPECT_EQ(kivradoc({u"comment"_s, project.path(u"Form1.frm"_s)}).out, readBytes(form));

    // Again into the same directory: the files are replaced, nothing else appears.
    const Outcome again = kivradoc({u"comments"_s, vbp, u"-d"_s, dir}, u"0"_s);
    EXPECT_EQ(again.exitCode, 0);
    // The rerun with epoch 0 rewrote the file with 70/01/01, and the count of two shows that no
    // extra file appeared.
    EXPECT_EQ(readBytes(module), module1File(u"70/01/01"_s));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
}

TEST(KivradocComments, ManySourcesArePrintedInTheProjectsOrderAndTheLastOfOneNameWins)
{
    // Enough files to keep several threads busy; the paths come out in the tree's order all the
    // same. Three sources share a bare name: the later file replaces the earlier one, and one
    // without rows leaves it as it is.
    TempProject project;
    QString vbp;
    QString expected;
    const QString dir = project.path(u"out"_s);
    // Makes M00 to M23, zero-padded by arg. a/Same.bas follows M05 and b/Same.bas follows M17 in
    // the project file.
    for (int i = 0; i < 24; ++i) {
        const QString name = u"M%1.bas"_s.arg(i, 2, 10, QChar(u'0'));
        project.writeCp932(name, u"' 第%1版\nSub P%1()\nEnd Sub\n"_s.arg(i));
        vbp += u"Module=M; "_s + name + u'\n';
        expected += dir + u'/' + name + u".txt\n"_s;
        if (i == 5 || i == 17) {
            const QString sub = i == 5 ? u"a"_s : u"b"_s;
            project.writeCp932(sub + u"/Same.bas"_s, u"' 由来："_s + sub + u"\nSub S()\nEnd Sub\n"_s);
            vbp += u"Module=S; "_s + sub + u"/Same.bas\n"_s;
        }
    }
    expected += dir + u"/Same.bas.txt\n"_s + dir + u"/Same.bas.txt\n"_s; // a/ and b/ sort after M
    // c/Same.bas has only a declaration, so it is not printed and does not overwrite Same.bas.txt.
    project.writeCp932(u"c/Same.bas"_s, u"Option Explicit\n"_s);
    vbp += u"Module=S; c/Same.bas\n"_s;

    const Outcome run = kivradoc({u"comments"_s, project.writeCp932(u"P.vbp"_s, vbp), u"-d"_s, dir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), expected);
    EXPECT_EQ(readBytes(dir + u"/Same.bas.txt"_s),
              test::savedCommentFile(project.path(u"b/Same.bas"_s), u"97/09/22"_s));
    // One ordinary module among the many shows that the clash of names left the other files as
    // savedCommentFile makes them.
    EXPECT_EQ(readBytes(dir + u"/M07.bas.txt"_s), test::savedCommentFile(project.path(u"M07.bas"_s), u"97/09/22"_s));
}

TEST(KivradocComments, ADirectoryOrFileThatCannotBeWrittenFailsAndTheOtherFilesAreStillWritten)
{
    TempProject project;
    const QString vbp = writeProject(project);

    // A plain file is no directory, and no directory can be made below one.
    const QString blocker = project.writeBytes(u"blocker"_s, "x");
    // Both the file itself and a path below it fail with exit 1 and print nothing, and the blocker
    // keeps its one byte.
    for (const QString& dir : {blocker, blocker + u"/out"_s}) {
        SCOPED_TRACE(dir.toStdString());
        const Outcome noDir = kivradoc({u"comments"_s, vbp, u"-d"_s, dir});
        EXPECT_EQ(noDir.exitCode, 1);
        EXPECT_TRUE(noDir.err.contains(dir)) << noDir.err.toStdString();
        // The reason is the file in the way, not a refused access.
        EXPECT_TRUE(noDir.err.contains(u"フォルダでない"_s)) << noDir.err.toStdString();
        EXPECT_TRUE(noDir.out.isEmpty());
    }
    EXPECT_EQ(readBytes(blocker), QByteArray("x"));

    // One target is read-only: it stays as it was, the other file is written and printed.
    QDir().mkpath(project.path(u"out"_s));
    // A target made read-only with chmod 0444 and holding "old". The run then exits 1 for that
    // file alone, while Module1.bas.txt is still written and printed.
    const QString locked = project.writeBytes(u"out/Form1.frm.txt"_s, "old");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    const Outcome partly = kivradoc({u"comments"_s, vbp, u"-d"_s, project.path(u"out"_s)});
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_TRUE(partly.err.contains(locked)) << partly.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(partly.out), project.path(u"out/Module1.bas.txt\n"_s));
    EXPECT_EQ(readBytes(locked), QByteArray("old"));
    EXPECT_EQ(readBytes(project.path(u"out/Module1.bas.txt"_s)), module1File(u"97/09/22"_s));
}

TEST(KivradocComments, ASourceThatCannotBeReadIsAWarning)
{
    TempProject project;
    project.writeCp932(u"Module1.bas"_s, kModule1);
    const QString vbp = project.writeCp932(u"P.vbp"_s, u"Form=Gone.frm\nModule=Module1; Module1.bas\n"_s);
    // Gone.frm is listed but does not exist. The run exits 0, names it on standard error and
    // writes only Module1.bas.txt, whereas an unwritable target above made it exit 1.
    const Outcome run = kivradoc({u"comments"_s, vbp, u"-d"_s, project.path(u"out"_s)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(project.path(u"Gone.frm"_s))) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), project.path(u"out/Module1.bas.txt\n"_s));
    EXPECT_FALSE(QFile::exists(project.path(u"out/Gone.frm.txt"_s)));
}

TEST(KivradocComments, WrongUsageExitsWithTwo)
{
    TempProject project;
    const QString vbp = writeProject(project);
    const QString source = project.path(u"Module1.bas"_s);
    // Each case breaks the usage. comment needs exactly one source and takes -o, not -d; comments
    // needs a project and -d, not -o; and both options need a value.
    const QStringList cases[] = {
        {u"comment"_s},
        {u"comment"_s, source, u"-d"_s, project.path(u"d"_s)},
        {u"comment"_s, source, u"-o"_s},
        {u"comment"_s, source, source},
        {u"comments"_s, vbp},
        {u"comments"_s, vbp, u"-o"_s, project.path(u"f.txt"_s)},
        {u"comments"_s, vbp, u"-d"_s},
        {u"comments"_s, u"-d"_s, project.path(u"d"_s)},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(describe(args));
        const Outcome run = kivradoc(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"使い方"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Usage errors are caught before any output is made, so neither the -d folder nor the -o file
    // appears.
    EXPECT_FALSE(QFile::exists(project.path(u"d"_s)));
    EXPECT_FALSE(QFile::exists(project.path(u"f.txt"_s)));
}

} // namespace
