// The project information window and the custom-control list window, opened from the main
// window: list switching and its stored number, the file box, the exports and the copy.

#include "output/projectinfoexport.h"
#include "platform/codepage.h"
#include "platform/textwriter.h"
#include "support/harness.h"
#include "widgets/sheetmodel.h"
#include "windows/customlistwindow.h"
#include "windows/exportfile.h"
#include "windows/projectinfowindow.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using windows::ProjectInfoWindow;

namespace {

// The sample project's caption, which follows the list name in every project-information title.
// The title checks below compare whole strings, so a change to the sample's title or version
// breaks all of them together.
const QString kSampleCaption = u"JUCHUKANRI[受注管理] Ver1.2.15"_s;

// A main window with a loaded project; the result windows it opens are gone with it. Every
// list model of an opened window is watched by a model tester while the test runs.
struct Opened
{
    test::Harness h;
    // One tester per watched model, owned here. Fatal mode stops the test at the first broken
    // model rule instead of only logging it.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    // The destructor body runs before the members are destroyed. The windows are deleted here
    // while the harness and its main window still exist, and deleting a window that never opened
    // is a null delete, which does nothing.
    ~Opened()
    {
        // The testers are destroyed first, so none of them is still watching a model whose window
        // is being deleted.
        testers.clear();
        delete h.window.projectInfoWindow();
        delete h.window.customListWindow();
    }
    void watch(QAbstractItemModel* model)
    {
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    ProjectInfoWindow* info()
    {
        // Records whether the window already existed before the menu command. A later call that
        // only brings the same window back then does not add a second tester to models already
        // watched.
        const bool opened = h.window.projectInfoWindow() != nullptr;
        // This is the main window's own View-menu handler. It runs the analysis, and the result
        // may be no window, which callers check with ASSERT_NE.
        h.window.menu_view_modu();
        ProjectInfoWindow* w = h.window.projectInfoWindow();
        // Only a newly opened window gets testers: one for each of the engine::kInfoLists grids.
        if (w && !opened)
            for (int i = 0; i < engine::kInfoLists; ++i)
                watch(w->grid(i)->model());
        return w;
    }
    windows::CustomListWindow* custom()
    {
        const bool opened = h.window.customListWindow() != nullptr;
        h.window.menu_view_custom();
        windows::CustomListWindow* w = h.window.customListWindow();
        // The custom-control window has a single list, so one tester covers it. The call returns
        // null when the project has no custom controls.
        if (w && !opened)
            watch(w->list()->model());
        return w;
    }
};

QAction* action(QWidget* window, const QString& name)
{
    // Returns null when no child action carries that object name.
    return window->findChild<QAction*>(name);
}

// The window shows list i and nothing else says otherwise.
void expectShowing(ProjectInfoWindow* w, int list)
{
    // The window's own idea of the shown list. The loop then checks that the menu check marks, the
    // buttons and the grids all agree with it.
    EXPECT_EQ(w->currentList(), list);
    for (int i = 0; i < engine::kInfoLists; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(action(w, u"mnu_view_sub_%1"_s.arg(i))->isChecked(), i == list);
        // The button of the shown list is disabled and every other button is enabled, so clicking
        // the current list's button does nothing.
        EXPECT_EQ(w->findChild<QPushButton*>(u"cmd01_%1"_s.arg(i))->isEnabled(), i != list);
        EXPECT_EQ(w->grid(i)->isVisible(), i == list);
    }
    // Each list has its own strip height. List 1's strip is taller than list 5's, which is what
    // leaves room for the file box's row.
    EXPECT_EQ(w->toolbarStrip()->height(), w->stripHeight(list));
    // The file box stands in the strip's second row: shown for lists 1 to 4 only.
    EXPECT_EQ(w->fileBox()->geometry().bottom() < w->toolbarStrip()->height(), list >= 1 && list <= 4);
}

QString numberedLines(const QString& pattern, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += pattern.arg(i, 2, 10, QChar(u'0')) + u'\n';
    return text;
}

// A module with n public procedures, constants, variables and one type with n members.
QString module(const QString& tag, int n)
{
    // For tag "A" and n = 2: subs PA00 and PA01, constants CA00 and CA01, variables VA00 and VA01,
    // then type TA with members M00 and M01. That is n rows in each of the procedure, constant and
    // variable lists, and n + 1 rows in the types list.
    return numberedLines(u"Public Sub P"_s + tag + u"%1()"_s, n) +
           numberedLines(u"Public Const C"_s + tag + u"%1 = 1"_s, n) +
           numberedLines(u"Public V"_s + tag + u"%1 As Long"_s, n) + u"Type T"_s + tag + u'\n' +
           numberedLines(u"    M%1 As Long"_s, n) + u"End Type\n"_s;
}

TEST(ProjectInfoWindow, OpensOnThePublicProceduresAndSwitchesListsStoringEachChoice)
{
    Opened o;
    // startUp reads settings. With none stored, ProjMode takes its default of 1, so the window
    // opens on the public procedures.
    o.h.window.startUp(test::samplesDir() + u"Sample.vbp"_s); // no settings file: ProjMode 1
    ProjectInfoWindow* w = o.info();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    expectShowing(w, 1);
    EXPECT_EQ(w->windowTitle(), u"ﾌﾟﾛｼﾞｪｸﾄ情報 共通ﾌﾟﾛｼｰｼﾞｬ一覧   "_s + kSampleCaption);
    // Lists 1 to 4 carry the file box in a second strip row, while lists 0 and 5 share the one-row
    // height.
    EXPECT_GT(w->stripHeight(1), w->stripHeight(5));
    EXPECT_EQ(w->stripHeight(0), w->stripHeight(5));

    // Ctrl+F6: the other information, the file box below the strip, 5 stored.
    EXPECT_EQ(action(w, u"mnu_view_sub_5"_s)->shortcut(), QKeySequence(u"Ctrl+F6"_s));
    // Key clicks reach the focused window only, so the shortcut would not arrive unless this
    // window is active first.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F6, Qt::ControlModifier);
    expectShowing(w, 5);
    // A list chosen by the user is written both to the settings store and to the state field.
    EXPECT_EQ(stored(o.h, u"ProjMode"_s), u"5"_s);
    EXPECT_EQ(o.h.state.proj_mode, 5);
    EXPECT_EQ(w->windowTitle(), u"ﾌﾟﾛｼﾞｪｸﾄ情報 その他   "_s + kSampleCaption);

    // Each button does what its View entry does.
    const QString titles[6] = {u"ﾌﾟﾛｼﾞｪｸﾄ情報 ﾌｧｲﾙ一覧   "_s,       u"ﾌﾟﾛｼﾞｪｸﾄ情報 共通ﾌﾟﾛｼｰｼﾞｬ一覧   "_s,
                               u"ﾌﾟﾛｼﾞｪｸﾄ情報 共通定数一覧   "_s,   u"ﾌﾟﾛｼﾞｪｸﾄ情報 共通変数一覧   "_s,
                               u"ﾌﾟﾛｼﾞｪｸﾄ情報 ﾕｰｻﾞ定義型一覧   "_s, u"ﾌﾟﾛｼﾞｪｸﾄ情報 その他   "_s};
    // The order 0, 2, 3, 4, 1 starts away from list 5 and never repeats the shown list. Each click
    // therefore goes to an enabled button and really switches, and the loop ends back on list 1.
    for (int list : {0, 2, 3, 4, 1}) {
        SCOPED_TRACE(list);
        w->findChild<QPushButton*>(u"cmd01_%1"_s.arg(list))->click();
        expectShowing(w, list);
        EXPECT_EQ(stored(o.h, u"ProjMode"_s), QString::number(list));
        EXPECT_EQ(w->windowTitle(), titles[list] + kSampleCaption);
        // The shortcut is F(list + 1): list 0 is Ctrl+F1 and list 5 is Ctrl+F6.
        EXPECT_EQ(action(w, u"mnu_view_sub_%1"_s.arg(list))->shortcut(), QKeySequence(u"Ctrl+F%1"_s.arg(list + 1)));
    }
}

// While the analysis runs (its progress window lets events run), the main window takes no
// command: Ctrl+O there would load another project over the one being read.
TEST(ProjectInfoWindow, TheMainWindowTakesNoCommandWhileTheAnalysisRuns)
{
    Opened o;
    o.h.window.startUp(test::samplesDir() + u"Sample.vbp"_s);
    // A baseline for the open-file requests. If the Ctrl+O below got through, the count would grow
    // past it.
    const size_t asked = o.h.ui.openRequests.size();
    o.h.window.show();
    o.h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o.h.window));
    int tried = 0;
    QTimer presser;
    // Interval 0 fires on every pass of the event loop. The loop runs inside info() because the
    // progress window lets events run.
    presser.setInterval(0);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        // The lambda acts once only, and only after the info window exists, that is, while info()
        // has not yet returned.
        if (tried > 0 || !o.h.window.projectInfoWindow())
            return;
        ++tried;
        EXPECT_FALSE(o.h.window.isEnabled());
        QTest::keyClick(&o.h.window, Qt::Key_O, Qt::ControlModifier);
    });
    presser.start();
    ProjectInfoWindow* w = o.info();
    // Stopped before the checks, so no press lands after the analysis has finished.
    presser.stop();
    ASSERT_NE(w, nullptr);
    // One press proves the timer ran during the analysis. Zero would mean the main window was
    // never tested while disabled.
    EXPECT_EQ(tried, 1);
    EXPECT_EQ(o.h.ui.openRequests.size(), asked);
    EXPECT_TRUE(o.h.window.isEnabled());
}

