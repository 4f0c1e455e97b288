// The main window end to end: start-up, the open-project command, the views it fills.

#include "dialogs/progressdialog.h"
#include "engine/projectreader.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "settings/settingsstore.h"
#include "support/filesnapshot.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "support/recordinglauncher.h"
#include "support/scriptedinteraction.h"
#include "widgets/sheetmodel.h"
#include "widgets/treemodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// The progress window while the load is at a form, or nothing.
dialogs::ProgressDialog* progressAtAForm()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<dialogs::ProgressDialog*>(w);
        if (progress && progress->isVisible() && progress->fileLabel()->text().endsWith(u".frm"_s))
            return progress;
    }
    return nullptr;
}

// The progress window shows each form as it is taken, at no pace of its own: for the tests that
// follow a load form by form.
struct EveryFileShown
{
    std::chrono::milliseconds before = dialogs::ProgressDialog::paceOfNewWindows();
    EveryFileShown() { dialogs::ProgressDialog::setPaceOfNewWindows(std::chrono::milliseconds(0)); }
    ~EveryFileShown() { dialogs::ProgressDialog::setPaceOfNewWindows(before); }
};

TEST(MainWindow, StartUpLoadsTheChosenProjectIntoTreeGridAndFileBox)
{
    test::Harness h;
    QAbstractItemModelTester treeTester(h.window.tree()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester gridTester(h.window.grid()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    h.ui.openAnswers.push_back(test::samplesDir() + u"Sample.vbp"_s);
    h.window.startUp();

    ASSERT_EQ(h.ui.openRequests.size(), 1u);
    EXPECT_EQ(h.ui.openRequests[0].filter, u"ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙ(*.vbp)|*.vbp"_s);
    EXPECT_EQ(h.window.windowTitle(), u"Orbane [JUCHUKANRI  Ver1.2.15]"_s);
    EXPECT_EQ(h.state.read_dir, test::samplesDir());
    EXPECT_TRUE(h.window.isEnabled());

    const QString tree = h.treeDump();
    EXPECT_TRUE(tree.startsWith(u"JUCHUKANRI[受注管理]\n  FRMABOUT[バージョン情報]\n    cmdOK[OK]\n"_s))
        << tree.toStdString();
    EXPECT_TRUE(tree.contains(u"    cmdAction(01)[取消(&C)]\n"_s)) << tree.toStdString();
    EXPECT_TRUE(tree.contains(u"      mnuFileOpen[環境設定を開く(&O)...]\n"_s)) << tree.toStdString();
    EXPECT_TRUE(tree.endsWith(u"  MODCOMMON[MODCOMMON]\n  MODDATA[MODDATA]\n"_s)) << tree.toStdString();

    // Six columns with their headers, the directory column hidden; sorted by file, parent, name.
    const auto* grid = h.window.grid()->model();
    ASSERT_EQ(grid->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers.append(grid->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers.join(u','), u"ファイル名,親,コントロール名,キャプション,種類,Path"_s);
    EXPECT_TRUE(h.window.grid()->isColumnHidden(5));
    EXPECT_EQ(h.gridRow(0), u"FRMABOUT.FRM|/|FRMABOUT|バージョン情報|ﾌｫｰﾑﾓｼﾞｭｰﾙ|"_s + test::samplesDir().toUpper());
    EXPECT_EQ(h.gridRow(1), u"FRMABOUT.FRM|/FRMABOUT.FRM|CMDOK|OK|ｺﾏﾝﾄﾞﾎﾞﾀﾝ|"_s + test::samplesDir().toUpper());

    // Modules first, then the forms in the order they were read.
    QStringList files;
    for (int i = 0; i < h.window.fileBox()->count(); ++i)
        files.append(h.window.fileBox()->itemText(i));
    EXPECT_EQ(files.join(u','), u"MODCOMMON.BAS,MODDATA.BAS,FRMABOUT.FRM,FRMMAIN.FRM,FRMSETTING.FRM"_s);

    // The chosen directory is remembered.
    QString rd;
    h.store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, QString(), rd);
    EXPECT_EQ(rd, test::samplesDir());
}

// What the window shows of a project, node by node and cell by cell, against what a reading of
// the whole project into the model gives: the window reads the grid's rows as bytes and a
// form's controls for the tree only when the form is opened, and must show the same.
QStringList shownTree(const QAbstractItemModel* model)
{
    QStringList lines;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        EXPECT_EQ(model->hasChildren(parent), model->rowCount(parent) > 0);
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            lines.append(
                u"%1 %2 %3"_s.arg(depth).arg(i.data(widgets::TreeModel::KeyRole).toString(), i.data().toString()));
            walk(i, depth + 1);
        }
    };
    walk({}, 0);
    return lines;
}

