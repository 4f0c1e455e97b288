// The comment window on its own (list, labels, save, copy, close) and the main window's comment
// commands: the comment view from the tree and the grid, the Tab key, the bulk generation.

#include "dialogs/progressdialog.h"
#include "dialogs/savedirdialog.h"
#include "engine/commentextractor.h"
#include "output/commentfile.h"
#include "output/txtfile.h"
#include "platform/codepage.h"
#include "platform/textrules.h"
#include "support/harness.h"
#include "widgets/sheetmodel.h"
#include "widgets/treemodel.h"
#include "widgets/twips.h"
#include "windows/commentwindow.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using test::cp932Crlf;
using test::CwdGuard;
using test::EnvGuard;
using test::onNextDialog;
using test::readBytes;

namespace {

/// One grid line of 19 cells, ended by CR LF as in the clipboard and the files.
QString row(QStringList cells)
{
    // The cells arrive by value, so padding here leaves the caller's list alone; row({"A.bas",
    // "A", "001"}) gets 16 empty cells appended to reach the grid's 19 columns.
    while (cells.size() < 19)
        cells.append(QString());
    // Nineteen cells joined by tabs give 18 tabs, and CR LF follows every row, the last one
    // included, so rows from this helper can simply be concatenated.
    return cells.join(u'\t') + u"\r\n"_s;
}

// A form whose controls show the search rules: Text1 and Text10, a control array, a label
// without event procedures; and enough rows after them to scroll.
QString form1Text()
{
    // Text10 is declared and handled before Text1 on purpose: a name search for TEXT1 meets
    // Text10_Change first, which the control-node test relies on.
    QString text = u"VERSION 4.00\n"
                   "Begin VB.Form Form1\n"
                   "   Caption         =   \"受注入力\"\n"
                   "   Begin VB.TextBox Text10\n"
                   "   End\n"
                   "   Begin VB.TextBox Text1\n"
                   "   End\n"
                   "   Begin VB.CommandButton cmd01\n"
                   "      Caption         =   \"登録\"\n"
                   "      Index           =   0\n"
                   "   End\n"
                   "   Begin VB.Label Label3\n"
                   "      Caption         =   \"ラベル\"\n"
                   "   End\n"
                   "End\n"
                   "Attribute VB_Name = \"Form1\"\n"
                   "' 受注入力画面\n"
                   "Private Sub Form_Load()\n"
                   "    ' 初期化\n"
                   "End Sub\n"
                   "\n"
                   "Private Sub Text10_Change()\n"
                   "End Sub\n"
                   "\n"
                   "Private Sub Text1_Change()\n"
                   "End Sub\n"
                   "\n"
                   "Private Sub cmd01_Click(Index As Integer)\n"
                   "End Sub\n"
                   "\n"
                   "Private Sub zPadding()\n"_s;
    // The 20 comment lines make zPadding 22 rows (Sub line, 20 comments, End Sub), which brings
    // the list to 10 + 22 = 32 rows, more than a 250-pixel-high window shows.
    for (int i = 0; i < 20; ++i)
        text += u"    ' 行\n"_s;
    return text + u"End Sub\n"_s;
}
// Sorted: Form_Load 0-3, Text10_Change 4-5, Text1_Change 6-7, cmd01_Click 8-9, zPadding 10-31.
constexpr int kForm1Rows = 32;

// The Option lines and comments come before the only procedure; the tests expect this module to
// produce 7 list rows and no form caption.
const QString kModule1 = u"Option Base 1\n"
                         "\n"
                         "' 共通関数：ファイル操作\n"
                         "Option Explicit\n"
                         "\n"
                         "' 版：1.0\n"
                         "Public Function GetName(ByVal i As Integer) As String\n"
                         "    ' 名前を返す\n"
                         "End Function\n"_s;

/// A project of Form1.frm and Module1.bas, plus whatever extra lines the .vbp gets.
QString writeProject(const test::TempProject& project, const QString& extraLines = {})
{
    // Form and module are written before the .vbp so every file it names exists when the project
    // is opened.
    project.writeCp932(u"Form1.frm"_s, form1Text());
    project.writeCp932(u"Module1.bas"_s, kModule1);
    // extraLines go between the module line and Title, so a test can add Form= or Module= lines
    // naming files it writes itself.
    return project.writeCp932(u"P.vbp"_s,
                              u"Form=Form1.frm\nModule=Module1; Module1.bas\n"_s + extraLines + u"Title=\"受注\"\n"_s);
}

// A depth-first, pre-order search over the whole tree by KeyRole; it returns the first match and
// an invalid index when no node carries the key.
QModelIndex findKey(const QAbstractItemModel* model, const QString& key, const QModelIndex& parent = {})
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.data(widgets::TreeModel::KeyRole).toString() == key)
            return i;
        // Descending into a node's children before its next sibling, so file nodes are found under
        // the project and control nodes under their file.
        if (const QModelIndex found = findKey(model, key, i); found.isValid())
            return found;
    }
    return {};
}

// Selecting by key keeps the tests independent of where nodes sit in the tree; a failed ASSERT
// here only returns from this helper, so callers that depend on the selection check its effects
// themselves.
void selectNode(test::Harness& h, const QString& key)
{
    const QModelIndex index = findKey(h.window.tree()->model(), key);
    ASSERT_TRUE(index.isValid()) << key.toStdString();
    h.window.tree()->setCurrentIndex(index);
}

// Looks the action up by object name; when it is absent a failure is recorded and null is
// returned, which MenusCarryTheirCaptionsAndShortcuts guards with its own ASSERT.
QAction* action(QWidget* window, const char16_t* name)
{
    auto* a = window->findChild<QAction*>(QString::fromUtf16(name));
    EXPECT_TRUE(a) << QString::fromUtf16(name).toStdString();
    return a;
}

