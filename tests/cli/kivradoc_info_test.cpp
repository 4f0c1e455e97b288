// kivradoc info and kivradoc custom: the project information file and the custom-control list
// file, byte for byte, to a file and to standard output, and their exit codes.

#include "support/fixtures.h"
#include "support/kivradocrun.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using kivra::test::cp932Crlf;
using kivra::test::readBytes;
using kivra::test::TempProject;

namespace {

using Outcome = kivra::test::KivradocRun;

// Forwards to runKivradoc so each test calls the program in one way; the returned Outcome carries
// the exit code, standard output as bytes and standard error as text.
Outcome kivradoc(const QStringList& args)
{
    return kivra::test::runKivradoc(args);
}

// Sets a file's modification time so the date column of the information file is fixed; an ASSERT
// failure here returns only from this helper, not from the calling test, which then goes on.
void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Seven lines and one Private Sub, so the information file counts seven steps and one PROC for
// this form, and none of its procedures is public.
const QString kForm = u"VERSION 4.00\n"
                      "Begin VB.Form frmF\n"
                      "   Caption         =   \"画面\"\n"
                      "End\n"
                      "Attribute VB_Name = \"frmF\"\n"
                      "Private Sub Form_Load()\n"
                      "End Sub\n"_s;
// Eight lines holding one public constant, one public variable, a user type with one member and
// one public function; each feeds one section of the information file, and the trailing remark
// becomes the 内容 column.
const QString kModule = u"Attribute VB_Name = \"modM\"\n"
                        "Public Const MAX_N = 10 ' 上限\n"
                        "Public gName As String ' 利用者\n"
                        "Type Point\n"
                        "    X As Long ' 横\n"
                        "End Type\n"
                        "Public Function Calc(a As Integer) As Long\n"
                        "End Function\n"_s;

// A form and a module with fixed dates, one custom control and a version block.
QString writeZaiko(const TempProject& project)
{
    // The returned path goes straight into setModified, so the file is written before its time is
    // fixed; the two times come back as 1997/09/22 13:05:09 and 2001/02/03 04:05:06.
    setModified(project.writeCp932(u"F.frm"_s, kForm), QDateTime(QDate(1997, 9, 22), QTime(13, 5, 9)));
    setModified(project.writeCp932(u"M.bas"_s, kModule), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    // Module= gives a name and a file and Object= gives the one custom control; MajorVer, MinorVer
    // and RevisionVer 2, 0 and 7 become the version 2.0.7.
    return project.writeCp932(u"P.vbp"_s, u"Form=F.frm\n"
                                          "Module=modM; M.bas\n"
                                          "Object={0C1E2A3B-0000-0000-0000-000000000000}#1.0#0; GRID.OCX\n"
                                          "Title=\"在庫\"\n"
                                          "Name=\"Zaiko\"\n"
                                          "ExeName32=\"ZAIKO.EXE\"\n"
                                          "MajorVer=2\n"
                                          "MinorVer=0\n"
                                          "RevisionVer=7\n"
                                          "VersionCompanyName=\"会社\"\n"
                                          "VersionLegalCopyright=\"(C) 1997\"\n"_s);
}

// The whole information file is compared with one expected byte string, once on standard output
// and once through -o, so both ways must write the same bytes.
TEST(KivradocInfo, WritesTheProjectInformationFileByteForByte)
{
    TempProject project;
    const QString vbp = writeZaiko(project);
    const QString d = project.dir();
    // The size column is expected to equal the byte count cp932Crlf gives for each source text, so
    // adding a character or a line to kForm or kModule changes it along with the step count.
    const QString formSize = QString::number(cp932Crlf(kForm).size());
    const QString moduleSize = QString::number(cp932Crlf(kModule).size());
    // One row per file with the project directory as its path; the step counts 7 and 8 are the
    // line counts of kForm and kModule, and their sum 15 is the project's step count; the block is
    // expected twice in the output.
    const QString fileBlock = u"パス\tファイル名\t日付\tサイズ\tステップ数\tPROC数\n"_s + d +
                              u"\tF.frm\t1997/09/22 13:05:09\t"_s + formSize + u"\t7\t1\n"_s + d +
                              u"\tM.bas\t2001/02/03 04:05:06\t"_s + moduleSize + u"\t8\t1\n"_s;
    // The version values keep the quotes of the project file; title and name do not.
    const QByteArray expected = cp932Crlf(u"項目\t内容\n"
                                          "タイトル\t在庫\n"
                                          "ＥＸＥ名\t\"ZAIKO.EXE\"\n"
                                          "バージョン\t2.0.7\n"
                                          "プロジェクト名\tZAIKO\n"
                                          "コメント\t\n"
                                          "ファイル説明\t\n"
                                          "会社名\t\"会社\"\n"
                                          "著作者\t\"(C) 1997\"\n"
                                          "商標\t\n"
                                          "著作者\t\"(C) 1997\"\n"
                                          "製品名\t\n"
                                          "\n"
                                          "ファイル数\t2\n"
                                          "ステップ数\t15\n"
                                          "全ＰＲＯＣ数\t2\n"
                                          "共通ＰＲＯＣ数\t1\n"_s +
                                          fileBlock + u"\nファイル\n"_s + fileBlock +
                                          u"\n共通プロシージャ\n"
                                          "パス\tファイル名\t種別\tプロシージャ名\n"_s +
                                          d +
                                          u"\tM.bas\tFunction\tCalc\n"
                                          "\n共通定数\n"
                                          "パス\tファイル名\t定数名\t値\t内容\n"_s +
                                          d +
                                          u"\tM.bas\tMAX_N\t10\t上限\n"
                                          "\n共通変数\n"
                                          "パス\tファイル名\t変数名\tタイプ\t内容\n"_s +
                                          d +
                                          u"\tM.bas\tgName\tString\t利用者\n"
                                          "\nユーザ定義型\n"
                                          "パス\tファイル名\t定義名\tメンバー名\tタイプ\t内容\n"_s +
                                          d + u"\tM.bas\tPoint\t\t\t\n"_s + d + u"\tM.bas\tPoint\tX\tLong\t横\n"_s);

    // Without -o the file goes to standard output, and standard error must stay empty.
    const Outcome toStdout = kivradoc({u"info"_s, vbp});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
    EXPECT_TRUE(toStdout.err.isEmpty()) << toStdout.err.toStdString();
    EXPECT_EQ(toStdout.out, expected);

    const QString outFile = project.path(u"在庫_pj.txt"_s);
    const Outcome toFile = kivradoc({u"info"_s, vbp, u"-o"_s, outFile});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.isEmpty());
    EXPECT_EQ(readBytes(outFile), expected);
}

// A project naming a module that does not exist still succeeds: the missing file is named on
// standard error and keeps a row with empty date and size and zero counts.
TEST(KivradocInfo, AModuleThatCannotBeReadIsAWarningAndKeepsItsRow)
{
    TempProject project;
    project.writeCp932(u"Ok.bas"_s, u"Public Sub Run()\n"_s);
    // Gone is listed before Ok, so the test shows that a read failure does not stop the modules
    // after it from being read.
    const QString vbp = project.writeCp932(u"P.vbp"_s, u"Module=Gone; Gone.bas\nModule=Ok; Ok.bas\n"_s);
    const Outcome run = kivradoc({u"info"_s, vbp});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(project.path(u"Gone.bas"_s))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(cp932Crlf(u"\n"_s + project.dir() + u"\tGone.bas\t\t\t0\t0\n"_s)));
    EXPECT_TRUE(run.out.contains(cp932Crlf(u"\n"_s + project.dir() + u"\tOk.bas\tSub\tRun\n"_s)));
}

