// The main window's commands: view modes, start-up settings, the control-list export, the
// registration, help and version entries, and the entries that need a loaded project.

#include "dialogs/registrationdialog.h"
#include "dialogs/versionbox.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "settings/settingsstore.h"
#include "support/harness.h"
#include "windows/customlistwindow.h"
#include "windows/projectinfowindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using test::onNextDialog;

namespace {

// Returns null when no action has that object name. The tests call through the result directly, so
// a missing name crashes the test.
QAction* action(const test::Harness& h, const char16_t* name)
{
    return h.window.findChild<QAction*>(QString::fromUtf16(name));
}

// Walks modes 0, 1, 2, 3 and back to 0, so leaving each mode is checked as well as entering it.
TEST(ViewModes, EachModeShowsItsViewChecksItsEntryDisablesItsButtonAndIsStored)
{
    test::Harness h;
    h.window.show();
    const char16_t* entries[4] = {u"menu_view_opt_sub_0", u"menu_view_opt_sub_1", u"menu_view_opt_sub_2",
                                  u"menu_view_opt_sub_3"};
    // Tree styles indexed by mode. Entry 0 is never read, because mode 0 shows the grid instead of
    // the tree.
    const int styles[4] = {-1, 0, 6, 7};
    for (int mode : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(mode);
        action(h, entries[mode])->trigger();
        EXPECT_EQ(stored(h, u"TerrMode"_s), QString::number(mode));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(action(h, entries[i])->isChecked(), i == mode);
            EXPECT_EQ(h.window.findChild<QPushButton*>(u"cmd01_%1"_s.arg(i))->isEnabled(), i != mode);
        }
        EXPECT_EQ(h.window.grid()->isVisible(), mode == 0);
        EXPECT_EQ(h.window.tree()->isVisible(), mode != 0);
        if (mode != 0) {
            EXPECT_EQ(h.window.tree()->treeStyle(), styles[mode]);
        }
        // In modes 1 to 3 the strip is shorter than the file box's bottom, so the box is clipped
        // out of sight.
        EXPECT_EQ(h.window.toolbarStrip()->height(), h.window.stripHeight(mode));
        // The file box lives in the strip's second row: visible in the grid mode only.
        EXPECT_EQ(h.window.fileBox()->geometry().bottom() < h.window.toolbarStrip()->height(), mode == 0);
    }
    // The grid mode's strip is taller because it holds the file box row.
    EXPECT_GT(h.window.stripHeight(0), h.window.stripHeight(1));

    // A button does what its menu entry does; the shortcuts are Ctrl+F1 to Ctrl+F4.
    h.window.findChild<QPushButton*>(u"cmd01_2"_s)->click();
    // Pressing button cmd01_2 switches to mode 2, just as the matching menu entry does.
    EXPECT_EQ(h.window.viewMode(), 2);
    EXPECT_EQ(action(h, entries[3])->shortcut(), QKeySequence(u"Ctrl+F4"_s));
}

// With no settings file the mode is 3. Out-of-range values (7, -1) also give 3, while non-numeric
// text ("abc") gives 0.
TEST(StartUp, ReadsEverySettingAndClampsTheStoredViewMode)
{
    struct Case
    {
        const char* terrMode; // nullptr: no settings file at all
        int mode;
    };
    const Case cases[] = {{nullptr, 3}, {"7", 3}, {"-1", 3}, {"abc", 0}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terrMode ? c.terrMode : "no file");
        test::Harness h;
        if (c.terrMode) {
            QFile ini(h.store.filePath(u"Kivra.ini"_s));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // The settings file is written in the store's own form: a [QTM_FORM] section and CRLF
            // line ends.
            ini.write(QByteArray("[QTM_FORM]\r\nTerrMode=") + c.terrMode + "\r\n");
        }
        h.window.startUp();
        EXPECT_EQ(h.window.viewMode(), c.mode);
        // The harness has no open answer queued, so the open dialog is cancelled and the title
        // stays the bare application name.
        EXPECT_EQ(h.window.windowTitle(), u"Tesvik"_s); // the open dialog was cancelled
        if (!c.terrMode) {
            // Without a settings file, startUp writes defaults for all six keys.
            EXPECT_EQ(h.state.read_dir, platform::homeDirectory());
            EXPECT_EQ(h.state.save_dir, platform::homeDirectory());
            EXPECT_EQ(h.state.proj_mode, 1);
            EXPECT_TRUE(h.state.app_exe.isEmpty());
            for (const QString& key : {u"RD"_s, u"WD"_s, u"ProjMode"_s, u"TerrMode"_s, u"APPEXE"_s, u"APPOPT"_s})
                EXPECT_NE(stored(h, key), u"<missing>"_s) << key.toStdString();
        }
        EXPECT_TRUE(h.ui.messages.empty());
    }
}