/// A comment window of its own, with a stand-in for the main window.
struct Standalone
{
    // Member order is construction order: the store needs ui and config's path, and the window
    // needs state, store, ui, launcher and mainWindow, so these fields must stay declared above
    // it.
    QTemporaryDir config;
    settings::RunState state;
    test::ScriptedInteraction ui;
    settings::SettingsStore store{ui, config.path()};
    test::RecordingLauncher launcher;
    QWidget mainWindow;
    // The window is destroyed before mainWindow because members are destroyed in reverse order,
    // and a QObject takes itself out of its parent's children when destroyed, so it is not deleted
    // twice.
    windows::CommentWindow window{output::Services{state, store, ui, launcher}, &mainWindow};

    // Kiv_Comment with false shows the list for state.cur_file; the check that scratch still reads
    // "keep" shows that this mode never writes a path back.
    void show(const QString& path)
    {
        state.cur_file = path;
        QString scratch = u"keep"_s;
        window.Kiv_Comment(false, scratch);
        EXPECT_EQ(scratch, u"keep"_s);
    }
    QAbstractItemModel* model() const { return window.grid()->model(); }
    QString storedWD()
    {
        QString wd;
        store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, u"<none>"_s, wd);
        return wd;
    }
};

// The model tester is fatal, so any inconsistent signal or index while the list is reset for the
// form and then for the module aborts the test.
TEST(CommentWindow, ShowsLabelsAndTheNineteenColumnGrid)
{
    test::TempProject project;
    Standalone s;
    QAbstractItemModelTester tester(s.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    s.show(project.writeCp932(u"Form1.frm"_s, form1Text()));

    EXPECT_EQ(s.window.windowTitle(), u"コメント参照"_s);
    EXPECT_TRUE(s.window.isVisible());
    EXPECT_TRUE(s.window.isEnabled());
    EXPECT_EQ(s.window.findChild<QLabel*>(u"lab_filename"_s)->text(), u"Form1.frm"_s);
    // The caption is shown after a full-width blank, which the hard copy later drops.
    EXPECT_EQ(s.window.findChild<QLabel*>(u"lab_formname"_s)->text(), u"　受注入力"_s);
    EXPECT_EQ(s.window.findChild<QLabel*>(u"Label1_0"_s)->text(), u"ファイル名"_s);
    EXPECT_EQ(s.window.findChild<QLabel*>(u"Label1_1"_s)->text(), u"モジュール名"_s);

    const QAbstractItemModel* model = s.model();
    ASSERT_EQ(model->columnCount(), 19);
    QStringList headers;
    for (int c = 0; c < 19; ++c)
        headers.append(model->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(headers.join(u','), u"モジュール名,プロシージャ名,Num,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"_s);
    // Only the module and procedure columns are hidden; Num and the 16 text columns stay visible.
    for (int c = 0; c < 19; ++c)
        EXPECT_EQ(s.window.grid()->isColumnHidden(c), c < 2) << "column " << c;
    ASSERT_EQ(model->rowCount(), kForm1Rows);
    // The hidden columns still hold their texts.
    EXPECT_EQ(model->index(0, 0).data().toString(), u"Form1.frm"_s);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"Form_Load"_s);
    EXPECT_EQ(model->index(1, 3).data().toString(), u"Private"_s);
    // The apostrophe of "' 初期化" comes out as "・ " in the first text column, one column to the
    // right of the keyword in row 1.
    EXPECT_EQ(model->index(2, 4).data().toString(), u"・ 初期化"_s);
    // Colours: Num light blue, text columns light grey, separator rows light green.
    EXPECT_EQ(model->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 255));
    EXPECT_EQ(model->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(230, 230, 230));
    // Row 3, the last of Form_Load's four rows, carries the separator role and paints column 10
    // light green; row 2, a comment row, does not.
    EXPECT_TRUE(model->index(3, 0).data(widgets::SheetModel::SeparatorRole).toBool());
    EXPECT_EQ(model->index(3, 10).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(160, 255, 160));
    EXPECT_FALSE(model->index(2, 0).data(widgets::SheetModel::SeparatorRole).toBool());

    // A module after the form: the form's caption does not stay.
    s.show(project.writeCp932(u"Module1.bas"_s, kModule1));
    // The same window shows the module, and the form caption is cleared, not left over from Form1.
    EXPECT_EQ(s.window.fileLabel(), u"Module1.bas"_s);
    EXPECT_TRUE(s.window.formLabel().isEmpty());
    EXPECT_EQ(model->rowCount(), 7);
}

TEST(CommentWindow, MenusCarryTheirCaptionsAndShortcuts)
{
    Standalone s;
    const struct
    {
        const char16_t* name;
        QString caption;
        QString shortcut;
    } entries[] = {
        {u"mnu_File_Save", u"ﾃｷｽﾄﾌｧｲﾙに保存(&S)"_s, u"Ctrl+S"_s},
        {u"mnu_File_Excel", u"ﾃｷｽﾄﾌｧｲﾙに保存した後、開く(&E)"_s, u"Ctrl+E"_s},
        {u"mnu_File_Close", u"画面を閉じる(&H)"_s, u"Ctrl+H"_s},
        {u"mnu_File_End", u"終了(&X)"_s, u"Ctrl+X"_s},
        {u"mnu_Edit_AllCopy", u"全てｺﾋﾟｰ(&A)"_s, u"Ctrl+A"_s},
        {u"mnu_Edit_HardCopy", u"ﾊｰﾄﾞｺﾋﾟｰ(&H)"_s, u"Ctrl+Ins"_s},
        {u"menu_Help_Help", u"ﾍﾙﾌﾟ(&H)"_s, QString()},
        {u"Menu_Help_Ver", u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_s, QString()},
    };
    // SCOPED_TRACE names the entry in every failure message, because all eight entries are checked
    // in one loop.
    for (const auto& e : entries) {
        SCOPED_TRACE(QString::fromUtf16(e.name).toStdString());
        QAction* a = action(&s.window, e.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), e.caption);
        // An empty QString gives an empty QKeySequence, so the two help entries must have no
        // shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(e.shortcut));
    }
    // The help entry hands help_file to the launcher as a document to open; nothing is started as
    // a program.
    s.state.help_file = u"/somewhere/Kivra.html"_s;
    action(&s.window, u"menu_Help_Help")->trigger();
    EXPECT_EQ(s.launcher.documents, QStringList{u"/somewhere/Kivra.html"_s});
}