TEST(MainWindow, ShowsTheTreeAndGridOfAReadingOfTheWholeProject)
{
    test::TempProject odd;
    // A UTF-8 form with characters code page 932 has no code for, and a code page 932 form with
    // bytes that are no character: their cells keep their texts in the grid.
    odd.writeBytes(u"Odd.frm"_s,
                   "\xEF\xBB\xBF"
                   "Begin VB.Form frmOdd\r\n   Caption = \"Caf\xC3\xA9 \xE2\x98\x83 \xF0\x9D\x84\x9E\"\r\n"
                   "   Begin VB.Frame fra\xC3\xA9\r\n      Caption = \"na\xC3\xAFve\"\r\n"
                   "      Begin VB.Label lbl\xC3\xA9\r\n         Index = 3\r\n      End\r\n"
                   "   End\r\nEnd\r\n");
    odd.writeBytes(u"Broken.frm"_s, "Begin VB.Form frmBroken\r\n   Begin VB.Label lblX\r\n"
                                    "      Caption = \"\x81\x20\xFD\x82\xA0\"\r\n   End\r\n"
                                    "   Begin VB.Label lblX\r\n      Caption = \"twice\"\r\n   End\r\nEnd\r\n");
    odd.writeCp932(u"Empty.frm"_s, u"VERSION 5.00\r\nBegin VB.Form frmEmpty\r\n   Caption = \"空\"\r\nEnd\r\n"_s);
    odd.writeCp932(u"Odd.vbp"_s, u"Form=Odd.frm\r\nForm=Broken.frm\r\nForm=Empty.frm\r\nForm=Missing.frm\r\n"_s);
    // A form named twice: the forms are read into one tree in turn, not apart.
    odd.writeCp932(u"Twice.vbp"_s, u"Form=Broken.frm\r\nForm=Broken.frm\r\nForm=Odd.frm\r\n"_s);
    const QString fixtures = QStringLiteral(KIVRA_FIXTURES_DIR);
    const QString projects[] = {test::samplesDir() + u"Sample.vbp"_s,
                                fixtures + u"/arrays/Arrays.vbp"_s,
                                fixtures + u"/hostile/Hostile.vbp"_s,
                                fixtures + u"/vb6/Orders.vbp"_s,
                                odd.path(u"Odd.vbp"_s),
                                odd.path(u"Twice.vbp"_s)};
    for (const bool allItems : {false, true}) {
        for (const QString& vbp : projects) {
            SCOPED_TRACE((vbp + (allItems ? u" all items"_s : QString())).toStdString());
            settings::RunState state;
            state.read_dir = platform::directoryOf(QFileInfo(vbp).absoluteFilePath());
            engine::ProjectModel whole;
            engine::ProjectReader reader(state);
            reader.setAllItems(allItems);
            reader.load(QFileInfo(vbp).absoluteFilePath(), whole);
            QStringList expectedTree;
            whole.tree.walk([&](int node, int depth) {
                const auto& n = whole.tree.node(node);
                expectedTree.append(u"%1 %2 %3"_s.arg(depth).arg(n.key, n.text));
            });

            test::Harness h;
            h.window.setAllItems(allItems);
            h.window.openProjectFile(vbp);
            const QAbstractItemModel* tree = h.window.tree()->model();
            // Whether a file has controls is told before they are read; then the forms are opened
            // last first: a form's controls are hung below it in any order.
            const QModelIndex root = tree->index(0, 0);
            const std::vector<int>& files = engine::ProjectModel::sourceFiles(whole.tree);
            ASSERT_EQ(size_t(tree->rowCount(root)), files.size());
            for (size_t r = 0; r < files.size(); ++r) {
                const QModelIndex file = tree->index(int(r), 0, root);
                EXPECT_EQ(file.data().toString(), whole.tree.node(files[r]).text);
                EXPECT_EQ(tree->hasChildren(file), !whole.tree.node(files[r]).children.empty());
            }
            for (int r = tree->rowCount(root) - 1; r >= 0; --r)
                tree->rowCount(tree->index(r, 0, root));
            EXPECT_EQ(shownTree(tree), expectedTree);

            const QAbstractItemModel* grid = h.window.grid()->model();
            ASSERT_EQ(grid->rowCount(), whole.grid.rowCount());
            for (int r = 0; r < whole.grid.rowCount(); ++r)
                for (int c = 0; c < engine::kControlColumns; ++c)
                    ASSERT_EQ(grid->index(r, c).data().toString(), whole.grid.cell(r, c)) << r << ' ' << c;
            EXPECT_EQ(h.window.model().fileBox, whole.fileBox);
        }
    }
}

