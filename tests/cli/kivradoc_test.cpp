/*
 * Runs the kivradoc program end to end through runKivradoc and checks what each command writes:
 * the bytes on standard output or in the -o file, the words on standard error and the exit code, 0
 * for success, 1 for a file that cannot be read or written and 2 for wrong arguments. writeZaiko
 * builds a small code page 932 project in a TempProject, while the sample project from samplesDir
 * serves the tree, language and option tests. Outputs that hold absolute paths are compared after
 * the project directory is replaced, or with it built into the expected text. The last test runs
 * the program under strace to count how often each source file is opened.
 */
#include "support/filesnapshot.h"
#include "support/fixtures.h"
#include "support/kivradocrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using kivra::test::cp932Crlf;
using kivra::test::kivradocPath;
using kivra::test::readBytes;
using kivra::test::samplesDir;
using kivra::test::TempProject;

namespace {

using Outcome = kivra::test::KivradocRun;

// Calls the program the same way in every test of this file.
Outcome kivradoc(const QStringList& args)
{
    return kivra::test::runKivradoc(args);
}

// Joins the arguments with spaces for SCOPED_TRACE, so a failing case shows its command line.
std::string describe(const QStringList& args)
{
    return args.join(u' ').toStdString();
}

// A small project with Japanese captions, half-width katakana and a control array.
QString writeZaiko(const TempProject& project)
{
    // The command button has Index 0, which makes it an array element shown as CMDSEARCH(00); the
    // label's caption mixes half-width katakana with a lower-case "ok", which the control list
    // writes as "OK".
    project.writeCp932(u"Zaiko.frm"_s, u"VERSION 4.00\n"
                                       "Begin VB.Form frmZaiko\n"
                                       "   Caption         =   \"在庫一覧\"\n"
                                       "   Begin VB.TextBox txtHinban\n"
                                       "      Text            =   \"\"\n"
                                       "   End\n"
                                       "   Begin VB.CommandButton cmdSearch\n"
                                       "      Caption         =   \"検索(&S)\"\n"
                                       "      Index           =   0\n"
                                       "   End\n"
                                       "   Begin VB.Label lblKana\n"
                                       "      Caption         =   \"ｶﾅ表示 ok\"\n"
                                       "   End\n"
                                       "End\n"
                                       "Attribute VB_Name = \"frmZaiko\"\n"_s);
    // The module's VB_Name differs from its file name: the control list shows ZAIKO, from the
    // file, as the name and MODZAIKO as the caption.
    project.writeCp932(u"Zaiko.bas"_s, u"Attribute VB_Name = \"modZaiko\"\n"_s);
    return project.writeCp932(u"Zaiko.vbp"_s, u"Form=Zaiko.frm\n"
                                              "Module=modZaiko; Zaiko.bas\n"
                                              "Title=\"在庫照会\"\n"
                                              "Name=\"Zaiko\"\n"_s);
}

} // namespace