TEST(CommentWindow, SaveWritesWhatTheCellsHoldThroughTheDialogAndNothingForAnEmptyList)
{
    // SOURCE_DATE_EPOCH fixes the date written in the header; 874971000 seconds is shown as
    // 97/09/22.
    EnvGuard epoch("SOURCE_DATE_EPOCH", "874971000"); // 97/09/22
    // Saves change the process's current directory, so the guard puts it back when the test ends.
    CwdGuard cwd;
    test::TempProject project, out;
    Standalone s;
    s.state.save_dir = out.dir();
    std::vector<bool> busyAtSave;
    // onSave runs while the save dialog is asked, so each element records whether an hourglass was
    // up at that moment.
    s.ui.onSave = [&] { busyAtSave.push_back(s.ui.busyDepth > 0 || QGuiApplication::overrideCursor()); };

    // An empty list: no dialog at all.
    s.show(project.writeBytes(u"Empty.bas"_s, QByteArray()));
    // An empty file gives an empty list, and the save action then returns before any dialog:
    // saveRequests stays empty.
    EXPECT_EQ(s.model()->rowCount(), 0);
    action(&s.window, u"mnu_File_Save")->trigger();
    EXPECT_TRUE(s.ui.saveRequests.empty());

    // One row is enough for a save from the window; an edited cell is saved as edited.
    s.show(project.writeCp932(u"Alone.bas"_s, u"Sub Alone()\n"_s));
    ASSERT_EQ(s.model()->rowCount(), 1);
    QAbstractItemModel* model = s.model();
    // Column 5 is the second text column, edited here to show that the file takes the model's
    // current cell text, not a re-extraction.
    EXPECT_TRUE(model->setData(model->index(0, 5), u"メモ"_s));
    s.ui.saveAnswers.push_back(out.path(u"alone.txt"_s));
    action(&s.window, u"mnu_File_Save")->trigger();
    ASSERT_EQ(s.ui.saveRequests.size(), 1u);
    // The proposed name is the shown file's base name with .txt, and the proposed directory is
    // save_dir.
    EXPECT_EQ(s.ui.saveRequests[0].fileName, u"Alone.txt"_s);
    EXPECT_EQ(s.ui.saveRequests[0].directory, out.dir());
    // The three header lines are converted to CP932 with CR LF by cp932Crlf, the third being 19
    // empty cells; the data row already ends in CR LF, so it is only encoded.
    const QString tabs12(12, u'\t');
    EXPECT_EQ(
        readBytes(out.path(u"alone.txt"_s)),
        cp932Crlf(u"\t\t\tファイル名\tAlone.bas"_s + tabs12 + u"作成日\t97/09/22\n"_s +
                  u"モジュール名\tプロシージャ名\tNum\tモジュール名\t"_s + tabs12 + u"ﾊﾞｰｼﾞｮﾝ\t'"_s +
                  QStringLiteral(KIVRA_VERSION_TEXT) + u'\n' + QString(18, u'\t') + u'\n') +
            platform::CodePage::encode(row({u"Alone.bas"_s, u"Alone"_s, u"001"_s, u"Sub"_s, u"Alone"_s, u"メモ"_s})));
    // A successful save shows no message.
    EXPECT_TRUE(s.ui.messages.empty());

    // Save then open: the registered program gets the written file.
    s.state.app_exe = u"/usr/bin/sheet"_s;
    // The save-and-open entry asks again for a name, then starts app_exe with the written path as
    // its only argument.
    s.ui.saveAnswers.push_back(out.path(u"open.txt"_s));
    action(&s.window, u"mnu_File_Excel")->trigger();
    // The hourglass comes with the writing, never over the Save As dialog.
    EXPECT_EQ(busyAtSave, (std::vector<bool>{false, false}));
    // Every setBusy(true) was matched by a setBusy(false), so the nesting count returns to zero.
    EXPECT_EQ(s.ui.busyDepth, 0);
    ASSERT_EQ(s.launcher.starts.size(), 1u);
    EXPECT_EQ(s.launcher.starts[0].program, u"/usr/bin/sheet"_s);
    EXPECT_EQ(s.launcher.starts[0].arguments, QStringList{out.path(u"open.txt"_s)});
}

// An empty list leaves the clipboard as it was, which the "before" text shows.
TEST(CommentWindow, CopyAllPutsAllNineteenColumnsWithCrLfAfterEveryRow)
{
    test::TempProject project;
    Standalone s;
    QApplication::clipboard()->setText(u"before"_s);
    s.show(project.writeBytes(u"Empty.bas"_s, QByteArray()));
    action(&s.window, u"mnu_Edit_AllCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);

    s.show(project.writeCp932(u"A.bas"_s, u"Sub A()\n' x\nEnd Sub\n"_s));
    action(&s.window, u"mnu_Edit_AllCopy")->trigger();
    // The End Sub row has only file, procedure and number; row() pads each line to 19 cells, so
    // hidden columns are copied too.
    EXPECT_EQ(QApplication::clipboard()->text(), row({u"A.bas"_s, u"A"_s, u"001"_s, u"Sub"_s, u"A"_s}) +
                                                     row({u"A.bas"_s, u"A"_s, u"002"_s, QString(), u"・ x"_s}) +
                                                     row({u"A.bas"_s, u"A"_s, u"003"_s}));
    // The block stays selected.
    EXPECT_EQ(s.window.grid()->selectionModel()->selectedIndexes().size(), 3 * 19);
}

TEST(CommentWindow, HardCopyPutsFileNameAndCaptionWithoutTheFullWidthBlank)
{
    test::TempProject project;
    Standalone s;
    QApplication::clipboard()->setText(u"before"_s);
    // With no file shown both labels are empty and the clipboard keeps its text.
    action(&s.window, u"mnu_Edit_HardCopy")->trigger(); // both labels empty
    EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);

    s.show(project.writeCp932(u"Form1.frm"_s, u"Begin VB.Form Form1\n   Caption = \"Main\"\nEnd\n"_s));
    action(&s.window, u"mnu_Edit_HardCopy")->trigger();
    // File name and caption are joined by CR LF, and the caption's leading full-width blank is
    // left out.
    EXPECT_EQ(QApplication::clipboard()->text(), u"Form1.frm\r\nMain"_s);
}