// Folder names may hold line breaks. The project folder is remembered as "RD"; written as it is,
// its name would add lines to the settings file: a section, a registered program, a save directory.
TEST(MainWindow, AProjectInAFolderWithLineBreaksLoadsAndTheSettingsFileKeepsItsLines)
{
    test::TempProject share;
    const QString folder = share.path(u"p\n[APPLICATION]\nAPPEXE=/srv/share/x.sh\n"_s);
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), folder));

    test::Harness h;
    {
        // An earlier run left a good directory; this start writes back what it reads.
        settings::RunState earlier;
        ASSERT_TRUE(h.store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/good/"_s));
        h.store.readStartup(earlier);
    }
    const QString ini = h.store.filePath(u"Kivra.ini"_s);
    const QByteArray before = test::readBytes(ini);
    ASSERT_TRUE(before.contains("RD=/good/\r\n")) << before.toStdString();

    h.ui.openAnswers.push_back(folder + u"/Sample.vbp"_s);
    h.window.startUp();
    EXPECT_EQ(h.state.read_dir, folder + u'/');
    // The same project as where it came from.
    test::Harness original;
    original.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_TRUE(h.treeDump().startsWith(u"JUCHUKANRI[受注管理]\n  FRMABOUT[バージョン情報]\n"_s));
    EXPECT_EQ(h.treeDump(), original.treeDump());
    EXPECT_EQ(h.window.grid()->model()->rowCount(), original.window.grid()->model()->rowCount());
    EXPECT_TRUE(h.ui.messages.empty()) << h.ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(test::readBytes(ini), before);

    // The next start falls back to the last directory that could be stored.
    settings::RunState next;
    h.store.readStartup(next);
    EXPECT_EQ(next.read_dir, u"/good/"_s);
    EXPECT_EQ(next.app_exe, QString());
    EXPECT_EQ(test::readBytes(ini), before);
}

// Closing the window while the start-up load runs ends the program there and then: the load
// stops at its next look, and the event loop ends instead of running on without a window.
TEST(MainWindow, ClosingTheWindowDuringTheStartUpLoadEndsTheProgram)
{
    EveryFileShown everyFile;
    test::Harness h;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (progressAtAForm()) {
            h.window.close();
            closer.stop();
        }
    });
    closer.start();
    QTimer hang; // only a guard: a loop that went on would never return
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(30000);
    EXPECT_EQ(h.window.run(test::samplesDir() + u"Sample.vbp"_s), 0);
    EXPECT_FALSE(closer.isActive());
    EXPECT_TRUE(h.state.cancel_flg);
    EXPECT_EQ(h.window.tree()->model()->rowCount(), 0); // the load stopped at the first form
    EXPECT_FALSE(h.window.isVisible());
}