TEST(ProjectInfoWindow, AStoredListIsShownWithoutStoringAndOneOutOfRangeShowsTheProcedures)
{
    const struct
    {
        int stored, shown;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {9, 1}, {6, 1}, {-1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh main window for each case, since info() reuses a window that is already open.
        Opened o;
        o.h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
        // openProjectFile reads no settings, so the state field is set directly and the store
        // stays empty.
        o.h.state.proj_mode = std::int16_t(c.stored);
        ProjectInfoWindow* w = o.info();
        ASSERT_NE(w, nullptr);
        expectShowing(w, c.shown);
        EXPECT_TRUE(w->windowTitle().endsWith(kSampleCaption)) << w->windowTitle().toStdString();
        // Showing the stored list does not write it back. The store still has no ProjMode entry,
        // which the lookup reports as "<missing>".
        EXPECT_EQ(stored(o.h, u"ProjMode"_s), u"<missing>"_s);
    }
}

TEST(ProjectInfoWindow, AProjectWithoutFilesKeepsTheDesignCaptionUntilAListIsChosen)
{
    Opened o;
    test::TempProject project;
    // The project has a title and a name but no module lines, so it has no files at all.
    o.h.window.openProjectFile(project.writeCp932(u"P.vbp"_s, u"Title=\"空\"\nName=\"P\"\n"_s));
    ProjectInfoWindow* w = o.info();
    ASSERT_NE(w, nullptr);
    expectShowing(w, 1);
    // Without files the title has no list name and no caption, only the window's name.
    EXPECT_EQ(w->windowTitle(), u"ﾌﾟﾛｼﾞｪｸﾄ情報"_s);
    // The file list still holds one row even though the project has no files.
    EXPECT_EQ(w->grid(engine::kInfoFiles)->model()->rowCount(), 1);
    EXPECT_EQ(w->fileBox()->count(), 0);
    EXPECT_TRUE(w->isEnabled());
    // Choosing a list adds its name and trailing blanks, but there is still no caption after them.
    w->switchList(5);
    EXPECT_EQ(w->windowTitle(), u"ﾌﾟﾛｼﾞｪｸﾄ情報 その他   "_s);

    o.h.state.help_file = u"/somewhere/Kivra.html"_s;
    // Help opens whatever path help_file holds, through the launcher, as a document.
    action(w, u"menu_help_help"_s)->trigger();
    EXPECT_EQ(o.h.launcher.documents, QStringList{u"/somewhere/Kivra.html"_s});
}

TEST(ProjectInfoWindow, ListsFilledByTheLoadPassTheModelTesterAndIntegerCellsAreRightAligned)
{
    test::Harness h;
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    // The window is built directly from the services and the model instead of through the menu, so
    // the testers attach before load() inserts any rows.
    auto w = std::make_unique<ProjectInfoWindow>(output::Services{h.state, h.store, h.ui, h.launcher}, h.window.model(),
                                                 &h.window);
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (int i = 0; i < engine::kInfoLists; ++i)
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            w->grid(i)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    w->load();
    // The sample project has rows in every list.
    for (int i = 0; i < engine::kInfoLists; ++i) {
        EXPECT_GT(w->grid(i)->model()->rowCount(), 0) << i;
        EXPECT_EQ(w->grid(i)->model()->columnCount(), engine::ProjectInfo::headers(i).size()) << i;
        EXPECT_EQ(w->grid(i)->model()->headerData(0, Qt::Horizontal).toString(), engine::ProjectInfo::headers(i)[0]);
    }
    // The "other information" list always has 16 rows for the sample.
    EXPECT_EQ(w->grid(engine::kInfoOther)->model()->rowCount(), 16);
    EXPECT_EQ(w->fileBox()->count(), 5);
    EXPECT_EQ(w->fileBox()->itemText(0), u"frmAbout.frm"_s); // as in the path, not upper-cased

    const QAbstractItemModel* files = w->grid(engine::kInfoFiles)->model();
    for (int c = 0; c < 6; ++c) {
        const auto align = files->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // In the file list, columns 0 to 2 are left-aligned and columns 3 to 5 are right-aligned.
        EXPECT_EQ(bool(align & Qt::AlignRight), c >= 3) << c;
    }
    EXPECT_FALSE(
        w->grid(engine::kInfoConstants)->model()->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
        Qt::AlignRight);
    // The path column is exported but hidden in lists 1 to 4; the file list shows it.
    EXPECT_FALSE(w->grid(engine::kInfoFiles)->isColumnHidden(0));
    for (int i = engine::kInfoProcedures; i <= engine::kInfoTypes; ++i)
        EXPECT_TRUE(w->grid(i)->isColumnHidden(0)) << i;
    EXPECT_TRUE(w->isEnabled());
}

TEST(ProjectInfoWindow, TheFileBoxScrollsEveryListHoldingRowsOfTheChosenFile)
{
    Opened o;
    test::TempProject project;
    // A and Z have 40 rows each, which keeps B's and C's rows away from both ends. A list can only
    // scroll a row to its top when rows enough follow it.
    project.writeCp932(u"A.bas"_s, module(u"A"_s, 40));
    project.writeCp932(u"B.bas"_s, module(u"B"_s, 3));
    project.writeCp932(u"C.bas"_s, u"Public Sub PC()\n"_s);
    project.writeCp932(u"Z.bas"_s, module(u"Z"_s, 40));
    const QString vbp = project.writeCp932(
        u"P.vbp"_s, u"Module=A; A.bas\nModule=B; B.bas\nModule=C; C.bas\nModule=Z; Z.bas\nName=\"P\"\nTitle=\"T\"\n"_s);
    o.h.window.openProjectFile(vbp);
    ProjectInfoWindow* w = o.info();
    ASSERT_NE(w, nullptr);
    // The box lists the files in the order the project file names them.
    ASSERT_EQ(w->fileBox()->count(), 4);
    ASSERT_EQ(w->fileBox()->itemText(1), u"B.bas"_s);

    // The top visible row of each list once it is shown.
    auto topRows = [w] {
        std::vector<int> rows;
        for (int list = engine::kInfoProcedures; list <= engine::kInfoTypes; ++list) {
            w->switchList(list);
            QApplication::processEvents();
            rows.push_back(w->grid(list)->rowAt(0));
        }
        return rows;
    };
    ASSERT_EQ(topRows(), (std::vector<int>{0, 0, 0, 0}));

    // An entry that differs from the cells only in case and blanks still finds them. Rows of
    // B: after 40 rows of A in each list, after A's type row and its 40 members in the types.
    w->switchList(engine::kInfoProcedures);
    // The entry differs from the file's cells in case and blanks only.
    w->fileBox()->setItemText(1, u" b.BAS "_s);
    // Emitted directly, as if the user had picked entry 1 in the box.
    emit w->fileBox()->activated(1);
    // B's first row comes after A's 40 rows in the procedures, constants and variables. In the
    // types it comes after A's type row and its 40 members, at 41.
    EXPECT_EQ(topRows(), (std::vector<int>{40, 40, 40, 41}));

    // C has a procedure only: the other lists stay where they were.
    w->switchList(engine::kInfoConstants);
    emit w->fileBox()->activated(2);
    // C's procedure follows A's 40 and B's 3, at 43. The other lists have no row of C and keep
    // their earlier positions.
    EXPECT_EQ(topRows(), (std::vector<int>{43, 40, 40, 41}));
}

TEST(ProjectInfoWindow, ExportProposesTheTitleAndWritesAllListsOnlyWhenAPathIsChosen)
{
    Opened o;
    test::TempProject out;
    o.h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    // The stored list 3 makes the window open on the variables, which is checked again after the
    // export.
    o.h.state.proj_mode = 3;
    ProjectInfoWindow* w = o.info();
    ASSERT_NE(w, nullptr);
    o.h.state.save_dir = out.dir();

    // Cancelled: nothing written, no message.
    action(w, u"mnu_file_save"_s)->trigger();
    ASSERT_EQ(o.h.ui.saveRequests.size(), 1u);
    // The proposed name is save_dir, then the title, then "_pj.txt".
    EXPECT_EQ(o.h.ui.saveRequests[0].fileName, out.dir() + u"受注管理_pj.txt"_s);
    EXPECT_TRUE(QDir(out.dir()).isEmpty());
    EXPECT_TRUE(o.h.ui.messages.empty());

    const QString target = out.path(u"info.txt"_s);
    o.h.ui.saveAnswers.push_back(target);
    action(w, u"mnu_file_save"_s)->trigger();
    output::TabTextSink expected(output::kProjectInfoLeading);
    // The expected bytes come from the same writer with the same leading-cell rule. This checks
    // that the window exports its own data unchanged, in every list.
    output::writeProjectInfo(expected, w->info());
    const QByteArray written = test::readBytes(target);
    EXPECT_EQ(written, expected.bytes());
    EXPECT_TRUE(written.startsWith(test::cp932Crlf(u"項目\t内容\nタイトル\t受注管理\n"_s)));
    EXPECT_TRUE(written.contains(test::cp932Crlf(u"\n共通プロシージャ\nパス\tファイル名\t種別\tプロシージャ名\n"_s)));
    EXPECT_TRUE(o.h.ui.messages.empty());
    // The window is as before: same list, same rows.
    expectShowing(w, 3);
    EXPECT_EQ(w->grid(engine::kInfoOther)->model()->rowCount(), 16);

    // A file that cannot be written: a Japanese message naming it; the window usable again.
    const QString missing = out.path(u"no/such/info.txt"_s);
    o.h.ui.saveAnswers.push_back(missing);
    action(w, u"mnu_file_save"_s)->trigger();
    ASSERT_EQ(o.h.ui.messages.size(), 1u);
    EXPECT_TRUE(o.h.ui.messages[0].text.contains(missing)) << o.h.ui.messages[0].text.toStdString();
    EXPECT_TRUE(o.h.ui.messages[0].text.contains(u"ません"_s)) << o.h.ui.messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(w->isEnabled());
    // No busy cursor is left behind after the failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ProjectInfoWindow, DefaultNameFollowsTheTitleRule)
{
    const struct
    {
        QString vbp, name;
    } cases[] = {
        {u"Name=\"PROJECT1\"\nTitle=\"MY APP\"\n"_s, u"MY APP_pj.txt"_s},
        {u"Name=\"PROJECT1\"\nTitle=\"X\"\n"_s, u"PrijInfo.txt"_s},
        {u"Name=\"PROJECT1\"\n"_s, u"Unknown_pj.txt"_s}, // no title line: the root shows "Unknown"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Opened o;
        test::TempProject project;
        project.writeCp932(u"M.bas"_s, u"Public Sub Main()\n"_s);
        o.h.window.openProjectFile(project.writeCp932(u"P.vbp"_s, u"Module=M; M.bas\n"_s + c.vbp));
        ProjectInfoWindow* w = o.info();
        ASSERT_NE(w, nullptr);
        o.h.state.save_dir = project.dir();
        // Calls the slot directly instead of through the menu action.
        w->mnu_file_save();
        ASSERT_EQ(o.h.ui.saveRequests.size(), 1u);
        EXPECT_EQ(o.h.ui.saveRequests[0].fileName, project.dir() + c.name);
    }
}

TEST(ProjectInfoWindow, SaveThenOpenAsksForARegistrationOrStartsTheProgram)
{
    Opened o;
    test::TempProject out;
    o.h.window.startUp(test::samplesDir() + u"Sample.vbp"_s); // nothing registered in the settings
    ProjectInfoWindow* w = o.info();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(action(w, u"mnu_file_excel"_s)->text(), u"ﾃｷｽﾄﾌｧｲﾙに保存した後、開く(&E)"_s);

    action(w, u"mnu_file_excel"_s)->trigger(); // cancelled: nothing at all
    EXPECT_TRUE(o.h.ui.messages.empty());
    EXPECT_TRUE(o.h.launcher.starts.empty());

    o.h.ui.saveAnswers.push_back(out.path(u"a.txt"_s));
    action(w, u"mnu_file_excel"_s)->trigger();
    // The file is saved first. With no program registered, the user then gets a question with only
    // an OK button, and nothing is started.
    ASSERT_EQ(o.h.ui.messages.size(), 1u);
    EXPECT_EQ(o.h.ui.messages[0].text, u"アプリケーションの登録を行ってください"_s);
    EXPECT_EQ(o.h.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(o.h.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(QFile::exists(out.path(u"a.txt"_s)));
    EXPECT_TRUE(o.h.launcher.starts.empty());

    o.h.state.app_exe = u"/opt/My Sheet/sheet"_s;
    o.h.state.app_opt = u"--view -n"_s;
    o.h.ui.saveAnswers.push_back(out.path(u"b.txt"_s));
    action(w, u"mnu_file_excel"_s)->trigger();
    EXPECT_EQ(o.h.ui.messages.size(), 1u);
    ASSERT_EQ(o.h.launcher.starts.size(), 1u);
    EXPECT_EQ(o.h.launcher.starts[0].program, u"/opt/My Sheet/sheet"_s);
    // The options are split at blanks into separate arguments, and the saved file's path is passed
    // last. A program path containing a blank stays whole.
    EXPECT_EQ(o.h.launcher.starts[0].arguments, (QStringList{u"--view"_s, u"-n"_s, out.path(u"b.txt"_s)}));
    EXPECT_EQ(test::readBytes(out.path(u"b.txt"_s)), test::readBytes(out.path(u"a.txt"_s)));

    // A file that cannot be written opens nothing.
    o.h.ui.saveAnswers.push_back(out.path(u"no/c.txt"_s));
    action(w, u"mnu_file_excel"_s)->trigger();
    EXPECT_EQ(o.h.launcher.starts.size(), 1u);
    EXPECT_EQ(o.h.ui.messages.size(), 2u);
}

TEST(CustomListWindow, ListsSavesAndCopiesTheCustomControlsOfTheSample)
{
    Opened o;
    test::TempProject out;
    o.h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    windows::CustomListWindow* w = o.custom();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"ｶｽﾀﾑｺﾝﾄﾛｰﾙ一覧"_s);
    // Each expected line is the file, a tab, then the identifier. The identifier as shown starts
    // after the opening brace that it has in the project file.
    const QString lines[] = {u"COMCTL32.OCX\t6B7E6392-850A-101B-AFC0-4210102A8DA7}#1.0#0"_s,
                             u"COMDLG32.OCX\tF9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.1#0"_s};
    // Two aligned columns: the file, then the class identifier, each shown whole.
    ASSERT_EQ(w->list()->topLevelItemCount(), 2);
    EXPECT_EQ(w->list()->headerItem()->text(0), u"ファイル名"_s);
    EXPECT_EQ(w->list()->headerItem()->text(1), u"クラス識別子"_s);
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem* item = w->list()->topLevelItem(i);
        EXPECT_EQ(item->text(0) + u'\t' + item->text(1), lines[i]);
        // Column 1 is at least as wide as each identifier's text, so no identifier is cut off.
        EXPECT_GE(w->list()->columnWidth(1), w->list()->fontMetrics().horizontalAdvance(item->text(1)));
    }
    EXPECT_GE(w->list()->viewport()->width(), w->list()->columnWidth(0) + w->list()->columnWidth(1));

    o.h.state.save_dir = out.dir();
    action(w, u"mnu_File_save"_s)->trigger(); // cancelled
    ASSERT_EQ(o.h.ui.saveRequests.size(), 1u);
    // The proposed name is the title followed by "_cc.txt".
    EXPECT_EQ(o.h.ui.saveRequests[0].fileName, out.dir() + u"受注管理_cc.txt"_s);
    EXPECT_TRUE(QDir(out.dir()).isEmpty());

    o.h.ui.saveAnswers.push_back(out.path(u"cc.txt"_s));
    action(w, u"mnu_File_save"_s)->trigger();
    // The first line is the title joined to the list heading. The file is written in code page 932
    // with CRLF line ends.
    EXPECT_EQ(test::readBytes(out.path(u"cc.txt"_s)),
              test::cp932Crlf(u"受注管理のカスタムコントロール一覧\n"_s + lines[0] + u'\n' + lines[1] + u'\n'));

    const QString missing = out.path(u"no/cc.txt"_s);
    o.h.ui.saveAnswers.push_back(missing);
    action(w, u"mnu_File_save"_s)->trigger();
    ASSERT_EQ(o.h.ui.messages.size(), 1u);
    EXPECT_TRUE(o.h.ui.messages[0].text.contains(missing)) << o.h.ui.messages[0].text.toStdString();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CustomListWindow, AOneCharacterTitleGivesTheFallbackNameAndThreeControlsCopyAsThreeLines)
{
    Opened o;
    test::TempProject project;
    const QString vbp =
        project.writeCp932(u"P.vbp"_s, u"Name=\"P\"\n"
                                       "Title=\"A\"\n"
                                       "Object={AAAAAAAA-0000-0000-0000-000000000001}#1.0#0; ONE.OCX\n"
                                       "Object={AAAAAAAA-0000-0000-0000-000000000002}#2.0#0; TWO.OCX\n"
                                       "Object={AAAAAAAA-0000-0000-0000-000000000003}#1.1#0; THREE.OCX\n"_s);
    o.h.window.openProjectFile(vbp);
    windows::CustomListWindow* w = o.custom();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->list()->topLevelItemCount(), 3);

    o.h.state.save_dir = project.dir();
    o.h.ui.saveAnswers.push_back(project.path(u"out.txt"_s));
    w->mnu_File_save();
    ASSERT_EQ(o.h.ui.saveRequests.size(), 1u);
    // A one-character title gives the fixed name "CstmList.txt".
    EXPECT_EQ(o.h.ui.saveRequests[0].fileName, project.dir() + u"CstmList.txt"_s);
    const QString entries = u"ONE.OCX\tAAAAAAAA-0000-0000-0000-000000000001}#1.0#0\r\n"
                            "TWO.OCX\tAAAAAAAA-0000-0000-0000-000000000002}#2.0#0\r\n"
                            "THREE.OCX\tAAAAAAAA-0000-0000-0000-000000000003}#1.1#0\r\n"_s;
    // The heading line starts with no title, since a one-character title is left out.
    EXPECT_EQ(test::readBytes(project.path(u"out.txt"_s)),
              platform::CodePage::encode(u"のカスタムコントロール一覧\r\n"_s + entries));

    // A known value is placed on the clipboard first, so a copy that wrote nothing would show up
    // as a failure.
    QApplication::clipboard()->setText(u"before"_s);
    action(w, u"mnu_edit_Copy"_s)->trigger();
    // The copy holds only the entry lines with CRLF endings, without the heading.
    EXPECT_EQ(QApplication::clipboard()->text(), entries);
}

TEST(CustomListWindow, NotOpenedForAProjectWithoutCustomControls)
{
    Opened o;
    test::TempProject project;
    project.writeCp932(u"M.bas"_s, u"Public Sub Main()\n"_s);
    o.h.window.openProjectFile(project.writeCp932(u"P.vbp"_s, u"Module=M; M.bas\nTitle=\"T\"\n"_s));
    // The command opens no window when the project has no custom controls.
    EXPECT_EQ(o.custom(), nullptr);
    EXPECT_NE(o.info(), nullptr); // the project itself is loaded
}

} // namespace