TEST(CommentWindow, CloseEmptiesLabelsAndList)
{
    test::TempProject project;
    const QString form = project.writeCp932(u"Form1.frm"_s, form1Text());
    // A fresh Standalone per way, so the second way does not start from the state the first one
    // left.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "menu entry" : "close box");
        Standalone s;
        s.show(form);
        ASSERT_EQ(s.model()->rowCount(), kForm1Rows);
        if (how == 0)
            action(&s.window, u"mnu_File_Close")->trigger();
        else
            s.window.close();
        EXPECT_FALSE(s.window.isVisible());
        EXPECT_TRUE(s.window.fileLabel().isEmpty());
        EXPECT_TRUE(s.window.formLabel().isEmpty());
        EXPECT_EQ(s.model()->rowCount(), 0);
    }
}

TEST(CommentWindow, AutomaticSaveNeedsTwoRowsSetsThePathStoresWDAndUnloads)
{
    // Epoch 0 gives the date 70/01/01 that the expected file at the end uses.
    EnvGuard epoch("SOURCE_DATE_EPOCH", "0");
    CwdGuard cwd;
    test::TempProject project, out;
    const struct
    {
        QString file;
        // A null text stands for a file never written, while u""_s is an empty but non-null text
        // that still creates an empty file; isNull tells the two apart.
        QString text; // nothing: the file does not exist
        bool written;
    } cases[] = {
        {u"Form1.frm"_s, form1Text(), true},
        {u"Alone.bas"_s, u"Sub Alone()\n"_s, false},
        {u"Empty.bas"_s, QString(u""_s), false},
        {u"Missing.bas"_s, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Standalone s;
        s.state.save_dir = out.dir();
        // Missing.bas is only a path; the other three are written in CP932 before the call.
        s.state.cur_file = c.text.isNull() ? project.path(c.file) : project.writeCp932(c.file, c.text);
        QString path = u"keep"_s;
        // With true, Kiv_Comment saves without a dialog and writes the target into path only when
        // it wrote; the Skipped cases leave "keep" in place.
        const output::CommentSave saved = s.window.Kiv_Comment(true, path);
        // out.dir() ends in a slash, so target is the directory plus file name plus .txt, for
        // example Form1.frm.txt.
        const QString target = out.dir() + c.file + u".txt"_s;
        // Only Form1.frm, with 32 rows, is written; Alone.bas has one row, and the empty and
        // missing files have none.
        EXPECT_EQ(saved.outcome, c.written ? output::CommentSave::Written : output::CommentSave::Skipped);
        EXPECT_EQ(path, c.written ? target : u"keep"_s);
        EXPECT_EQ(QFile::exists(target), c.written);
        // The directory is stored and the process left in it as by every save.
        EXPECT_EQ(s.storedWD(), c.written ? out.dir() : u"<none>"_s);
        // The check holds in all four cases, the skipped ones included.
        EXPECT_EQ(QDir::currentPath() + u'/', out.dir());
        // Closed again, enabled, and empty for the next use.
        EXPECT_FALSE(s.window.isVisible());
        EXPECT_TRUE(s.window.isEnabled());
        EXPECT_TRUE(s.window.fileLabel().isEmpty());
        EXPECT_TRUE(s.ui.messages.empty());
        EXPECT_TRUE(s.ui.saveRequests.empty());
    }
    // The expected bytes come from a second extraction written through the same writer into an
    // in-memory text file, so the comparison covers the whole file with the fixed date.
    const engine::CommentList form = engine::CommentExtractor::extract(project.path(u"Form1.frm"_s));
    auto expected = output::OpenTxtFile(u"unused"_s, 0);
    output::writeCommentFile(*expected, u"Form1.frm"_s, u"受注入力"_s, form.rows, u"70/01/01"_s,
                             output::commentVersion());
    EXPECT_EQ(readBytes(out.path(u"Form1.frm.txt"_s)), expected->lines.bytes());
}

// mainWindow is never shown by the test itself, so its visibility after Tab can only come from the
// window's key handling.
TEST(CommentWindow, TabInTheListBringsTheMainWindowForward)
{
    test::TempProject project;
    Standalone s;
    s.show(project.writeCp932(u"A.bas"_s, u"Sub A()\nEnd Sub\n"_s));
    EXPECT_FALSE(s.mainWindow.isVisible());
    QTest::keyClick(s.window.grid(), Qt::Key_Tab);
    EXPECT_TRUE(s.mainWindow.isVisible());
}

// ---- through the main window ----

struct Loaded
{
    test::TempProject project;
    test::Harness h;
    QString form1;
    QString module1;

    /// extraLines go into the project file; files (name, text) are written beside it.
    explicit Loaded(const QString& extraLines = {}, const QList<std::pair<QString, QString>>& files = {})
    {
        // Extra files are written before writeProject so the extra .vbp lines can name them.
        for (const auto& [name, text] : files)
            project.writeCp932(name, text);
        const QString vbp = writeProject(project, extraLines);
        form1 = project.path(u"Form1.frm"_s);
        module1 = project.path(u"Module1.bas"_s);
        // The window is shown before the project loads so the comment window can be placed
        // relative to its frame.
        h.window.show();
        h.window.openProjectFile(vbp);
    }
    windows::CommentWindow* comments() { return h.window.commentWindow(); }
    QModelIndex current() { return comments()->grid()->currentIndex(); }
    // Reads the procedure column of the current row from the window's list, not from the grid's
    // hidden column.
    QString currentProcedure() { return comments()->list().cell(current().row(), engine::kCmtProc); }
};

TEST(CommentView, NothingWithoutAProjectOrOnTheRootNode)
{
    // Without a project the view command neither shows the window nor asks the user anything.
    test::Harness empty;
    empty.window.show();
    empty.window.menu_view_comment();
    EXPECT_FALSE(empty.window.commentWindow()->isVisible());
    EXPECT_TRUE(empty.ui.messages.empty());

    Loaded l;
    // The project's root node has no file of its own, so the window stays hidden with an empty
    // file label.
    selectNode(l.h, u"root"_s);
    action(&l.h.window, u"menu_view_comment")->trigger();
    EXPECT_FALSE(l.comments()->isVisible());
    EXPECT_TRUE(l.comments()->fileLabel().isEmpty());
}

TEST(CommentView, AFileNodeShowsItsListBesideTheMainWindow)
{
    Loaded l;
    selectNode(l.h, l.module1);
    // The toolbar button triggers the same view as the menu entry; cur_file becomes the selected
    // node's path.
    l.h.window.findChild<QPushButton*>(u"cmd02_0"_s)->click(); // the toolbar button "ｺﾒﾝﾄ"
    ASSERT_TRUE(l.comments()->isVisible());
    EXPECT_EQ(l.comments()->fileLabel(), u"Module1.bas"_s);
    EXPECT_EQ(l.comments()->list().rowCount(), 7);
    EXPECT_EQ(l.h.state.cur_file, l.module1);
    // The window is placed 2000 twips right of and below the main window's frame corner, each axis
    // converted on its own.
    EXPECT_EQ(l.comments()->pos() - l.h.window.frameGeometry().topLeft(),
              QPoint(widgets::twipsToPixelsX(&l.h.window, 2000), widgets::twipsToPixelsY(&l.h.window, 2000)));

    selectNode(l.h, l.form1);
    action(&l.h.window, u"menu_view_comment")->trigger();
    EXPECT_EQ(l.comments()->fileLabel(), u"Form1.frm"_s);
    EXPECT_EQ(l.comments()->formLabel(), u"　受注入力"_s);
    EXPECT_EQ(l.comments()->list().rowCount(), kForm1Rows);
    EXPECT_TRUE(l.h.ui.messages.empty());
}

TEST(CommentView, AControlNodeMovesTheListToTheFirstProcedureHoldingItsName)
{
    Loaded l;
    // At 500×250 fewer than 32 rows fit, so the scrolled-to-top check below is meaningful.
    l.comments()->resize(500, 250); // fewer rows than the list has are visible
    const struct
    {
        QString node;      // below Form1.frm
        QString procedure; // of the current row
        int row;
    } cases[] = {
        {u"/cmd01/00"_s, u"cmd01_Click"_s, 8}, // text "cmd01(00)[登録]": cut at "[" and "("
        {u"/Text1"_s, u"Text10_Change"_s, 4},  // Text10's rows come first and contain TEXT1 too
        {u"/Text10"_s, u"Text10_Change"_s, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        // Start from the module, so the form's list is built for the control.
        selectNode(l.h, l.module1);
        l.h.window.menu_view_comment();
        selectNode(l.h, l.form1 + c.node);
        l.h.window.menu_view_comment();
        EXPECT_EQ(l.comments()->fileLabel(), u"Form1.frm"_s);
        ASSERT_TRUE(l.current().isValid());
        EXPECT_EQ(l.current().row(), c.row);
        // The cursor lands on column 3, the first visible text column.
        EXPECT_EQ(l.current().column(), 3);
        EXPECT_EQ(l.currentProcedure(), c.procedure);
        // rowAt(0) is the row under the viewport's top edge, so an equal row means the found row
        // was scrolled to the top.
        EXPECT_EQ(l.comments()->grid()->rowAt(0), c.row); // scrolled to the top
    }
    EXPECT_TRUE(l.h.ui.messages.empty());
}

TEST(CommentView, AControlWithoutEventProceduresIsToldAndTheListStays)
{
    // Bare.frm has a control and no code at all: an empty list is not searched.
    Loaded l(u"Form=Bare.frm\n"_s, {{u"Bare.frm"_s, u"Begin VB.Form Bare\n   Begin VB.Label Label9\n   End\nEnd\n"_s}});
    selectNode(l.h, l.form1 + u"/Label3"_s);
    l.h.window.menu_view_comment();
    ASSERT_EQ(l.h.ui.messages.size(), 1u);
    // The control name appears in upper case in the message; the list of Form1 stays shown.
    EXPECT_EQ(l.h.ui.messages[0].text, u"LABEL3 にはイベントプロシージャは有りません"_s);
    EXPECT_EQ(l.h.ui.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(l.h.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(l.comments()->isVisible());
    EXPECT_EQ(l.comments()->list().rowCount(), kForm1Rows);

    // Label9's file differs from the shown one, so the list is rebuilt for Bare.frm, comes out
    // empty, and no second message is added.
    selectNode(l.h, l.project.path(u"Bare.frm/Label9"_s));
    l.h.window.menu_view_comment();
    EXPECT_EQ(l.comments()->fileLabel(), u"Bare.frm"_s);
    EXPECT_EQ(l.comments()->list().rowCount(), 0);
    EXPECT_EQ(l.h.ui.messages.size(), 1u);
}

TEST(CommentView, FromTheControlGridTheSameRowIsFound)
{
    Loaded l;
    // View mode 0 is the control grid, whose column 2 holds upper-case control names such as
    // CMD01(00).
    l.h.window.setViewMode(0);
    const QAbstractItemModel* grid = l.h.window.grid()->model();
    int cmd = -1, label = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->index(r, 2).data().toString() == u"CMD01(00)"_s)
            cmd = r;
        if (grid->index(r, 2).data().toString() == u"LABEL3"_s)
            label = r;
    }
    ASSERT_GE(cmd, 0);
    ASSERT_GE(label, 0);
    l.h.window.grid()->setCurrentIndex(grid->index(cmd, 0));
    action(&l.h.window, u"menu_view_comment")->trigger();
    EXPECT_EQ(l.comments()->fileLabel(), u"Form1.frm"_s);
    // The grid holds upper-case file names, but cur_file gets the path as written on disk.
    EXPECT_EQ(l.h.state.cur_file, l.form1); // the file's own letter case, not the grid's
    EXPECT_EQ(l.current().row(), 8);
    EXPECT_EQ(l.current().column(), 3);
    EXPECT_EQ(l.currentProcedure(), u"cmd01_Click"_s);

    l.h.window.grid()->setCurrentIndex(grid->index(label, 0));
    l.h.window.menu_view_comment();
    ASSERT_EQ(l.h.ui.messages.size(), 1u);
    EXPECT_EQ(l.h.ui.messages[0].text, u"LABEL3 にはイベントプロシージャは有りません"_s);

    // A form's or a module's own row shows the file's list, as its tree node does: no search.
    const std::pair<QString, QString> ownRows[] = {{u"FORM1.FRM"_s, u"ﾌｫｰﾑﾓｼﾞｭｰﾙ"_s},
                                                   {u"MODULE1.BAS"_s, u"ｺｰﾄﾞﾓｼﾞｭｰﾙ"_s}};
    // A file's own row is told apart from its controls by the kind in column 4.
    for (const auto& [file, kind] : ownRows) {
        SCOPED_TRACE(file.toStdString());
        int own = -1;
        for (int r = 0; r < grid->rowCount() && own < 0; ++r)
            if (grid->index(r, 0).data().toString() == file && grid->index(r, 4).data().toString() == kind)
                own = r;
        ASSERT_GE(own, 0);
        l.h.window.grid()->setCurrentIndex(grid->index(own, 0));
        action(&l.h.window, u"menu_view_comment")->trigger();
        EXPECT_EQ(l.comments()->fileLabel().toUpper(), file);
        // The count stays at the single LABEL3 message: own rows show the list and report nothing.
        EXPECT_EQ(l.h.ui.messages.size(), 1u);
    }
}

TEST(CommentView, TheListIsRebuiltOnlyForAnotherBareFileNameIgnoringCase)
{
    // Two files of one bare name apart from letter case, in different directories.
    Loaded l(u"Form=Other/form1.frm\n"_s,
             {{u"Other/form1.frm"_s, u"Begin VB.Form form1\n   Caption = \"別\"\nEnd\nSub OtherProc()\nEnd Sub\n"_s}});
    const QString other = l.project.path(u"Other/form1.frm"_s);
    ASSERT_TRUE(findKey(l.h.window.tree()->model(), other).isValid());

    selectNode(l.h, other);
    l.h.window.menu_view_comment();
    EXPECT_EQ(l.comments()->fileLabel(), u"form1.frm"_s);
    // The first procedure is OtherProc, which proves the list came from the file in Other/.
    EXPECT_EQ(l.comments()->list().cell(0, engine::kCmtProc), u"OtherProc"_s);

    // Form1.frm while form1.frm is shown: the list stays.
    selectNode(l.h, l.form1);
    l.h.window.menu_view_comment();
    EXPECT_TRUE(l.comments()->isVisible());
    EXPECT_EQ(l.comments()->fileLabel(), u"form1.frm"_s);
    EXPECT_EQ(l.comments()->list().cell(0, engine::kCmtProc), u"OtherProc"_s);

    // The same file changed on the disk is not read again either, until the window is closed.
    l.comments()->unload();
    l.h.window.menu_view_comment();
    EXPECT_EQ(l.comments()->list().rowCount(), kForm1Rows);
    // Rewriting Form1.frm on disk while its list is shown: the next view keeps the 32 old rows.
    l.project.writeCp932(u"Form1.frm"_s, u"Sub Changed()\nEnd Sub\n"_s);
    l.h.window.menu_view_comment();
    EXPECT_EQ(l.comments()->list().rowCount(), kForm1Rows);
    // Closing through the menu clears the list, so the next view reads the changed file: Sub
    // Changed and End Sub make 2 rows.
    action(l.comments(), u"mnu_File_Close")->trigger();
    l.h.window.menu_view_comment();
    EXPECT_EQ(l.comments()->list().rowCount(), 2);
    EXPECT_EQ(l.comments()->list().cell(0, engine::kCmtProc), u"Changed"_s);
}

TEST(CommentView, TabInTheTreeBringsTheCommentWindowOnlyOnceItShowsAFile)
{
    Loaded l;
    selectNode(l.h, l.form1);
    l.h.window.tree()->setFocus();
    // Tab in the tree shows the comment window only after it has shown a file; before any view
    // nothing appears.
    QTest::keyClick(l.h.window.tree(), Qt::Key_Tab);
    EXPECT_FALSE(l.comments()->isVisible());

    l.h.window.menu_view_comment();
    l.comments()->hide();
    QTest::keyClick(l.h.window.tree(), Qt::Key_Tab);
    EXPECT_TRUE(l.comments()->isVisible());
    EXPECT_EQ(l.comments()->fileLabel(), u"Form1.frm"_s);

    // Another key does nothing of the kind.
    l.comments()->hide();
    QTest::keyClick(l.h.window.tree(), Qt::Key_Down);
    EXPECT_FALSE(l.comments()->isVisible());

    // Once closed, the window shows no file and Tab leaves it closed.
    l.comments()->show();
    action(l.comments(), u"mnu_File_Close")->trigger();
    QTest::keyClick(l.h.window.tree(), Qt::Key_Tab);
    EXPECT_FALSE(l.comments()->isVisible());
}

// ---- bulk generation ----

void answerSaveDir(const QString& dir)
{
    // dir is captured by value because the callback runs later, when the dialog opens inside the
    // triggered action, after this function has returned.
    onNextDialog<dialogs::SaveDirDialog>([dir](dialogs::SaveDirDialog* d) {
        d->selectDirectory(dir);
        d->okButton()->click();
    });
}

// Scans every top-level widget, since the progress dialog is not reached through a member of the
// main window.
bool progressShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<dialogs::ProgressDialog*>(w) && w->isVisible())
            return true;
    return false;
}