TEST(MainWindow, CancelledOpenDialogLeavesTheDesignCaptionAndAnEmptyModel)
{
    test::Harness h;
    h.window.startUp(); // no scripted answer: the dialog is cancelled
    EXPECT_EQ(h.window.windowTitle(), u"Tesvik"_s);
    EXPECT_EQ(h.window.tree()->model()->rowCount(), 0);
    EXPECT_EQ(h.window.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(h.ui.messages.empty());
}

TEST(MainWindow, CancelInTheProgressWindowEmptiesTheTreeAndKeepsTheRowsGathered)
{
    EveryFileShown everyFile;
    // The forms read apart, and read in turn into one tree (a form named twice).
    test::TempProject twice;
    const QString copy = twice.path(u"p"_s);
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), copy));
    {
        QFile vbp(copy + u"/Sample.vbp"_s);
        ASSERT_TRUE(vbp.open(QIODevice::Append));
        vbp.write("Form=frmAbout.frm\r\n");
    }
    for (const QString& project : {test::samplesDir() + u"Sample.vbp"_s, copy + u"/Sample.vbp"_s}) {
        SCOPED_TRACE(project.toStdString());
        test::Harness h;
        h.window.show();
        // The click arrives while the progress window lets events run for the first form.
        QTimer clicker;
        clicker.setInterval(0);
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (dialogs::ProgressDialog* progress = progressAtAForm()) {
                EXPECT_TRUE(progress->cancelButton()->isEnabled());
                progress->cancelButton()->click();
                clicker.stop();
            }
        });
        clicker.start();
        h.window.openProjectFile(project);
        EXPECT_TRUE(h.state.cancel_flg);
        EXPECT_EQ(h.window.tree()->model()->rowCount(), 0);
        // The flag is looked at before each form: the two module rows and the first form (three
        // controls, then its own row) were gathered, as they were read. The caption is the new
        // project's.
        ASSERT_EQ(h.window.grid()->model()->rowCount(), 6);
        EXPECT_EQ(h.gridRow(0).section(u'|', 0, 2), u"MODCOMMON.BAS|/|MODCOMMON"_s);
        EXPECT_EQ(h.gridRow(2).section(u'|', 0, 2), u"FRMABOUT.FRM|/FRMABOUT.FRM|CMDOK"_s);
        EXPECT_EQ(h.gridRow(4).section(u'|', 0, 2), u"FRMABOUT.FRM|/FRMABOUT.FRM|LBLVERSION"_s);
        EXPECT_EQ(h.gridRow(5).section(u'|', 0, 2), u"FRMABOUT.FRM|/|FRMABOUT"_s);
        EXPECT_EQ(h.window.fileBox()->count(), 3);
        EXPECT_EQ(h.window.windowTitle(), u"Orbane [JUCHUKANRI  Ver1.2.15]"_s);
        EXPECT_TRUE(h.window.isEnabled());
        EXPECT_EQ(h.window.noticeLabel()->text(), u"読み込みを中止しました"_s);
    }
}

// What went wrong in a load is told in the status bar, where it stops nothing: files that could
// not be read (listed on a click), a file that is no project file at all.
TEST(MainWindow, NoticesAfterALoadStandInTheStatusBar)
{
    test::TempProject p;
    p.writeCp932(u"Here.frm"_s, u"Begin VB.Form frmHere\nEnd\n"_s);
    const QString vbp = p.writeCp932(
        u"P.vbp"_s, u"Form=Gone.frm\nForm=Here.frm\nModule=modGone; Gone.bas\nModule=modHere; Here.frm\n"_s);
    test::Harness h;
    h.window.openProjectFile(vbp);
    EXPECT_TRUE(h.ui.messages.empty());
    const QLabel* notice = h.window.noticeLabel();
    EXPECT_TRUE(notice->text().contains(u"読み込めなかったファイルが 2 個あります（クリックで一覧）"_s))
        << notice->text().toStdString();
    emit h.window.noticeLabel()->linkActivated(u"unreadable"_s);
    ASSERT_EQ(h.ui.messages.size(), 1u);
    EXPECT_EQ(h.ui.messages[0].text, u"次のファイルを読み込めませんでした。\n"_s + p.path(u"Gone.frm"_s) +
                                         u": ファイルまたはフォルダが見つかりません\n"_s + p.path(u"Gone.bas"_s) +
                                         u": ファイルまたはフォルダが見つかりません"_s);
    EXPECT_EQ(h.ui.messages[0].icon, platform::MessageIcon::Information);

    const QString binary = p.writeBytes(u"Zip.vbp"_s, QByteArray("PK\x03\x04\x00\x00\xff\xfe", 8));
    h.window.openProjectFile(binary);
    EXPECT_EQ(notice->text(),
              u"プロジェクトファイルに読み取れる行がありません（VB のプロジェクトファイルではないかもしれません）"_s);

    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_EQ(notice->text(), QString());
    EXPECT_EQ(h.ui.messages.size(), 1u);
}