// Each tree line is two spaces of indent per level, a key path, a tab, the name with the caption
// in brackets, a tab and the number of the kind's picture; the output is read as UTF-8.
TEST(Kivradoc, TreeOfTheSampleProject)
{
    const QString dir = samplesDir();
    const Outcome run = kivradoc({u"tree"_s, dir + u"Sample.vbp"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Forms sorted by base name, then modules; controls nested as in the form files, with the
    // kind's picture; array elements keyed and named by their index.
    const QString expected = u"root\tJUCHUKANRI[受注管理]\t1\n"
                             "  @/frmAbout.frm\tFRMABOUT[バージョン情報]\t3\n"
                             "    @/frmAbout.frm/cmdOK\tcmdOK[OK]\t5\n"
                             "    @/frmAbout.frm/imgIcon\timgIcon[]\t4\n"
                             "    @/frmAbout.frm/lblVersion\tlblVersion[受注管理 Version 1.2]\t14\n"
                             "  @/frmMain.frm\tFRMMAIN[受注入力]\t3\n"
                             "    @/frmMain.frm/fraCustomer\tfraCustomer[得意先]\t8\n"
                             "      @/frmMain.frm/fraCustomer/lblCode\tlblCode[得意先コード]\t14\n"
                             "      @/frmMain.frm/fraCustomer/txtCode\ttxtCode[]\t9\n"
                             "      @/frmMain.frm/fraCustomer/chkTeishi\tchkTeishi[取引停止先も表示する]\t12\n"
                             "    @/frmMain.frm/cboKubun\tcboKubun[]\t13\n"
                             "    @/frmMain.frm/tvwOrder\ttvwOrder[]\t4\n"
                             "    @/frmMain.frm/cmdAction/00\tcmdAction(00)[登録(&R)]\t5\n"
                             "    @/frmMain.frm/cmdAction/01\tcmdAction(01)[取消(&C)]\t5\n"
                             "    @/frmMain.frm/cmdAction/02\tcmdAction(02)[終了(&X)]\t5\n"
                             "    @/frmMain.frm/tmrClock\ttmrClock[]\t7\n"
                             "    @/frmMain.frm/mnuFile\tmnuFile[ﾌｧｲﾙ(&F)]\t18\n"
                             "      @/frmMain.frm/mnuFile/mnuFileOpen\tmnuFileOpen[環境設定を開く(&O)...]\t18\n"
                             "      @/frmMain.frm/mnuFile/mnuFileExit\tmnuFileExit[終了(&X)]\t18\n"
                             "    @/frmMain.frm/mnuHelp\tmnuHelp[ﾍﾙﾌﾟ(&H)]\t18\n"
                             "      @/frmMain.frm/mnuHelp/mnuHelpAbout\tmnuHelpAbout[ﾊﾞｰｼﾞｮﾝ情報(&A)...]\t18\n"
                             "  @/Forms/frmSetting.frm\tFRMSETTING[環境設定]\t3\n"
                             "    @/Forms/frmSetting.frm/optMode/00\toptMode(00)[単独で使用する]\t11\n"
                             "    @/Forms/frmSetting.frm/optMode/01\toptMode(01)[ネットワークで共有する]\t11\n"
                             "    @/Forms/frmSetting.frm/lstPrinter\tlstPrinter[]\t10\n"
                             "    @/Forms/frmSetting.frm/picPath\tpicPath[]\t17\n"
                             "      @/Forms/frmSetting.frm/picPath/lblPath\tlblPath[C:\\JUCHU\\JUCHU.MDB]\t14\n"
                             "    @/Forms/frmSetting.frm/cmdBrowse\tcmdBrowse[参照(&B)...]\t5\n"
                             "    @/Forms/frmSetting.frm/cmdClose\tcmdClose[閉じる]\t5\n"
                             "    @/Forms/frmSetting.frm/dlgOpen\tdlgOpen[]\t15\n"
                             "  @/modCommon.bas\tMODCOMMON[MODCOMMON]\t2\n"
                             "  @/Modules/modData.bas\tMODDATA[MODDATA]\t2\n"_s;
    // The sample folder path ends in a separator, since Sample.vbp is appended to it directly, so
    // a path such as /x/samples/frmAbout.frm becomes @/frmAbout.frm and the expected text holds no
    // machine path.
    QString actual = QString::fromUtf8(run.out);
    actual.replace(dir, u"@/"_s);
    EXPECT_EQ(actual, expected);
}

TEST(Kivradoc, ControlsWritesTheControlListByteForByte)
{
    TempProject project;
    const QString vbp = writeZaiko(project);
    // The control list writes paths, names and file names in upper case, so the directory column
    // is compared upper-cased.
    const QString d = project.dir().toUpper();
    // Rows are expected sorted by file then control name: ZAIKO.BAS before ZAIKO.FRM, and
    // CMDSEARCH, LBLKANA, TXTHINBAN in that order rather than their order in the form file; file
    // rows have "/" as parent, controls "/ZAIKO.FRM".
    const QByteArray expected = cp932Crlf(u"在庫照会\n"
                                          "ファイル名\t親\tコントロール名\tキャプション\t種類\n"
                                          "ZAIKO.BAS\t/\tZAIKO\tMODZAIKO\tｺｰﾄﾞﾓｼﾞｭｰﾙ\t"_s +
                                          d +
                                          u"\n"
                                          "ZAIKO.FRM\t/\tZAIKO\t在庫一覧\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t"_s +
                                          d +
                                          u"\n"
                                          "ZAIKO.FRM\t/ZAIKO.FRM\tCMDSEARCH(00)\t検索(&S)\tｺﾏﾝﾄﾞﾎﾞﾀﾝ\t"_s +
                                          d +
                                          u"\n"
                                          "ZAIKO.FRM\t/ZAIKO.FRM\tLBLKANA\tｶﾅ表示 OK\tﾗﾍﾞﾙ\t"_s +
                                          d +
                                          u"\n"
                                          "ZAIKO.FRM\t/ZAIKO.FRM\tTXTHINBAN\t\tﾃｷｽﾄ(入力)\t"_s +
                                          d + u"\n"_s);
    // The header in code page 932 bytes, spelled out.
    ASSERT_TRUE(expected.contains(QByteArray::fromHex("837483408343838b96bc09906509")));

    const Outcome toStdout = kivradoc({u"controls"_s, vbp});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
    EXPECT_EQ(toStdout.out, expected);

    const QString outFile = project.path(u"out/在庫照会_cl.txt"_s);
    // The out folder is made first, since -o into a folder that does not exist fails with exit
    // code 1.
    QDir().mkpath(project.path(u"out"_s));
    const Outcome toFile = kivradoc({u"controls"_s, vbp, u"-o"_s, outFile});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.isEmpty());
    EXPECT_EQ(readBytes(outFile), expected);

    // An existing file is replaced.
    project.writeBytes(u"old.txt"_s, QByteArray(10000, 'x'));
    // The old file is 10000 bytes, longer than the expected list, so equality shows the file was
    // cut to the new length, not written over in place.
    ASSERT_EQ(kivradoc({u"controls"_s, vbp, u"-o"_s, project.path(u"old.txt"_s)}).exitCode, 0);
    EXPECT_EQ(readBytes(project.path(u"old.txt"_s)), expected);
}

TEST(Kivradoc, ExitCodes)
{
    TempProject project;
    const QString vbp = writeZaiko(project);
    const QString missing = project.path(u"無い.vbp"_s);
    const QString noDir = project.path(u"no/such/dir/out.txt"_s);
    // The file is made read-only on the next line, so -o onto it must fail with exit code 1 and,
    // as checked after the loop, keep its four bytes "keep".
    const QString readOnly = project.writeBytes(u"readonly.txt"_s, "keep");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    // Unknown commands, a repeated -o, unknown options, -o on tree and bad values for check and
    // graph options are all 2; an unknown rule is named itself instead of the usage; a folder as
    // -o or --config target is 1; check accepts the upper-case rule GOTO while metrics refuses
    // --disable.
    const struct
    {
        QStringList args;
        int exitCode;
        QString errContains; // a Japanese message naming the file, or the usage
    } cases[] = {
        {{u"tree"_s, vbp}, 0, QString()},
        {{u"tree"_s, missing}, 1, missing},
        {{u"controls"_s, missing}, 1, missing},
        {{u"controls"_s, vbp, u"-o"_s, noDir}, 1, noDir},
        {{u"controls"_s, vbp, u"-o"_s, readOnly}, 1, readOnly},
        {{u"controls"_s, vbp, u"-o"_s, project.dir()}, 1, project.dir()},
        {{}, 2, u"使い方"_s},
        {{u"tree"_s}, 2, u"使い方"_s},
        {{u"frobnicate"_s, vbp}, 2, u"使い方"_s},
        {{u"controls"_s, vbp, u"-o"_s}, 2, u"使い方"_s},
        {{u"controls"_s, vbp, u"-o"_s, u"a"_s, u"-o"_s, u"b"_s}, 2, u"使い方"_s},
        {{u"controls"_s, vbp, u"-x"_s}, 2, u"使い方"_s},
        {{u"controls"_s, vbp, vbp}, 2, u"使い方"_s},
        {{u"tree"_s, vbp, u"-o"_s, project.path(u"t.txt"_s)}, 2, u"使い方"_s},
        {{u"check"_s, vbp, u"--disable"_s, u"no-such-rule"_s}, 2, u"no-such-rule"_s},
        {{u"check"_s, vbp, u"--format"_s, u"xml"_s}, 2, u"使い方"_s},
        {{u"metrics"_s, vbp, u"--disable"_s, u"goto"_s}, 2, u"使い方"_s},
        {{u"check"_s, vbp, u"--config"_s, missing}, 1, missing},
        {{u"check"_s, vbp, u"--config"_s, project.dir()}, 1, project.dir()},
        {{u"metrics"_s, vbp}, 0, QString()},
        {{u"check"_s, vbp, u"--format"_s, u"sarif"_s, u"--disable"_s, u"GOTO"_s}, 0, QString()},
        {{u"graph"_s, vbp}, 0, QString()},
        {{u"graph"_s, vbp, u"--level"_s, u"component"_s, u"--format"_s, u"dot"_s}, 0, QString()},
        {{u"graph"_s, missing}, 1, missing},
        {{u"graph"_s, vbp, u"--focus"_s, u"誰も居ない"_s}, 1, u"誰も居ない"_s},
        {{u"graph"_s, vbp, u"--level"_s, u"call"_s}, 2, u"使い方"_s},
        {{u"graph"_s, vbp, u"--format"_s, u"png"_s}, 2, u"使い方"_s},
        {{u"graph"_s, vbp, u"--focus"_s}, 2, u"使い方"_s},
        {{u"xref"_s, vbp, u"--focus"_s, u"Main"_s}, 2, u"使い方"_s},
        {{u"check"_s, vbp, u"--format"_s, u"dot"_s}, 2, u"使い方"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.args));
        const Outcome run = kivradoc(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // A success writes nothing to standard error and something to standard output; any failure
        // writes nothing to standard output.
        if (c.exitCode == 0) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            EXPECT_FALSE(run.out.isEmpty());
        } else {
            EXPECT_TRUE(run.err.contains(c.errContains)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
        if (c.exitCode == 1) {
            EXPECT_TRUE(run.err.contains(u"ません"_s)) << run.err.toStdString(); // Japanese, not English
        }
    }
    // After all cases the read-only file keeps its content, and neither the output in the missing
    // folder nor the t.txt that tree refused exists.
    EXPECT_EQ(readBytes(readOnly), QByteArray("keep"));
    EXPECT_FALSE(QFile::exists(noDir));
    EXPECT_FALSE(QFile::exists(project.path(u"t.txt"_s)));
}

// The version line is compared exactly, newline included; the help text is only checked for the
// command and option words.
TEST(Kivradoc, VersionAndHelp)
{
    const Outcome version = kivradoc({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("kivradoc 1.0.0\n"));

    const Outcome help = kivradoc({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    for (const QString& word : {u"tree"_s, u"controls"_s, u"-o"_s, u"--version"_s})
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
}

// A form named in the project but absent is reported with its path, the readable form is not, and
// both keep their rows.
TEST(Kivradoc, AFormThatCannotBeReadIsAWarningAndTheOutputIsWhatTheWindowShows)
{
    TempProject project;
    project.writeCp932(u"Ok.frm"_s, u"Begin VB.Form Ok\nCaption = \"良い\"\nEnd\n"_s);
    // The project has no Name= line, so the tree's root has an empty name before [T1].
    const QString vbp = project.writeCp932(u"P.vbp"_s, u"Form=Ok.frm\nForm=Gone.frm\nTitle=\"T1\"\n"_s);
    // A FIFO named like a form must not make the load wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(project.path(u"Fifo.frm"_s)).constData(), 0644), 0);
    project.writeCp932(u"Q.vbp"_s, u"Form=Fifo.frm\n"_s);

    const Outcome tree = kivradoc({u"tree"_s, vbp});
    EXPECT_EQ(tree.exitCode, 0);
    EXPECT_TRUE(tree.err.contains(project.path(u"Gone.frm"_s))) << tree.err.toStdString();
    EXPECT_FALSE(tree.err.contains(project.path(u"Ok.frm"_s))) << tree.err.toStdString();
    QString out = QString::fromUtf8(tree.out);
    out.replace(project.dir(), u"@/"_s);
    // Gone.frm sorts before Ok.frm by base name; the missing form's name comes from its file name,
    // upper-cased, and its caption is empty.
    EXPECT_EQ(out, u"root\t[T1]\t1\n"
                   "  @/Gone.frm\tGONE[]\t3\n"
                   "  @/Ok.frm\tOK[良い]\t3\n"_s);

    const Outcome controls = kivradoc({u"controls"_s, vbp});
    EXPECT_EQ(controls.exitCode, 0);
    EXPECT_TRUE(controls.err.contains(project.path(u"Gone.frm"_s))) << controls.err.toStdString();
    const QString d = project.dir().toUpper();
    // The control list too keeps a ﾌｫｰﾑﾓｼﾞｭｰﾙ row for the missing form, with an empty caption
    // column.
    EXPECT_EQ(controls.out, cp932Crlf(u"T1\n"
                                      "ファイル名\t親\tコントロール名\tキャプション\t種類\n"
                                      "GONE.FRM\t/\tGONE\t\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t"_s +
                                      d +
                                      u"\n"
                                      "OK.FRM\t/\tOK\t良い\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t"_s +
                                      d + u"\n"_s));

    // The FIFO still appears as a form row, FIFO[] with picture number 3, and the run ends with
    // exit code 0.
    const Outcome fifo = kivradoc({u"tree"_s, project.path(u"Q.vbp"_s)});
    EXPECT_EQ(fifo.exitCode, 0) << fifo.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(fifo.out).contains(u"\tFIFO[]\t3\n"_s));
}

// A project with only a title has no rows: with -o no file is created and a message goes to
// standard error; without -o standard output stays empty.
TEST(Kivradoc, AControlListWithoutRowsWritesNothing)
{
    TempProject project;
    const QString vbp = project.writeCp932(u"Empty.vbp"_s, u"Title=\"空\"\n"_s);
    const QString outFile = project.path(u"out.txt"_s);
    const Outcome run = kivradoc({u"controls"_s, vbp, u"-o"_s, outFile});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_FALSE(QFile::exists(outFile));

    const Outcome toStdout = kivradoc({u"controls"_s, vbp});
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_TRUE(toStdout.out.isEmpty());
}

// A "?" is said only when a text file lost a character: sorting a project's paths in a folder
// code page 932 has no code for ("ü") loses nothing, and the UTF-8 outputs lose nothing.
TEST(Kivradoc, OnlyACharacterLostInAWrittenFileIsSaid)
{
    // The samples are copied into a folder whose name holds "ü", with file times fixed by the copy
    // helper.
    TempProject work;
    const QString dir = work.path(u"jürgen/"_s);
    ASSERT_TRUE(kivra::test::copyTreeWithFixedTimes(kivra::test::samplesDir(), dir));
    const QString vbp = dir + u"Sample.vbp"_s;
    const QString lost = u"kivradoc: 注意: 文字コード 932 にない文字を \"?\" として書き込みました\n"_s;
    // Each of these commands must run on the copy without a word on standard error, although the
    // path holds the ü.
    for (const QString& command : {u"tree"_s, u"json"_s, u"xref"_s, u"check"_s, u"custom"_s}) {
        const Outcome run = kivradoc({command, vbp});
        EXPECT_EQ(run.exitCode, 0) << command.toStdString();
        EXPECT_EQ(run.err, QString()) << command.toStdString();
    }
    // The control list holds the folder's path: its "ü" is written as "?", and said.
    const Outcome controls = kivradoc({u"controls"_s, vbp});
    EXPECT_EQ(controls.exitCode, 0);
    EXPECT_EQ(controls.err, lost);
    // The control list upper-cases the path, so jürgen appears as J?RGEN, and the warning is
    // exactly the one line in lost.
    EXPECT_TRUE(controls.out.contains("/J?RGEN/"));
}

// --lang en writes the words of the English interface; the code page stays the one chosen.
TEST(Kivradoc, LangEnWritesEnglishWordsAndMessages)
{
    const QString vbp = samplesDir() + u"Sample.vbp"_s;
    const Outcome controls = kivradoc({u"controls"_s, vbp, u"--lang"_s, u"en"_s});
    ASSERT_EQ(controls.exitCode, 0) << controls.err.toStdString();
    // The header comes in English, still with CRLF line ends, and a kind is written as
    // CommandButton.
    EXPECT_TRUE(controls.out.contains("\r\nFile name\tParent\tControl name\tCaption\tKind\r\n"));
    EXPECT_TRUE(controls.out.contains("\tCommandButton\t"));
    EXPECT_TRUE(controls.out.contains(cp932Crlf(u"受注管理"_s))); // the project's own words stay

    const Outcome info = kivradoc({u"info"_s, vbp, u"--lang"_s, u"en"_s});
    EXPECT_TRUE(info.out.startsWith("Item\tValue\r\nTitle\t")) << info.out.left(80).toStdString();
    // The sample's public procedure count, 8, is labelled in English.
    EXPECT_TRUE(info.out.contains("\r\nPublic PROCs\t8\r\n"));

    TempProject work;
    // The report goes to the folder given by -d; its index page is read as UTF-8 and must carry
    // lang="en", English headings and the filter script's English text, with no Japanese section
    // title left.
    const Outcome report = kivradoc({u"report"_s, vbp, u"-d"_s, work.dir(), u"--lang"_s, u"en"_s});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const QString index = QString::fromUtf8(readBytes(work.path(u"index.html"_s)));
    EXPECT_TRUE(index.contains(u"<html lang=\"en\">"_s));
    EXPECT_TRUE(index.contains(u">Public procedures</h2>"_s));
    EXPECT_TRUE(index.contains(u"'Filter the table'"_s)); // the script's own words
    EXPECT_FALSE(index.contains(u"共通プロシージャ"_s));

    // Messages too; a language other than ja and en is a usage error.
    const Outcome missing = kivradoc({u"tree"_s, work.path(u"none.vbp"_s), u"--lang"_s, u"en"_s});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(u"kivradoc: cannot read the project file: "_s)) << missing.err.toStdString();
    // Nothing but the message, under a locale that is not UTF-8 too.
    kivra::test::KivradocOptions plainC;
    // Under the C locale standard error must hold exactly one line, the message itself.
    plainC.locale = u"C"_s;
    const Outcome inC = kivra::test::runKivradoc({u"tree"_s, work.path(u"none.vbp"_s), u"--lang"_s, u"en"_s}, plainC);
    EXPECT_EQ(inC.exitCode, 1);
    EXPECT_EQ(inC.err.count(u'\n'), 1) << inC.err.toStdString();
    // fr is refused with exit code 2, and since no language was set the message stays in Japanese
    // and names the refused value.
    const Outcome french = kivradoc({u"tree"_s, vbp, u"--lang"_s, u"fr"_s});
    EXPECT_EQ(french.exitCode, 2);
    EXPECT_TRUE(french.err.startsWith(u"kivradoc: --lang に指定できるのは ja か en です: fr\n"_s));
}

// The options that hold for every command stand before it as well as after it.
TEST(Kivradoc, GlobalOptionsOnEitherSideOfTheCommand)
{
    // Each pair runs the same options before and after the command and must give byte-for-byte the
    // same output and messages.
    const QString vbp = samplesDir() + u"Sample.vbp"_s;
    const struct
    {
        QStringList before;
        QStringList after;
    } cases[] = {
        {{u"--lang"_s, u"en"_s, u"info"_s, vbp}, {u"info"_s, vbp, u"--lang"_s, u"en"_s}},
        {{u"--codepage"_s, u"1252"_s, u"tree"_s, vbp}, {u"tree"_s, vbp, u"--codepage"_s, u"1252"_s}},
        {{u"--all-items"_s, u"--lang"_s, u"en"_s, u"custom"_s, vbp},
         {u"custom"_s, vbp, u"--all-items"_s, u"--lang"_s, u"en"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.before));
        const Outcome before = kivradoc(c.before);
        const Outcome after = kivradoc(c.after);
        EXPECT_EQ(before.exitCode, 0) << before.err.toStdString();
        EXPECT_EQ(before.out, after.out);
        EXPECT_EQ(before.err, after.err);
        EXPECT_FALSE(before.out.isEmpty());
    }
    // Options alone are no command; an option that belongs to one command stays after it.
    const Outcome alone = kivradoc({u"--lang"_s, u"en"_s});
    // The message is in English, so --lang en already took effect although no command followed.
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(alone.err.startsWith(u"kivradoc: name a command\n"_s)) << alone.err.toStdString();
    // --format belongs to check, so before the command it is a usage error.
    const Outcome misplaced = kivradoc({u"--format"_s, u"tsv"_s, u"check"_s, vbp});
    EXPECT_EQ(misplaced.exitCode, 2);
}

// A project with a file that cannot be read: what that file could use is never called unused,
// and every output of the code says the analysis is incomplete, and why.
TEST(Kivradoc, AnUnreadFileMakesTheAnalysisIncompleteAndSaysSo)
{
    const QString vbp = QStringLiteral(KIVRA_FIXTURES_DIR "/incomplete/P.vbp");
    const Outcome text = kivradoc({u"check"_s, vbp});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString out = QString::fromUtf8(text.out);
    // The note leads the text output, giving the count of unread files and their names.
    EXPECT_TRUE(out.startsWith(u"note: 解析は不完全です: 読めないファイルが 2 個あります (Form1.frm、"_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"--codepage auto"_s)); // the class's name is Cyrillic in code page 1251
    // What the unread files may use, Helper, Limit and GetTickCount, is not reported at all, while
    // Orphaned is still reported at 13:13 in Module1.bas.
    EXPECT_FALSE(out.contains(u"Helper"_s));
    EXPECT_FALSE(out.contains(u"Limit"_s));
    EXPECT_FALSE(out.contains(u"GetTickCount"_s));
    EXPECT_TRUE(out.contains(u"Module1.bas:13:13: warning: プロシージャ Orphaned はどこからも使われていません"_s));
    EXPECT_TRUE(text.err.contains(u"kivradoc: 注意: 解析は不完全です"_s));

    const Outcome sarif = kivradoc({u"check"_s, vbp, u"--format"_s, u"sarif"_s});
    // SARIF carries the note as toolExecutionNotifications.
    EXPECT_TRUE(sarif.out.contains("\"toolExecutionNotifications\"")) << sarif.out.left(400).toStdString();
    const Outcome tsv = kivradoc({u"check"_s, vbp, u"--format"_s, u"tsv"_s});
    EXPECT_TRUE(tsv.out.startsWith("file\tline\t")); // a table stays a table: the note is on standard error
    EXPECT_TRUE(tsv.err.contains(u"解析は不完全です"_s));

    const Outcome json = kivradoc({u"json"_s, vbp});
    ASSERT_EQ(json.exitCode, 0);
    // JSON holds the note under incompleteAnalysis, and Helper must be marked live.
    EXPECT_TRUE(json.out.contains("\"incompleteAnalysis\":\"解析は不完全です"));
    const qsizetype helper = json.out.indexOf("\"name\":\"Helper\"");
    ASSERT_GE(helper, 0);
    const qsizetype live = json.out.lastIndexOf("\"live\":", helper); // the keys stand in order
    // lastIndexOf searches back from Helper's name to the nearest "live" key; 11 is the length of
    // "live":true with its quotes and colon, so mid gives that text or the first 11 characters of
    // a false value.
    EXPECT_EQ(json.out.mid(live, 11), QByteArray("\"live\":true"));

    TempProject work;
    const Outcome report = kivradoc({u"report"_s, vbp, u"-d"_s, work.dir()});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    // Both the index page and the checks page of the report must carry the note.
    for (const QString& page : {u"index.html"_s, u"checks.html"_s})
        EXPECT_TRUE(QString::fromUtf8(readBytes(work.path(page))).contains(u"解析は不完全です"_s))
            << page.toStdString();
}

// The report and the JSON take everything they show of a source file (its project information,
// controls, procedures, comments and code) from one reading of it: strace sees each opened once.
TEST(Kivradoc, ReportAndJsonOpenEachSourceFileOnce)
{
    const QString strace = QStandardPaths::findExecutable(u"strace"_s);
    // Without strace the test is skipped, not failed.
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed (apt-get install strace)";
    const QString fixtures = QStringLiteral(KIVRA_FIXTURES_DIR "/");
    // Runs once for the sample project and once for the Orders fixture.
    for (const QString& vbp : {samplesDir() + u"Sample.vbp"_s, fixtures + u"vb6/Orders.vbp"_s}) {
        const QDir projectDir = QFileInfo(vbp).absoluteDir();
        QStringList sources; // every file the project's folders hold but the project file itself
        QDirIterator it(projectDir.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Paths are made canonical, the form in which they are matched against the log.
            const QString path = QFileInfo(it.next()).canonicalFilePath();
            // The .vbp and .frx files are left out of the count.
            if (!path.endsWith(u".vbp"_s, Qt::CaseInsensitive) && !path.endsWith(u".frx"_s, Qt::CaseInsensitive))
                sources.append(path);
        }
        // At least four sources, so the check cannot pass on a nearly empty folder.
        ASSERT_GE(sources.size(), 4) << vbp.toStdString();
        for (const QString& command : {u"report"_s, u"json"_s}) {
            SCOPED_TRACE((command + u' ' + vbp).toStdString());
            QTemporaryDir out;
            const QString log = out.filePath(u"strace.log"_s);
            // -f follows child processes and threads, -qq suppresses strace's own attach and exit
            // messages, -e limits tracing to the open calls and -o writes the log into the
            // temporary folder.
            QStringList args{u"-f"_s,        u"-qq"_s, u"-e"_s, u"trace=open,openat,openat2"_s, u"-o"_s, log,
                             kivradocPath(), command,  vbp};
            if (command == u"report"_s)
                args << u"-d"_s << out.filePath(u"report"_s);
            QProcess run;
            // Standard output is discarded; a report goes to -d in a subfolder of the same
            // temporary folder.
            run.setStandardOutputFile(QProcess::nullDevice());
            // The leak checker of a sanitized build cannot work under a tracer.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            const QString asan = environment.value(u"ASAN_OPTIONS"_s);
            // detect_leaks=0 is appended to any existing options with a ':' separator, so
            // halt_on_error=1 becomes halt_on_error=1:detect_leaks=0, or set alone when there were
            // none.
            environment.insert(u"ASAN_OPTIONS"_s, asan + (asan.isEmpty() ? u""_s : u":"_s) + u"detect_leaks=0"_s);
            run.setProcessEnvironment(environment);
            run.start(strace, args);
            // A run may take up to 120000 ms, two minutes.
            ASSERT_TRUE(run.waitForFinished(120000));
            // strace exits with the traced program's exit code, so a failing kivradoc fails here
            // too.
            ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
            const QString trace = QString::fromUtf8(readBytes(log));
            for (const QString& source : sources) {
                // openat(AT_FDCWD, "/path/Form1.frm", O_RDONLY|O_CLOEXEC) = 5
                const QString opened = u'"' + source + u'"';
                qsizetype count = 0;
                for (const QString& line : trace.split(u'\n'))
                    count += line.contains(opened) && !line.contains(u"= -1"_s) ? 1 : 0;
                // Exactly once per source file: zero means the file was never read, two a second
                // reading.
                EXPECT_EQ(count, 1) << source.toStdString();
            }
        }
    }
}