// Every window's export says in its status bar that characters the code page lacks became "?",
// but only when the file was written.
TEST(ExportTextFile, SaysLostCharactersOnlyAfterAWrite)
{
    test::Harness h;
    test::TempProject out;
    QMainWindow window;
    // The euro sign cannot be written in code page 932.
    const auto writeEuro = [](output::TabTextSink& sink) { sink.text(u"Preis 5 €"_s); }; // not in 932
    const auto leading = output::TabTextSink::LeadingEmptyCells::Kept;

    h.ui.saveAnswers.push_back(out.path(u"list.txt"_s));
    // The return value is true when the file was written.
    EXPECT_TRUE(windows::exportTextFile(&window, h.ui, h.state, u"list.txt"_s, leading, writeEuro));
    EXPECT_TRUE(window.statusBar()->currentMessage().contains(u"\"?\""_s))
        << window.statusBar()->currentMessage().toStdString();

    // A folder stands where the file would go: the write fails and is told, nothing is said of "?".
    window.statusBar()->clearMessage();
    // A folder is created at the file's path, so opening that path for writing fails.
    ASSERT_TRUE(QDir().mkpath(out.path(u"taken.txt"_s)));
    h.ui.saveAnswers.push_back(out.path(u"taken.txt"_s));
    EXPECT_FALSE(windows::exportTextFile(&window, h.ui, h.state, u"taken.txt"_s, leading, writeEuro));
    // The failure is reported as a message, while the status bar stays silent about "?".
    EXPECT_FALSE(h.ui.messages.empty());
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty()) << window.statusBar()->currentMessage().toStdString();
}