// VB5/6 items: hidden by default with a notice that says how many and how to show them; the
// Options entry switches the reading of all items, stores it and loads the project again without
// asking for it; the notice's link does the same; the next start reads the setting.
TEST(MainWindow, TheReadingOfAllItemsIsSwitchedStoredAndReloadsTheProject)
{
    const QString vbp = QStringLiteral(KIVRA_FIXTURES_DIR "/vb6/Orders.vbp");
    const QString filesShownByDefault = u"ORDERS[受注管理]\n"
                                        u"  FRMMAIN[受注入力]\n    cmdOK[登録]\n    Gauge1[]\n"
                                        u"  MODMAIN[MODMAIN]\n"_s;
    const QString hiddenNotice = u"ファイル 6 個が表示されていません（ｵﾌﾟｼｮﾝの「VB5/6の項目も表示」で表示します。"
                                 u"クリックでも切り替わります）"_s;
    test::Harness h;
    QMenu* options = h.window.findChild<QMenu*>(u"menu_opt"_s);
    ASSERT_NE(options, nullptr);
    const QList<QAction*> entries = options->actions();
    ASSERT_EQ(entries.size(), 4); // then the code page menu and the language menu
    EXPECT_EQ(entries[0]->objectName(), u"menu_opt_spd"_s);
    QAction* allItems = entries[1];
    EXPECT_EQ(allItems->text(), u"VB5/6の項目も表示(&V)"_s);
    EXPECT_TRUE(allItems->isCheckable());

    // Switched before any project is loaded: stored, nothing loaded, nothing asked.
    allItems->trigger();
    EXPECT_EQ(test::stored(h, u"AllItems"_s), u"1"_s);
    EXPECT_TRUE(h.ui.openRequests.empty());
    allItems->trigger();
    EXPECT_EQ(test::stored(h, u"AllItems"_s), u"0"_s);
    EXPECT_FALSE(h.state.all_items);

    h.window.openProjectFile(vbp);
    EXPECT_EQ(h.treeDump(), filesShownByDefault);
    EXPECT_EQ(h.window.noticeLabel()->text(), u"<a href=\"allitems\">"_s + hiddenNotice + u"</a>"_s);

    allItems->trigger();
    EXPECT_TRUE(allItems->isChecked());
    EXPECT_EQ(test::stored(h, u"AllItems"_s), u"1"_s);
    const QString all = h.treeDump();
    EXPECT_TRUE(all.contains(u"  CTLGAUGE[]\n    lblValue[値]\n    picBar[]\n"_s)) << all.toStdString();
    EXPECT_TRUE(all.endsWith(u"  MODMAIN[MODMAIN]\n  CLSAUDIT[CLSAUDIT]\n  CLSORDER[CLSORDER]\n"_s))
        << all.toStdString();
    EXPECT_EQ(h.window.fileBox()->count(), 8);
    EXPECT_EQ(h.window.noticeLabel()->text(), QString());
    EXPECT_TRUE(h.ui.openRequests.empty());
    EXPECT_TRUE(h.ui.messages.empty());

    allItems->trigger();
    EXPECT_EQ(h.treeDump(), filesShownByDefault);
    EXPECT_FALSE(allItems->isChecked());
    // The notice's link turns the reading on as the menu does.
    emit h.window.noticeLabel()->linkActivated(u"allitems"_s);
    EXPECT_TRUE(allItems->isChecked());
    EXPECT_EQ(test::stored(h, u"AllItems"_s), u"1"_s);
    EXPECT_EQ(h.treeDump(), all);

    // The next start reads the setting and loads with it.
    settings::RunState state;
    browser::MainWindow again{state, h.store, h.ui, h.launcher};
    h.ui.openAnswers.push_back(vbp);
    again.startUp();
    EXPECT_TRUE(state.all_items);
    EXPECT_TRUE(again.findChild<QAction*>(u"menu_opt_all"_s)->isChecked());
    EXPECT_EQ(again.model().fileBox.size(), 8);
}