// The list's first line is the project title followed by fixed words; the Object= line gives one
// row with the control's file name first.
TEST(KivradocCustom, WritesTheCustomControlListOrNothingWithoutCustomControls)
{
    TempProject project;
    const QString vbp = writeZaiko(project);
    const QByteArray expected =
        cp932Crlf(u"在庫のカスタムコントロール一覧\nGRID.OCX\t0C1E2A3B-0000-0000-0000-000000000000}#1.0#0\n"_s);

    const Outcome toStdout = kivradoc({u"custom"_s, vbp});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
    EXPECT_TRUE(toStdout.err.isEmpty()) << toStdout.err.toStdString();
    EXPECT_EQ(toStdout.out, expected);

    const QString outFile = project.path(u"在庫_cc.txt"_s);
    const Outcome toFile = kivradoc({u"custom"_s, vbp, u"-o"_s, outFile});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.isEmpty());
    EXPECT_EQ(readBytes(outFile), expected);

    // No OBJECT= line: nothing written, not even an empty file, and a word on standard error.
    const QString plain = project.writeCp932(u"Plain.vbp"_s, u"Module=modM; M.bas\nTitle=\"T\"\n"_s);
    const QString none = project.path(u"none.txt"_s);
    const Outcome empty = kivradoc({u"custom"_s, plain, u"-o"_s, none});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_FALSE(empty.err.isEmpty());
    EXPECT_FALSE(QFile::exists(none));
    // Without -o the same project writes nothing to standard output but still a message on
    // standard error.
    const Outcome emptyStdout = kivradoc({u"custom"_s, plain});
    EXPECT_EQ(emptyStdout.exitCode, 0);
    EXPECT_TRUE(emptyStdout.out.isEmpty());
    EXPECT_FALSE(emptyStdout.err.isEmpty());
}

// Exit code 1 means an input could not be read or an output could not be written, and the message
// names the path; 2 means wrong arguments, and the message holds the usage word 使い方.
TEST(KivradocInfo, ExitCodes)
{
    TempProject project;
    const QString vbp = writeZaiko(project);
    const QString missing = project.path(u"無い.vbp"_s);
    const QString noDir = project.path(u"no/such/out.txt"_s);
    // The cases cover a missing project, an output in a folder that does not exist, a missing
    // project argument, -d, which these two commands refuse, a second project file and -o without
    // its value.
    const struct
    {
        QStringList args;
        int exitCode;
        QString errContains;
    } cases[] = {
        {{u"info"_s, missing}, 1, missing},
        {{u"custom"_s, missing}, 1, missing},
        {{u"info"_s, vbp, u"-o"_s, noDir}, 1, noDir},
        {{u"custom"_s, vbp, u"-o"_s, noDir}, 1, noDir},
        {{u"info"_s}, 2, u"使い方"_s},
        {{u"custom"_s}, 2, u"使い方"_s},
        {{u"info"_s, vbp, u"-d"_s, project.path(u"d"_s)}, 2, u"使い方"_s},
        {{u"custom"_s, vbp, u"-d"_s, project.path(u"d"_s)}, 2, u"使い方"_s},
        {{u"info"_s, vbp, vbp}, 2, u"使い方"_s},
        {{u"custom"_s, vbp, u"-o"_s}, 2, u"使い方"_s},
    };
    // SCOPED_TRACE puts the arguments on every failure inside the loop, and no failing case may
    // write anything to standard output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome run = kivradoc(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.errContains)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // The failed runs must leave no output file behind and must not create the -d folder.
    EXPECT_FALSE(QFile::exists(noDir));
    EXPECT_FALSE(QFile::exists(project.path(u"d"_s)));
}

} // namespace