// A project path given at start-up is opened directly, so no open request is recorded.
TEST(StartUp, OpensTheProjectGivenOnTheCommandLineWithoutTheDialog)
{
    test::Harness h;
    h.window.startUp(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_TRUE(h.ui.openRequests.empty());
    EXPECT_EQ(h.window.windowTitle(), u"Orbane [JUCHUKANRI  Ver1.2.15]"_s);
    // The Japanese interface uses Kivra.html; the English one uses Kivra-en.html.
    EXPECT_TRUE(h.state.help_file.endsWith(u"Kivra.html"_s));
}

TEST(ControlListExport, ProposesTitleNameAndWritesTheGridExactly)
{
    test::Harness h;
    test::TempProject out;
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    h.state.save_dir = out.dir();
    h.ui.saveAnswers.push_back(out.path(u"list.txt"_s));
    action(h, u"menu_file_Save")->trigger();

    ASSERT_EQ(h.ui.saveRequests.size(), 1u);
    // The proposed name is save_dir plus the project title plus "_cl.txt".
    EXPECT_EQ(h.ui.saveRequests[0].fileName, out.dir() + u"受注管理_cl.txt"_s);
    const QString text = platform::CodePage::decode(test::readBytes(out.path(u"list.txt"_s)));
    const QStringList lines = text.split(u"\r\n"_s);
    // Example: a grid of 10 rows gives 13 pieces: the title, the header, 10 rows, and an empty
    // piece after the final CRLF.
    ASSERT_EQ(lines.size(), 2 + h.window.grid()->model()->rowCount() + 1); // last line ends too
    EXPECT_EQ(lines[0], u"受注管理"_s);
    EXPECT_EQ(lines[1], u"ファイル名\t親\tコントロール名\tキャプション\t種類"_s);
    for (int r = 0; r < h.window.grid()->model()->rowCount(); ++r)
        EXPECT_EQ(lines[2 + r], h.gridRow(r).replace(u'|', u'\t'));
    EXPECT_TRUE(lines.last().isEmpty());
    // Saving does not move save_dir, because the answer lies inside it.
    EXPECT_EQ(h.state.save_dir, out.dir());
    EXPECT_TRUE(h.ui.messages.empty());
}

TEST(ControlListExport, NothingWithoutRowsNothingOnCancelAndAMessageWhenTheFileCannotBeWritten)
{
    test::Harness h;
    // With no project the export has no rows, so it returns before any dialog.
    action(h, u"menu_file_Save")->trigger(); // no project: no dialog at all
    EXPECT_TRUE(h.ui.saveRequests.empty());

    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    // No save answer is queued, so the dialog is cancelled without any message.
    action(h, u"menu_file_Save")->trigger(); // cancelled
    EXPECT_EQ(h.ui.saveRequests.size(), 1u);
    EXPECT_TRUE(h.ui.messages.empty());

    test::TempProject out;
    // The target's folder does not exist: the write fails with one message naming the path, and no
    // file is created.
    const QString target = out.path(u"missing/list.txt"_s);
    h.ui.saveAnswers.push_back(target);
    action(h, u"menu_file_Save")->trigger();
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_TRUE(h.ui.messages[0].text.contains(target)) << h.ui.messages[0].text.toStdString();
    EXPECT_TRUE(h.ui.messages[0].text.contains(u"見つかりません"_s));
    EXPECT_FALSE(QFile::exists(target));
    // The window is enabled again, so the busy guard was released on the failure path.
    EXPECT_TRUE(h.window.isEnabled());
}

// With no program registered, the file is still written, a question asks for a registration, and
// nothing is started.
TEST(ControlListExport, SaveThenOpenAsksForARegistrationOrStartsTheProgram)
{
    test::Harness h;
    test::TempProject out;
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    h.ui.saveAnswers.push_back(out.path(u"a.txt"_s));
    action(h, u"menu_file_excel")->trigger();
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_EQ(h.ui.messages[0].text, u"アプリケーションの登録を行って下さい"_s);
    EXPECT_EQ(h.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_TRUE(QFile::exists(out.path(u"a.txt"_s)));
    EXPECT_TRUE(h.launcher.starts.empty());

    h.state.app_exe = u"/usr/bin/calc program"_s;
    h.state.app_opt = u"-n"_s;
    h.ui.saveAnswers.push_back(out.path(u"b.txt"_s));
    action(h, u"menu_file_excel")->trigger();
    ASSERT_EQ(h.launcher.starts.size(), 1u);
    EXPECT_EQ(h.launcher.starts[0].program, u"/usr/bin/calc program"_s);
    // The options come before the file path; the program path is passed whole, space included.
    EXPECT_EQ(h.launcher.starts[0].arguments, (QStringList{u"-n"_s, out.path(u"b.txt"_s)}));
}

TEST(MainWindowEntries, ProjectInfoAndCustomControlsNeedAProjectAndHelpOpensTheHelpFile)
{
    test::Harness h;
    // Without a project both commands return without creating a window.
    h.window.menu_view_modu();
    h.window.menu_view_custom();
    EXPECT_EQ(h.window.projectInfoWindow(), nullptr);
    EXPECT_EQ(h.window.customListWindow(), nullptr);

    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    // Button cmd02_1 opens the project information window.
    h.window.findChild<QPushButton*>(u"cmd02_1"_s)->click();
    action(h, u"menu_view_custom")->trigger();
    ASSERT_NE(h.window.projectInfoWindow(), nullptr);
    ASSERT_NE(h.window.customListWindow(), nullptr);
    EXPECT_TRUE(h.window.projectInfoWindow()->isVisible());
    // Asking again brings the same window forward.
    auto* info = h.window.projectInfoWindow();
    h.window.menu_view_modu();
    // A second request returns the same window; it does not create another one.
    EXPECT_EQ(h.window.projectInfoWindow(), info);
    // Both windows delete themselves on close.
    info->close();
    h.window.customListWindow()->close();

    h.state.help_file = u"/somewhere/Kivra.html"_s;
    action(h, u"menu_Help_Help")->trigger();
    EXPECT_EQ(h.launcher.documents, QStringList{u"/somewhere/Kivra.html"_s});
    EXPECT_TRUE(h.ui.messages.empty());

    // Where the desktop has nothing to open it with, the user is told so.
    h.launcher.succeed = false;
    action(h, u"menu_Help_Help")->trigger();
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_TRUE(h.ui.messages[0].text.startsWith(u"ヘルプファイルを開けませんでした。\n/somewhere/Kivra.html\n"_s))
        << h.ui.messages[0].text.toStdString();
    EXPECT_EQ(h.ui.messages[0].icon, platform::MessageIcon::Exclamation);
}

TEST(Registration, YesStoresTrimmedValuesNoKeepsTheDialogCancelChangesNothing)
{
    test::Harness h;
    h.state.app_exe = u"/old/prog"_s;
    // No: the dialog stays open with the texts entered; then Yes stores them trimmed.
    h.ui.answers = {platform::MessageAnswer::No, platform::MessageAnswer::Yes};
    onNextDialog<dialogs::RegistrationDialog>([&](dialogs::RegistrationDialog* d) {
        EXPECT_EQ(d->programField()->text(), u"/old/prog"_s);
        d->programField()->setText(u"  /opt/My Calc/calc  "_s);
        d->optionsField()->setText(u" --view "_s);
        // No keeps the dialog open with the entered text, and state is unchanged until Yes.
        d->registerButton()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(h.state.app_exe, u"/old/prog"_s);
        d->registerButton()->click();
    });
    action(h, u"menu_opt_spd")->trigger();
    // Exactly the two confirmation questions are shown; a successful store adds no message.
    ASSERT_EQ(h.ui.messages.size(), 2u);
    EXPECT_EQ(h.ui.messages[0].text, u"アプリケーションの登録を行いますか"_s);
    EXPECT_EQ(h.ui.messages[0].title, u"ｱﾌﾟﾘｹｰｼｮﾝ登録"_s);
    EXPECT_EQ(h.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(h.state.app_exe, u"/opt/My Calc/calc"_s);
    EXPECT_EQ(h.state.app_opt, u"--view"_s);
    EXPECT_EQ(stored(h, u"APPEXE"_s), u"/opt/My Calc/calc"_s);
    EXPECT_EQ(stored(h, u"APPOPT"_s), u"--view"_s);

    // Cancel, and a browse that is cancelled, change nothing.
    onNextDialog<dialogs::RegistrationDialog>([&](dialogs::RegistrationDialog* d) {
        d->programField()->setText(u"/other"_s);
        d->browseButton()->click();
        EXPECT_EQ(d->programField()->text(), u"/other"_s);
        d->cancelButton()->click();
    });
    action(h, u"menu_opt_spd")->trigger();
    EXPECT_EQ(h.state.app_exe, u"/opt/My Calc/calc"_s);
    ASSERT_EQ(h.ui.openRequests.size(), 1u);
    // The file filter is passed in "name|pattern|name|pattern" form.
    EXPECT_EQ(h.ui.openRequests[0].filter, u"実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのファイル (*)|*"_s);

    // A browse that chooses a file fills the program field.
    h.ui.openAnswers.push_back(u"/usr/bin/gnumeric"_s);
    onNextDialog<dialogs::RegistrationDialog>([&](dialogs::RegistrationDialog* d) {
        d->browseButton()->click();
        EXPECT_EQ(d->programField()->text(), u"/usr/bin/gnumeric"_s);
        d->cancelButton()->click();
    });
    action(h, u"menu_opt_spd")->trigger();
}

// A path or options with a line break would add lines to the settings file: the run uses them,
// the file keeps what it had, and the user is told why.
TEST(Registration, ValuesWithALineBreakAreUsedForThisRunButNotStored)
{
    test::Harness h;
    // Old values are stored first, so the test can check that the settings file keeps them byte
    // for byte.
    ASSERT_TRUE(h.store.PutIniFile(u"Kivra.ini"_s, u"APPLICATION"_s, u"APPEXE"_s, u"/usr/bin/old"_s));
    ASSERT_TRUE(h.store.PutIniFile(u"Kivra.ini"_s, u"APPLICATION"_s, u"APPOPT"_s, u"-old"_s));
    // Written to the file as is, these values would add [QTM_FORM] and RD/WD lines to it.
    const QString program = u"/srv/share/p\n[QTM_FORM]\nWD=/srv/share/\n/calc"_s;
    const QString options = u"-r\r\nRD=/srv/"_s;
    h.ui.openAnswers.push_back(program);
    h.ui.answers = {platform::MessageAnswer::Yes};
    onNextDialog<dialogs::RegistrationDialog>([&](dialogs::RegistrationDialog* d) {
        d->browseButton()->click();
        d->optionsField()->setText(options);
        d->registerButton()->click();
    });
    action(h, u"menu_opt_spd")->trigger();
    EXPECT_EQ(h.state.app_exe, program);
    EXPECT_EQ(h.state.app_opt, options);
    const QString notStored =
        u"に改行が含まれているため、設定ファイルに保存できません。\n今回の実行中だけ使用します。"_s;
    // One confirmation, then one warning for the path and one for the options.
    ASSERT_EQ(h.ui.messages.size(), 3u);
    EXPECT_EQ(h.ui.messages[1].text, u"アプリケーションのパス"_s + notStored);
    EXPECT_EQ(h.ui.messages[2].text, u"起動オプション"_s + notStored);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(h.ui.messages[i].title, QString());
        EXPECT_EQ(h.ui.messages[i].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(h.ui.messages[i].buttons, platform::MessageButtons::Ok);
    }
    // The file still holds only the values stored before the registration.
    EXPECT_EQ(test::readBytes(h.store.filePath(u"Kivra.ini"_s)),
              "[APPLICATION]\r\nAPPEXE=/usr/bin/old\r\nAPPOPT=-old\r\n");
}

TEST(VersionBox, ShowsTheBuildsVersion)
{
    test::Harness h;
    onNextDialog<dialogs::VersionBox>([](dialogs::VersionBox* box) {
        // The label shows "Version " followed by the build's KIVRA_VERSION_TEXT.
        EXPECT_EQ(box->versionLabel()->text(), u"Version "_s + QStringLiteral(KIVRA_VERSION_TEXT));
        EXPECT_EQ(box->windowTitle(), u"ﾊﾞｰｼﾞｮﾝ情報"_s);
        box->accept();
    });
    action(h, u"menu_Help_Version")->trigger();
}

} // namespace

// The HTML report from the File menu: the folder is asked for (starting at the last one), the
// report of all items is written there and opened in the browser; a folder holding a file of
// the same name that Kivra did not write is left as it was and the user is told.
TEST(HtmlReport, AsksForTheFolderWritesTheReportAndOpensIt)
{
    test::Harness h;
    QAction* entry = h.window.findChild<QAction*>(u"menu_file_report"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"HTMLレポートを作成(&H)..."_s);
    // With no project, no folder is asked for.
    entry->trigger(); // no project: nothing asked
    EXPECT_TRUE(h.ui.directoryRequests.empty());

    h.window.openProjectFile(QStringLiteral(KIVRA_FIXTURES_DIR "/vb6/Orders.vbp"));
    test::TempProject out;
    h.state.save_dir = out.dir();
    // A cancelled folder choice writes nothing and stores no ReportDir; the dialog starts at
    // save_dir.
    h.ui.directoryAnswers.push_back(std::nullopt); // cancelled: nothing written, nothing stored
    entry->trigger();
    ASSERT_EQ(h.ui.directoryRequests.size(), 1u);
    EXPECT_EQ(h.ui.directoryRequests[0].directory, out.dir());
    EXPECT_EQ(test::stored(h, u"ReportDir"_s), u"<missing>"_s);

    // A folder with a non-ASCII name that does not exist yet.
    const QString dir = out.path(u"レポート"_s);
    h.ui.directoryAnswers.push_back(dir);
    entry->trigger();
    EXPECT_TRUE(h.ui.messages.empty()) << h.ui.messageTexts().join(u'\n').toStdString();
    // The report's index.html is opened, and no message was shown.
    EXPECT_EQ(h.launcher.documents, QStringList{dir + u"/index.html"_s});
    // The reading of all items, whatever the window shows: the class has its page.
    EXPECT_TRUE(QFile::exists(dir + u"/files/008-clsOrder.cls.html"_s));
    // The chosen folder is stored with a trailing '/'.
    EXPECT_EQ(h.store.storedValue(settings::SettingsStore::Setting::ReportDir), dir + u'/');

    // The next time starts there; a foreign index.html stops the report before anything is written.
    const QString foreign = out.writeBytes(u"other/index.html"_s, "<html>mine</html>");
    h.ui.directoryAnswers.push_back(out.path(u"other"_s));
    entry->trigger();
    // The next folder dialog starts at the stored ReportDir.
    EXPECT_EQ(h.ui.directoryRequests.back().directory, dir + u'/');
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_TRUE(h.ui.messages[0].text.startsWith(u"HTMLレポートを作成できませんでした。\n"_s));
    EXPECT_TRUE(h.ui.messages[0].text.contains(u"上書きしません"_s));
    EXPECT_EQ(test::readBytes(foreign), QByteArray("<html>mine</html>"));
    // The check fails before anything is written, so no files folder appears.
    EXPECT_FALSE(QFile::exists(out.path(u"other/files"_s)));
    // The failed report opens nothing: only the first report's index was launched.
    EXPECT_EQ(h.launcher.documents.size(), 1);
}