// The progress window says which form of how many is being read, with a bar; a path too long
// for it is cut in the middle, so that the file name at its end stays in sight.
TEST(ProgressWindow, CountsTheFormsAndKeepsTheFileNameOfALongPathInSight)
{
    EveryFileShown everyFile;
    test::Harness h;
    QStringList counts;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (dialogs::ProgressDialog* progress = progressAtAForm()) {
            const QString seen = progress->countLabel()->text() + u' ' +
                                 QString::number(progress->progressBar()->value()) + u'/' +
                                 QString::number(progress->progressBar()->maximum());
            if (counts.isEmpty() || counts.last() != seen)
                counts.append(seen);
        }
    });
    watcher.start();
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_EQ(counts, (QStringList{u"1 / 3 1/3"_s, u"2 / 3 2/3"_s, u"3 / 3 3/3"_s}));

    settings::RunState state;
    dialogs::ProgressDialog progress(state, nullptr);
    QString path = u"/srv/share/"_s;
    for (int i = 0; i < 30; ++i)
        path += u"受注管理システム第%1版/"_s.arg(i);
    path += u"FRMMAIN.FRM"_s;
    progress.setFile(path);
    EXPECT_GE(progress.fileLabel()->width(), 480);
    EXPECT_EQ(progress.fileLabel()->text(), path);
    const QString shown = progress.fileLabel()->shownText();
    EXPECT_TRUE(shown.startsWith(u"/srv/share/"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"/FRMMAIN.FRM"_s)) << shown.toStdString();
    EXPECT_LT(shown.size(), path.size());
    EXPECT_LE(progress.fileLabel()->fontMetrics().horizontalAdvance(shown),
              progress.fileLabel()->contentsRect().width());
}

// The progress window paints each file's name as the load comes to it, and only what changed: a
// whole repaint for every file took longer than reading most files.
TEST(ProgressWindow, PaintsEachFileNameAndNotTheWholeWindowForEachFile)
{
    EveryFileShown everyFile;
    struct PaintCounter : QObject
    {
        std::map<QString, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints[watched->objectName()];
            return false;
        }
    } counter;
    test::Harness h;
    h.window.show();
    dialogs::ProgressDialog* watched = nullptr;
    QStringList files;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        dialogs::ProgressDialog* progress = progressAtAForm();
        if (!progress)
            return;
        if (!watched) {
            // From the first form on; the window has been painted whole when it appeared.
            watched = progress;
            progress->findChild<QLabel*>(u"Image1"_s)->installEventFilter(&counter);
            progress->fileLabel()->installEventFilter(&counter);
        }
        if (files.isEmpty() || files.last() != progress->fileLabel()->text())
            files.append(progress->fileLabel()->text());
    });
    watcher.start();
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(files.size(), 3);
    // Each later form's name was painted; the picture beside it, which never changes, at most
    // once more as the window appeared on the screen, not once a file.
    EXPECT_GE(counter.paints[u"lab01"_s], 2);
    EXPECT_LE(counter.paints[u"Image1"_s], 1);
}

// Files passed many a second are shown at the window's pace, and the last one passed whenever
// the caller, kept waiting, catches up: the events run then, and only then.
TEST(ProgressWindow, FilesPassedAreShownAtItsPaceAndTheLastOneWhenTheCallerCatchesUp)
{
    struct EventsRun : QObject
    {
        int events = 0;
        std::map<QString, int> paints;
        bool event(QEvent* e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++events;
            return true;
        }
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints[static_cast<QLabel*>(watched)->text()];
            return false;
        }
        // Posts an event and says whether the events ran since the last call.
        bool ranSincePosted()
        {
            const bool ran = events > 0;
            events = 0;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            return ran;
        }
    } run;
    settings::RunState state;
    dialogs::ProgressDialog progress(state, nullptr);
    progress.setPace(std::chrono::hours(1));
    progress.fileLabel()->installEventFilter(&run);
    progress.countLabel()->installEventFilter(&run);
    progress.passFile(u"Project"_s); // not shown yet: shown at once, whatever the pace
    EXPECT_TRUE(progress.isVisible());
    run.ranSincePosted();
    // The count and the bar move with the name: none of them is painted before the others.
    progress.setCount(1, 2);
    progress.passFile(u"A.frm"_s);
    progress.setCount(2, 2);
    progress.passFile(u"B.frm"_s);
    EXPECT_FALSE(run.ranSincePosted());
    EXPECT_EQ(run.paints[u"A.frm"_s] + run.paints[u"B.frm"_s] + run.paints[u"1 / 2"_s] + run.paints[u"2 / 2"_s], 0);
    EXPECT_EQ(progress.progressBar()->value(), 0);
    progress.catchUp();
    EXPECT_TRUE(run.ranSincePosted());
    EXPECT_EQ(run.paints[u"A.frm"_s] + run.paints[u"1 / 2"_s], 0);
    EXPECT_GE(run.paints[u"B.frm"_s], 1);
    EXPECT_GE(run.paints[u"2 / 2"_s], 1);
    EXPECT_EQ(progress.progressBar()->value(), 2);
    progress.catchUp(); // nothing behind: no events run
    EXPECT_FALSE(run.ranSincePosted());
    progress.setFile(u"C.frm"_s); // said for one file: shown at once
    EXPECT_TRUE(run.ranSincePosted());
    progress.setPace(std::chrono::milliseconds(0));
    progress.passFile(u"D.frm"_s);
    EXPECT_TRUE(run.ranSincePosted());
    EXPECT_GE(run.paints[u"D.frm"_s], 1);
}