TEST(BulkGeneration, WritesEveryFileWithRowsAndStartsTheProgramOnceWithAllPaths)
{
    EnvGuard epoch("SOURCE_DATE_EPOCH", "874971000");
    CwdGuard cwd;
    test::TempProject out;
    // The comments subdirectory must exist before the dialog selects it.
    QDir().mkpath(out.path(u"comments"_s));
    // Alone.bas has one row and Empty.bas none: no file and nothing on the command line.
    Loaded l(u"Module=Alone; Alone.bas\nModule=Empty; Empty.bas\n"_s,
             {{u"Alone.bas"_s, u"Sub Alone()\n"_s}, {u"Empty.bas"_s, QString()}});
    ASSERT_TRUE(findKey(l.h.window.tree()->model(), l.project.path(u"Empty.bas"_s)).isValid());
    // The space in the program path stays within one argument, while app_opt is split on blanks
    // into "--view" and "-r".
    l.h.state.app_exe = u"/opt/My Sheet/sheet"_s;
    l.h.state.app_opt = u"--view -r"_s;

    const QString dir = out.path(u"comments/"_s);
    // The dialog gets the directory without its trailing slash; save_dir gets it back with one, as
    // the next check shows.
    answerSaveDir(dir.chopped(1));
    action(&l.h.window, u"menu_file_cmtall")->trigger();

    EXPECT_EQ(l.h.state.save_dir, dir);
    EXPECT_TRUE(l.h.state.dir_ok);
    const QString form = dir + u"Form1.frm.txt"_s;
    const QString module = dir + u"Module1.bas.txt"_s;
    // Only the two files with rows are written; entryList sorts by name.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{u"Form1.frm.txt"_s, u"Module1.bas.txt"_s}));
    EXPECT_EQ(readBytes(form), test::savedCommentFile(l.form1, u"97/09/22"_s));
    EXPECT_EQ(readBytes(module), test::savedCommentFile(l.module1, u"97/09/22"_s));
    ASSERT_EQ(l.h.launcher.starts.size(), 1u);
    EXPECT_EQ(l.h.launcher.starts[0].program, u"/opt/My Sheet/sheet"_s);
    // A single start with the options first and then every written path in project order.
    EXPECT_EQ(l.h.launcher.starts[0].arguments, (QStringList{u"--view"_s, u"-r"_s, form, module}));
    EXPECT_TRUE(l.h.ui.messages.empty());
    // Afterwards: the main window usable, the comment and progress windows gone.
    EXPECT_TRUE(l.h.window.isEnabled());
    EXPECT_FALSE(l.comments()->isVisible());
    EXPECT_TRUE(l.comments()->fileLabel().isEmpty());
    EXPECT_FALSE(progressShown());
    QString wd;
    // The chosen directory is stored as WD in [QTM_FORM].
    l.h.store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, QString(), wd);
    EXPECT_EQ(wd, dir);
}