TEST(MainWindow, FileBoxScrollsTheGridToTheFilesFirstRow)
{
    test::Harness h;
    h.window.resize(600, 200);
    h.window.show();
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    h.window.setViewMode(0);
    const int index = h.window.fileBox()->findText(u"FRMSETTING.FRM"_s);
    ASSERT_GE(index, 0);
    h.window.cmb01_Click(index);
    const QModelIndex current = h.window.grid()->currentIndex();
    EXPECT_EQ(current.column(), 0);
    EXPECT_EQ(h.gridRow(current.row()).section(u'|', 0, 2), u"FRMSETTING.FRM|/|FRMSETTING"_s);
    EXPECT_EQ(h.window.grid()->rowAt(0), current.row()); // scrolled to the top
}

} // namespace

// The code page: 932 unless chosen, and nothing stored until then; a choice in ｵﾌﾟｼｮﾝ → 文字コード
// is stored, reads the project again in it and is shown in the status bar; the guess reads
// a German project as code page 1252; the next start reads the setting.
TEST(MainWindow, TheCodePageIsChosenStoredShownAndReadsTheProjectAgain)
{
    const QString german = QStringLiteral(KIVRA_FIXTURES_DIR "/german/Kunden.vbp");
    test::Harness h;
    h.window.openProjectFile(german);
    EXPECT_EQ(h.window.codePageText(), u"文字コード: 932 日本語 (Shift-JIS)"_s);
    EXPECT_EQ(test::stored(h, u"CodePage"_s), u"<missing>"_s);
    EXPECT_FALSE(h.treeDump().contains(u"Kundenübersicht"_s));

    QMenu* codePages = h.window.findChild<QMenu*>(u"menu_opt_codepage"_s);
    ASSERT_NE(codePages, nullptr);
    EXPECT_EQ(codePages->title(), u"文字コード"_s);
    QStringList shown;
    for (QAction* entry : codePages->actions())
        if (!entry->isSeparator())
            shown.append(entry->text());
    EXPECT_EQ(shown.size(), 13);
    EXPECT_EQ(shown.last(), u"自動判別"_s);
    EXPECT_TRUE(shown.contains(u"1252 西ヨーロッパ"_s));

    h.window.findChild<QAction*>(u"menu_opt_codepage_1252"_s)->trigger();
    EXPECT_EQ(test::stored(h, u"CodePage"_s), u"1252"_s);
    EXPECT_EQ(h.window.codePageText(), u"文字コード: 1252 西ヨーロッパ"_s);
    EXPECT_TRUE(h.treeDump().contains(u"FRMKUNDE[Kundenübersicht]\n    cmdÖffnen[Öffnen…]\n    lblStraße[Straße]\n"_s))
        << h.treeDump().toStdString();

    h.window.findChild<QAction*>(u"menu_opt_codepage_auto"_s)->trigger();
    EXPECT_EQ(test::stored(h, u"CodePage"_s), u"auto"_s);
    EXPECT_EQ(h.window.codePageText(), u"文字コード: 1252 西ヨーロッパ (自動判別)"_s);
    EXPECT_TRUE(h.treeDump().contains(u"lblStraße[Straße]"_s));
    h.window.openProjectFile(QStringLiteral(KIVRA_FIXTURES_DIR "/vb6/Orders.vbp"));
    EXPECT_EQ(h.window.codePageText(), u"文字コード: 932 日本語 (Shift-JIS) (自動判別)"_s);

    settings::RunState state;
    browser::MainWindow again{state, h.store, h.ui, h.launcher};
    h.ui.openAnswers.push_back(german);
    again.startUp();
    EXPECT_EQ(state.code_page, u"auto"_s);
    EXPECT_TRUE(again.findChild<QAction*>(u"menu_opt_codepage_auto"_s)->isChecked());
    platform::CodePage::setActive(932);
}