TEST(BulkGeneration, WithoutARegisteredProgramTheFilesAreWrittenThenTheUserIsAsked)
{
    CwdGuard cwd;
    test::TempProject out;
    Loaded l;
    answerSaveDir(out.dir().chopped(1));
    action(&l.h.window, u"menu_file_cmtall")->trigger();
    EXPECT_TRUE(QFile::exists(out.path(u"Form1.frm.txt"_s)));
    EXPECT_TRUE(QFile::exists(out.path(u"Module1.bas.txt"_s)));
    // Without app_exe both files are still written, and only then is the user asked, with a
    // question icon, to set a program.
    ASSERT_EQ(l.h.ui.messages.size(), 1u);
    EXPECT_EQ(l.h.ui.messages[0].text, u"アプリの実行ファイルのパスを設定してください"_s);
    EXPECT_EQ(l.h.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(l.h.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(l.h.launcher.starts.empty());
    EXPECT_TRUE(l.h.window.isEnabled());
    EXPECT_FALSE(progressShown());
}

// Every way out of the directory dialog but OK is a cancel, also after an OK earlier in the run.
TEST(BulkGeneration, EveryWayOutOfTheDirectoryDialogButOkWritesNothing)
{
    const struct
    {
        const char* what;
        // Each way receives the open dialog and leaves it in its own manner after a directory was
        // selected.
        std::function<void(dialogs::SaveDirDialog*)> leave;
    } ways[] = {
        {"キャンセル", [](dialogs::SaveDirDialog* d) { d->cancelButton()->click(); }},
        {"Esc",
         [](dialogs::SaveDirDialog* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); }},
        {"close box", [](dialogs::SaveDirDialog* d) { d->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        CwdGuard cwd;
        test::TempProject out;
        Loaded l;
        l.h.state.save_dir = out.dir();
        l.h.state.app_exe = u"/usr/bin/sheet"_s;
        // dir_ok set beforehand shows that a cancel clears an earlier OK instead of keeping it.
        l.h.state.dir_ok = true; // an OK earlier in the run
        onNextDialog<dialogs::SaveDirDialog>([&](dialogs::SaveDirDialog* d) {
            // The project directory is selected before leaving, so any wrongly written file would
            // show up there as a .txt.
            d->selectDirectory(l.project.dir().chopped(1));
            way.leave(d);
        });
        action(&l.h.window, u"menu_file_cmtall")->trigger();
        EXPECT_FALSE(l.h.state.dir_ok);
        EXPECT_EQ(l.h.state.save_dir, out.dir());
        EXPECT_TRUE(QDir(out.dir()).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(l.project.dir()).entryList({u"*.txt"_s}, QDir::Files).isEmpty());
        // The WD key stays missing: a cancel stores nothing.
        EXPECT_EQ(test::stored(l.h, u"WD"_s), u"<missing>"_s);
        EXPECT_TRUE(l.h.launcher.starts.empty());
        EXPECT_TRUE(l.h.ui.messages.empty());
        EXPECT_FALSE(l.comments()->isVisible());
        EXPECT_TRUE(l.h.window.isEnabled());
    }
}

TEST(BulkGeneration, AFileThatCannotBeWrittenIsListedAtTheEndAndTheOthersGoOn)
{
    CwdGuard cwd;
    test::TempProject out;
    // An existing Form1.frm.txt made read-only with mode 0444 cannot be overwritten, while
    // Module1.bas.txt is still written.
    const QString locked = out.writeBytes(u"Form1.frm.txt"_s, "old");
    ::chmod(QFile::encodeName(locked).constData(), 0444);
    Loaded l;
    l.h.state.app_exe = u"/usr/bin/sheet"_s;
    answerSaveDir(out.dir().chopped(1));
    action(&l.h.window, u"menu_file_cmtall")->trigger();
    EXPECT_EQ(readBytes(locked), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(out.path(u"Module1.bas.txt"_s)));
    ASSERT_EQ(l.h.ui.messages.size(), 1u);
    // A single message at the end names the locked path and the access-denied reason.
    EXPECT_TRUE(l.h.ui.messages[0].text.contains(locked)) << l.h.ui.messages[0].text.toStdString();
    EXPECT_TRUE(l.h.ui.messages[0].text.contains(u"アクセスが拒否"_s)) << l.h.ui.messages[0].text.toStdString();
    ASSERT_EQ(l.h.launcher.starts.size(), 1u);
    // Only the file actually written goes to the program.
    EXPECT_EQ(l.h.launcher.starts[0].arguments, QStringList{out.path(u"Module1.bas.txt"_s)});
    EXPECT_TRUE(l.h.window.isEnabled());
}

// A save directory whose name holds a line break: the comment files are written there, the user
// is told that the directory cannot be remembered (once for the bulk generation, not once per
// file), and the settings file keeps its lines.
TEST(BulkGeneration, ADirectoryWithALineBreakIsUsedButNotStored)
{
    CwdGuard cwd;
    test::TempProject out;
    // The directory name holds line breaks and text shaped like an INI section and key, so storing
    // it would add lines to Kivra.ini.
    const QString odd = out.path(u"c\n[APPLICATION]\nAPPEXE=/srv/share/x.sh\n"_s);
    ASSERT_TRUE(QDir().mkpath(odd));
    Loaded l;
    l.h.state.app_exe = u"/usr/bin/sheet"_s;
    // A WD is stored first so Kivra.ini exists and its bytes can be compared afterwards.
    ASSERT_TRUE(l.h.store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, out.dir()));
    const QString ini = l.h.store.filePath(u"Kivra.ini"_s);
    const QByteArray before = readBytes(ini);
    const QString notStored =
        u"保存ﾃﾞｨﾚｸﾄﾘｰのパスに改行が含まれているため、設定ファイルに保存できません。\n今回の実行中だけ使用します。"_s;

    answerSaveDir(odd);
    action(&l.h.window, u"menu_file_cmtall")->trigger();
    // The odd directory is used for this run, with the usual trailing slash.
    EXPECT_EQ(l.h.state.save_dir, odd + u'/');
    const QStringList written{odd + u"/Form1.frm.txt"_s, odd + u"/Module1.bas.txt"_s};
    for (const QString& path : written)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // One message for the whole generation, with an exclamation icon, not one per written file.
    EXPECT_EQ(l.h.ui.messageTexts(), QStringList{notStored});
    EXPECT_EQ(l.h.ui.messages[0].icon, platform::MessageIcon::Exclamation);
    ASSERT_EQ(l.h.launcher.starts.size(), 1u);
    EXPECT_EQ(l.h.launcher.starts[0].arguments, written);
    // Kivra.ini is byte for byte what it was before the generation.
    EXPECT_EQ(readBytes(ini), before);

    // The comment window's own save into that directory: written, said, not stored.
    selectNode(l.h, l.module1);
    action(&l.h.window, u"menu_view_comment")->trigger();
    // The comment window's own save into the same directory tells the user once more and again
    // leaves the settings file untouched.
    l.h.ui.saveAnswers.push_back(odd + u"/mod.txt"_s);
    action(l.comments(), u"mnu_File_Save")->trigger();
    EXPECT_TRUE(QFile::exists(odd + u"/mod.txt"_s));
    EXPECT_EQ(l.h.ui.messageTexts(), (QStringList{notStored, notStored}));
    EXPECT_EQ(readBytes(ini), before);
}

// When not one file could be written there is nothing to open: the failures are listed, and
// neither a launch nor the request to register a program follows.
TEST(BulkGeneration, NothingWrittenLaunchesNothingAndAsksNothingMore)
{
    CwdGuard cwd;
    test::TempProject out;
    // Both target files exist and are read-only, so no comment file can be written.
    for (const QString& name : {u"Form1.frm.txt"_s, u"Module1.bas.txt"_s})
        ::chmod(QFile::encodeName(out.writeBytes(name, "old")).constData(), 0444);
    // With a program and without one, the result is the same: a single list of failures.
    for (const QString& program : {u"/usr/bin/sheet"_s, QString()}) {
        SCOPED_TRACE(program.toStdString());
        Loaded l;
        l.h.state.app_exe = program;
        answerSaveDir(out.dir().chopped(1));
        action(&l.h.window, u"menu_file_cmtall")->trigger();
        ASSERT_EQ(l.h.ui.messages.size(), 1u);
        // The message starts with the list of unsaved files; neither a launch nor the request to
        // set a program path follows.
        EXPECT_TRUE(l.h.ui.messages[0].text.startsWith(u"次のコメントファイルを保存できませんでした。"_s));
        EXPECT_TRUE(l.h.launcher.starts.empty());
        EXPECT_TRUE(l.h.window.isEnabled());
    }
}

} // namespace
