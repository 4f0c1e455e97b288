/*
 * The main window reads a project into a model, control rows and form branches that are filled in
 * later, then shows them in a tree and a grid that share one client area; mode 0 shows the grid,
 * the other modes show the tree. Opening a file, dropping one, or changing the code page or the
 * all-items choice all lead to loadProject, which empties the views, gives the previous data to a
 * disposal thread, reads the project and fills the status bar notices. The toolbar and the View
 * menu open the comment, project information, custom control, code check and diagram windows, each
 * built the first time it is needed. RunState and SettingsStore carry the choices. run shows the
 * window and starts up from inside the event loop, and endProgram ends that loop.
 */
#include "mainwindow.h"

#include "code/checksettings.h"
#include "code/codereader.h"
#include "controlgridmodel.h"
#include "controltreeview.h"
#include "dialogs/progressdialog.h"
#include "engine/projectcodepage.h"
#include "platform/codepage.h"

#include "code/projectreport.h"
#include "dialogs/columnmemory.h"
#include "dialogs/registrationdialog.h"
#include "dialogs/savedirdialog.h"
#include "dialogs/versionbox.h"
#include "engine/projectreader.h"
#include "output/controllist.h"
#include "output/htmlreport.h"
#include "output/launch.h"
#include "output/savepath.h"
#include "platform/fileerror.h"
#include "platform/interaction.h"
#include "platform/paths.h"
#include "platform/textrules.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/busyguard.h"
#include "widgets/menuentry.h"
#include "widgets/sheetmodel.h"
#include "widgets/treeicons.h"
#include "widgets/treemodel.h"
#include "widgets/twips.h"
#include "windows/codecheckwindow.h"
#include "windows/commentwindow.h"
#include "windows/customlistwindow.h"
#include "windows/diagramwindow.h"
#include "windows/exportfile.h"
#include "windows/projectinfowindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace kivra::browser {

namespace {

// Every word the main window shows.
namespace text {
// The title only until a project is loaded; loadProject then sets the model's caption.
const QString kDesignCaption = u"Tesvik"_s;
const platform::UiText kOpenFilter{QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙ(*.vbp)|*.vbp")};
const platform::UiText kOpen{QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄを開く(&O)")};
const platform::UiText kCommentAll{QT_TRANSLATE_NOOP("Kivra", "ｺﾒﾝﾄﾌｧｲﾙ一括生成(&A)")};
const platform::UiText kReport{QT_TRANSLATE_NOOP("Kivra", "HTMLレポートを作成(&H)...")};
const platform::UiText kReportFolder{QT_TRANSLATE_NOOP("Kivra", "HTMLレポートの出力先フォルダ")};
const platform::UiText kReportFailed{QT_TRANSLATE_NOOP("Kivra", "HTMLレポートを作成できませんでした。\n%1")};
const platform::UiText kReportNotOpened{
    QT_TRANSLATE_NOOP("Kivra", "HTMLレポートを作成しましたが、ブラウザで開けませんでした。\n%1")};
const platform::UiText kMenuView{QT_TRANSLATE_NOOP("Kivra", "表示(&V)")};
const platform::UiText kComment{QT_TRANSLATE_NOOP("Kivra", "ｺﾒﾝﾄ(&R)")};
const platform::UiText kProjectInfo{QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報(&P)")};
const platform::UiText kCustom{QT_TRANSLATE_NOOP("Kivra", "ｶｽﾀﾑｺﾝﾄﾛｰﾙ(&C)")};
const platform::UiText kViewOptions{QT_TRANSLATE_NOOP("Kivra", "ｵﾌﾟｼｮﾝ(&O)")};
const platform::UiText kMenuOptions{QT_TRANSLATE_NOOP("Kivra", "ｵﾌﾟｼｮﾝ(&O)")};
const platform::UiText kRegister{QT_TRANSLATE_NOOP("Kivra", "ｱﾌﾟﾘｹｰｼｮﾝ登録(&A)")};
const platform::UiText kAllItems{QT_TRANSLATE_NOOP("Kivra", "VB5/6の項目も表示(&V)")};
// Indexed by view mode 0 to 3, as are the buttons below and the Ctrl+F1 to Ctrl+F4 shortcuts.
const platform::UiText kViewEntries[4] = {
    QT_TRANSLATE_NOOP("Kivra", "ﾘｽﾄ表示(&L)"), QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄのみ(&T)"),
    QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄと線(&L)"), QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄと線と ｱｲｺﾝ(&I)")};
const platform::UiText kViewButtons[4] = {QT_TRANSLATE_NOOP("Kivra", "ﾘｽﾄ表示"), QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄのみ"),
                                          QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄと線"), QT_TRANSLATE_NOOP("Kivra", "ｱｲｺﾝ")};
const platform::UiText kToolButtons[4] = {QT_TRANSLATE_NOOP("Kivra", "ｺﾒﾝﾄ"), QT_TRANSLATE_NOOP("Kivra", "Proj情報"),
                                          QT_TRANSLATE_NOOP("Kivra", "ｶｽﾀﾑCtl"),
                                          QT_TRANSLATE_NOOP("Kivra", "ｺｰﾄﾞ診断")};
const platform::UiText kCodeCheck{QT_TRANSLATE_NOOP("Kivra", "コード診断(&D)...")};
const platform::UiText kDiagram{QT_TRANSLATE_NOOP("Kivra", "関連図(&G)...")};
const platform::UiText kDiagramButton{QT_TRANSLATE_NOOP("Kivra", "関連図")};
const platform::UiText kCodePageMenu{QT_TRANSLATE_NOOP("Kivra", "文字コード")};
const platform::UiText kCodePageAuto{QT_TRANSLATE_NOOP("Kivra", "自動判別")};
const platform::UiText kCodePageShown{QT_TRANSLATE_NOOP("Kivra", "文字コード: %1")};
const platform::UiText kCodePageGuessed{QT_TRANSLATE_NOOP("Kivra", "文字コード: %1 (自動判別)")};
// Found by a user in either language, whichever is shown.
const platform::UiText kLanguageMenu{QT_TRANSLATE_NOOP("Kivra", "言語 / Language")};
const platform::UiText kLanguageAuto{QT_TRANSLATE_NOOP("Kivra", "自動 (システムの言語)")};
const platform::UiText kNoEventProcedure{QT_TRANSLATE_NOOP("Kivra", " にはイベントプロシージャは有りません")};
const platform::UiText kSetProgramPath{QT_TRANSLATE_NOOP("Kivra", "アプリの実行ファイルのパスを設定してください")};
const platform::UiText kCommentFilesFailed{
    QT_TRANSLATE_NOOP("Kivra", "次のコメントファイルを保存できませんでした。\n%1")};
const platform::UiText kRegisterFirst{QT_TRANSLATE_NOOP("Kivra", "アプリケーションの登録を行って下さい")};
const platform::UiText kProjectUnreadable{
    QT_TRANSLATE_NOOP("Kivra", "プロジェクトファイルを読み込めませんでした。\n%1")};
const platform::UiText kNoticeUnreadableList{QT_TRANSLATE_NOOP("Kivra", "次のファイルを読み込めませんでした。\n%1")};
const platform::UiText kNoticeNothingRecognised{QT_TRANSLATE_NOOP(
    "Kivra", "プロジェクトファイルに読み取れる行がありません（VB のプロジェクトファイルではないかもしれません）")};
const platform::UiText kNoticeCancelled{QT_TRANSLATE_NOOP("Kivra", "読み込みを中止しました")};
const platform::UiText kNoticeHidden{QT_TRANSLATE_NOOP(
    "Kivra", "%1が表示されていません（ｵﾌﾟｼｮﾝの「VB5/6の項目も表示」で表示します。クリックでも切り替わります）")};

// Five translated headers, then an untranslated sixth one for the path column, which kColumnWidths
// hides.
QStringList gridHeaders()
{
    return platform::translated({QT_TRANSLATE_NOOP("Kivra", "ファイル名"), QT_TRANSLATE_NOOP("Kivra", "親"),
                                 QT_TRANSLATE_NOOP("Kivra", "コントロール名"),
                                 QT_TRANSLATE_NOOP("Kivra", "キャプション"), QT_TRANSLATE_NOOP("Kivra", "種類")}) +
           QStringList{u"Path"_s};
}
} // namespace text

// Button positions of the toolbar's first row, in twips.
constexpr int kButtonLeft[9] = {0, 960, 1920, 2880, 3960, 4920, 5880, 6840, 7800};
constexpr int kButtonWidth = 975;
constexpr int kButtonHeight = 255;
// The grid strip is taller than the tree strip, because in grid mode the file combo must show
// below the button row.
constexpr int kStripGrid = 615;
constexpr int kStripTree = 255;
// Grid column widths in character widths; the last column (the directory) is hidden.
constexpr double kColumnWidths[6] = {10.25, 5.5, 13.25, 13.25, 8, 0};
// Maps a view mode to a ControlTreeView style. Mode 0 is the grid and its entry is never used;
// mode 1 gives text only, 2 adds lines and 3 adds pictures.
constexpr int kTreeStyles[4] = {0, 0, 6, 7};

// Passes its own resize on through onResize, so tree and grid follow the client area and not only
// the window.
class ClientArea : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
};

} // namespace

MainWindow::MainWindow(settings::RunState& state, settings::SettingsStore& settings, platform::Interaction& interaction,
                       platform::Launcher& launcher, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_settings(settings), m_interaction(interaction), m_launcher(launcher)
{
    // The same name is passed to fitColumns as the key of the stored column widths.
    setObjectName(u"Kivra_B"_s);
    setWindowTitle(text::kDesignCaption);
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    // The toolbar comes first because buildMenus connects its tool and diagram buttons, and the
    // client area must exist before applyViewMode shows one of its views.
    buildToolbar();
    buildClientArea();
    layout->addWidget(m_picture0);
    layout->addWidget(m_picture1, 1);
    buildMenus();
    // Notices about the last load: they must not stop it, so they stand here, not in a box.
    m_notice = new QLabel(this);
    m_notice->setObjectName(u"notice"_s);
    m_notice->setTextFormat(Qt::RichText);
    // The "allitems" link turns all items on, which reloads the project. Any other link, which is
    // the unreadable-files one, lists those files in a message.
    connect(m_notice, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == u"allitems"_s) {
            setAllItems(true);
            return;
        }
        m_interaction.message(text::kNoticeUnreadableList.arg(m_unreadable.join(u'\n')), QString(),
                              platform::MessageIcon::Information, platform::MessageButtons::Ok);
    });
    statusBar()->addWidget(m_notice, 1);
    m_codePageLabel = new QLabel(this);
    m_codePageLabel->setObjectName(u"codePage"_s);
    statusBar()->addPermanentWidget(m_codePageLabel);
    resize(760, 560);
    // Applied without storing it, since the stored mode is only read in startUp. This needs the
    // view actions that buildMenus made.
    applyViewMode(3);
}

MainWindow::~MainWindow() = default;

// The comment window is built on first use and owned here; every path to it goes through this
// method, so it is never null afterwards.
windows::CommentWindow* MainWindow::commentWindow()
{
    if (!m_commentWindow)
        m_commentWindow = std::make_unique<windows::CommentWindow>(
            output::Services{m_state, m_settings, m_interaction, m_launcher}, this);
    return m_commentWindow.get();
}

// Both strips are at least one button row high. Grid mode also fits the combo and 2 pixels: with a
// 20 pixel row and a 24 pixel combo, the grid strip is at least 46 pixels.
int MainWindow::stripHeight(int mode) const
{
    // Never lower than the buttons' text needs, whatever the screen's resolution.
    const int row = widgets::buttonRowHeight(this, kButtonHeight);
    if (mode != 0)
        return qMax(widgets::twipsToPixelsY(this, kStripTree), row);
    return qMax(widgets::twipsToPixelsY(this, kStripGrid), row + m_cmb01->sizeHint().height() + 2);
}

void MainWindow::buildToolbar()
{
    m_picture0 = new QWidget(this);
    m_picture0->setObjectName(u"Picture0"_s);
    const int row = widgets::buttonRowHeight(this, kButtonHeight);
    auto place = [&](QPushButton* button, int i) {
        widgets::placeToolButton(button, this, kButtonLeft[i], kButtonWidth, row);
    };
    for (int i = 0; i < 4; ++i) {
        // The view buttons call setViewMode, so a click also stores the mode.
        m_cmd01[size_t(i)] = new QPushButton(text::kViewButtons[i], m_picture0);
        m_cmd01[size_t(i)]->setObjectName(u"cmd01_%1"_s.arg(i));
        place(m_cmd01[size_t(i)], i);
        connect(m_cmd01[size_t(i)], &QPushButton::clicked, this, [this, i] { setViewMode(i); });
    }
    for (int i = 0; i < 4; ++i) {
        m_cmd02[size_t(i)] = new QPushButton(text::kToolButtons[i], m_picture0);
        m_cmd02[size_t(i)]->setObjectName(u"cmd02_%1"_s.arg(i));
        place(m_cmd02[size_t(i)], 4 + i);
    }
    m_cmd03 = new QPushButton(text::kDiagramButton, m_picture0);
    m_cmd03->setObjectName(u"cmd03"_s);
    place(m_cmd03, 8);
    m_cmb01 = new QComboBox(m_picture0);
    m_cmb01->setObjectName(u"cmb01"_s);
    // The combo lies one pixel below the button row, as wide as the four view buttons (3855
    // twips).
    m_cmb01->setGeometry(0, row + 1, widgets::twipsToPixelsX(this, 3855), m_cmb01->sizeHint().height());
    // activated comes only from a user's choice, so the setCurrentIndex(-1) in loadProject does
    // not trigger a search.
    connect(m_cmb01, &QComboBox::activated, this, &MainWindow::cmb01_Click);
}

void MainWindow::buildClientArea()
{
    auto* area = new ClientArea(this);
    area->setObjectName(u"Picture1"_s);
    m_picture1 = area;

    m_tre01 = new ControlTreeView(area);
    m_tre01->setObjectName(u"tre01"_s);
    // The tree model reads m_model.tree through a reference. Whenever the tree is replaced,
    // m_treeModel->reset must follow.
    m_treeModel = new widgets::TreeModel(m_model.tree, this);
    m_treeModel->setImages(widgets::treeIcons());
    // A form's children are added only when the view expands it: waits tells whether a node still
    // has pending children, and grow moves them into m_model.tree.
    m_treeModel->setChildrenOnDemand([this](int node) { return m_waitingForms.waits(node); },
                                     [this](int node) { m_waitingForms.grow(node, m_model.tree); });
    m_tre01->setModel(m_treeModel);
    // The filter catches Tab in the tree (see eventFilter).
    m_tre01->installEventFilter(this);

    m_vaSpread1 = new QTableView(area);
    m_vaSpread1->setObjectName(u"vaSpread1"_s);
    // The grid model points at m_rows, so every replacement of m_rows needs m_gridModel->reset.
    m_gridModel = new ControlGridModel(m_rows, text::gridHeaders(), this);
    m_vaSpread1->setModel(m_gridModel);
    m_vaSpread1->setSelectionBehavior(QAbstractItemView::SelectItems);
    widgets::setUpGridView(m_vaSpread1, this, kColumnWidths);
    dialogs::fitColumns(m_vaSpread1, m_settings, u"Kivra_B"_s);
    // Set last, once both views exist, since layoutClientArea touches both.
    area->onResize = [this] { layoutClientArea(); };
}

void MainWindow::layoutClientArea()
{
    // Tree and grid lie on top of each other and always fill the client area.
    m_vaSpread1->setUpdatesEnabled(false);
    const QRect inner = m_picture1->rect();
    m_vaSpread1->setGeometry(inner);
    m_tre01->setGeometry(inner);
    m_vaSpread1->setUpdatesEnabled(true);
}

void MainWindow::buildMenus()
{
    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu, u"menu_file"_s);
    add(file, u"menu_file_open"_s, text::kOpen, QKeySequence(u"Ctrl+O"_s), [this] { menu_file_open(); });
    add(file, u"menu_file_Save"_s, widgets::fileMenu::kSave, QKeySequence(u"Ctrl+S"_s), [this] { menu_file_Save(); });
    add(file, u"menu_file_excel"_s, widgets::fileMenu::kSaveOpen, {}, [this] { menu_file_excel(); });
    file->addSeparator();
    add(file, u"menu_file_cmtall"_s, text::kCommentAll, {}, [this] { menu_file_cmtall(); });
    add(file, u"menu_file_report"_s, text::kReport, {}, [this] { menu_file_report(); });
    file->addSeparator();
    add(file, u"menu_file_end"_s, widgets::fileMenu::kEnd, QKeySequence(u"Ctrl+X"_s), [this] { endProgram(); });

    QMenu* view = add.menu(text::kMenuView, u"menu_view"_s);
    add(view, u"menu_view_comment"_s, text::kComment, QKeySequence(u"Ctrl+F5"_s), [this] { menu_view_comment(); });
    add(view, u"menu_view_modu"_s, text::kProjectInfo, QKeySequence(u"Ctrl+F6"_s), [this] { menu_view_modu(); });
    add(view, u"menu_view_custom"_s, text::kCustom, QKeySequence(u"Ctrl+F7"_s), [this] { menu_view_custom(); });
    add(view, u"menu_view_check"_s, text::kCodeCheck, QKeySequence(u"Ctrl+F8"_s), [this] { menu_view_check(); });
    add(view, u"menu_view_diagram"_s, text::kDiagram, QKeySequence(u"Ctrl+F9"_s), [this] { menu_view_diagram(); });
    view->addSeparator();
    QMenu* options = view->addMenu(text::kViewOptions);
    options->setObjectName(u"menu_view_opt"_s);
    for (int i = 0; i < 4; ++i) {
        // Entry i has Ctrl+F(i+1): Ctrl+F1 is the grid and Ctrl+F4 the tree with pictures.
        m_viewActions[size_t(i)] = add(options, u"menu_view_opt_sub_%1"_s.arg(i), text::kViewEntries[i],
                                       QKeySequence(u"Ctrl+F%1"_s.arg(i + 1)), [this, i] { setViewMode(i); });
        m_viewActions[size_t(i)]->setCheckable(true);
    }
    connect(m_cmd02[0], &QPushButton::clicked, this, &MainWindow::menu_view_comment);
    connect(m_cmd02[1], &QPushButton::clicked, this, &MainWindow::menu_view_modu);
    connect(m_cmd02[2], &QPushButton::clicked, this, &MainWindow::menu_view_custom);
    connect(m_cmd02[3], &QPushButton::clicked, this, &MainWindow::menu_view_check);
    connect(m_cmd03, &QPushButton::clicked, this, &MainWindow::menu_view_diagram);

    QMenu* opt = add.menu(text::kMenuOptions, u"menu_opt"_s);
    add(opt, u"menu_opt_spd"_s, text::kRegister, {}, [this] { menu_opt_spd(); });
    // The toggle starts from the state's value, not from the action's check, so both stay in step
    // through setAllItems.
    m_allItemsAction = add(opt, u"menu_opt_all"_s, text::kAllItems, {}, [this] { setAllItems(!m_state.all_items); });
    m_allItemsAction->setCheckable(true);
    buildCodePageMenu(opt->addMenu(text::kCodePageMenu));
    buildLanguageMenu(opt->addMenu(text::kLanguageMenu));

    dialogs::addHelpMenu(this, m_launcher, m_interaction, m_state, u"menu_Help"_s, u"menu_Help_Help"_s,
                         u"menu_Help_Version"_s);
}

// Each code page by its number and its script, then the guess.
void MainWindow::buildCodePageMenu(QMenu* menu)
{
    menu->setObjectName(u"menu_opt_codepage"_s);
    auto* group = new QActionGroup(menu);
    // Each action carries its choice string as data; showCodePageChoice checks the action whose
    // data equals the state's code_page.
    const auto entry = [&](const QString& choice, const QString& label) {
        QAction* action = menu->addAction(label);
        action->setObjectName(u"menu_opt_codepage_"_s + choice);
        action->setCheckable(true);
        action->setData(choice);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] { setCodePage(choice); });
    };
    // Every supported number, then a separator and "auto", which lets loadProject guess from the
    // files.
    for (const int codePage : platform::CodePage::supported())
        entry(QString::number(codePage), codePageName(codePage));
    menu->addSeparator();
    entry(u"auto"_s, text::kCodePageAuto);
    m_codePageMenu = menu;
}

// Each language in its own words, then the system's.
void MainWindow::buildLanguageMenu(QMenu* menu)
{
    menu->setObjectName(u"menu_opt_language"_s);
    auto* group = new QActionGroup(menu);
    m_languageChoice = m_settings.language();
    // Each language is named in its own words so that it can be found from either UI language;
    // only the automatic entry is translated.
    const std::pair<QString, QString> entries[] = {
        {u"ja"_s, u"日本語"_s}, {u"en"_s, u"English"_s}, {u"auto"_s, text::kLanguageAuto}};
    for (const auto& [choice, label] : entries) {
        QAction* action = menu->addAction(label);
        action->setObjectName(u"menu_opt_language_"_s + choice);
        action->setCheckable(true);
        action->setChecked(choice == m_languageChoice);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] { setLanguage(choice); });
    }
}

void MainWindow::setLanguage(const QString& choice)
{
    // The windows are built anew from the stored choice: one that could not be stored (the
    // write said why) changes nothing, and the menu shows the choice that stands.
    if (!m_settings.put(settings::SettingsStore::Setting::Language, choice)) {
        // The group is exclusive, so checking the stored choice's action again undoes the click
        // the user made.
        for (QAction* action : findChild<QMenu*>(u"menu_opt_language"_s)->actions())
            action->setChecked(action->objectName() == u"menu_opt_language_"_s + m_languageChoice);
        return;
    }
    m_languageChoice = choice;
    // Nothing is rebuilt when the choice resolves to the language already shown, for example
    // "auto" in an environment whose language is the one on screen.
    if (platform::languageFor(choice) == platform::currentLanguage())
        return;
    // main reads this flag after run returns and builds the windows again; endProgram ends the
    // event loop so that run returns.
    m_languageChanged = true;
    endProgram();
}

QString MainWindow::codePageName(int codePage)
{
    // Numbers without an entry are shown bare: 932 gives "932 " with its translated name, while a
    // number not in the table gives only its digits.
    static const std::pair<int, const char*> kNames[] = {
        {932, QT_TRANSLATE_NOOP("Kivra", "日本語 (Shift-JIS)")},  {1250, QT_TRANSLATE_NOOP("Kivra", "中央ヨーロッパ")},
        {1251, QT_TRANSLATE_NOOP("Kivra", "キリル文字")},         {1252, QT_TRANSLATE_NOOP("Kivra", "西ヨーロッパ")},
        {1253, QT_TRANSLATE_NOOP("Kivra", "ギリシャ語")},         {1254, QT_TRANSLATE_NOOP("Kivra", "トルコ語")},
        {1257, QT_TRANSLATE_NOOP("Kivra", "バルト言語")},         {874, QT_TRANSLATE_NOOP("Kivra", "タイ語")},
        {936, QT_TRANSLATE_NOOP("Kivra", "簡体字中国語 (GBK)")},  {949, QT_TRANSLATE_NOOP("Kivra", "韓国語")},
        {950, QT_TRANSLATE_NOOP("Kivra", "繁体字中国語 (Big5)")}, {65001, "Unicode (UTF-8)"},
    };
    for (const auto& [number, name] : kNames)
        if (number == codePage)
            return u"%1 %2"_s.arg(codePage).arg(Ui::tr(name));
    return QString::number(codePage);
}

void MainWindow::setCodePage(const QString& choice)
{
    bool number = false;
    const int codePage = choice.toInt(&number);
    const auto& supported = platform::CodePage::supported();
    // A choice that is neither "auto" nor a number in supported() changes nothing, not even the
    // stored setting.
    if (choice != u"auto"_s && (!number || std::find(supported.begin(), supported.end(), codePage) == supported.end()))
        return; // no entry of the menu gives it
    m_state.code_page = choice;
    m_settings.put(settings::SettingsStore::Setting::CodePage, choice);
    showCodePageChoice();
    // An open project is read again so that its texts are decoded with the new page.
    if (!m_projectPath.isEmpty())
        loadProject(m_projectPath);
}

// The code page the next reading uses: the one chosen, or the guess from the project's files.
void MainWindow::chooseCodePage(const QString& vbpPath)
{
    bool number = false;
    // code_page is stored as text: a number is used as it is, and "auto" makes the guess from the
    // project. Other text gives 0 from toInt without guessing, and the fallback below applies if
    // setActive refuses it.
    const int chosen = m_state.code_page.toInt(&number);
    const bool guessed = !number && m_state.code_page == u"auto"_s;
    const int codePage = guessed ? engine::guessProjectCodePage(vbpPath) : chosen;
    if (!platform::CodePage::setActive(codePage))
        platform::CodePage::setActive(932); // a value no menu entry gives
    const QString name = codePageName(platform::CodePage::active());
    // The status label shows whether the page was chosen or guessed, under its menu name.
    m_codePageLabel->setText((guessed ? text::kCodePageGuessed : text::kCodePageShown).arg(name));
}

void MainWindow::showCodePageChoice()
{
    for (QAction* action : m_codePageMenu->actions())
        if (action->isCheckable())
            action->setChecked(action->data().toString() == m_state.code_page);
}

QString MainWindow::codePageText() const
{
    return m_codePageLabel->text();
}

// Keeps the previous window's geometry and its choices, for startUp to apply after the stored
// settings are read.
void MainWindow::takeOver(const MainWindow& previous)
{
    m_carried.emplace();
    m_carried->geometry = previous.geometry();
    m_carried->choices.takeChoicesFrom(previous.m_state);
}

void MainWindow::startUp(const QString& projectFile)
{
    // A replacing window takes the old one's place and size; a first window starts at the top
    // left.
    if (m_carried)
        setGeometry(m_carried->geometry);
    else
        move(0, 0);
    // The help file stands beside the program; an installed program finds it under share/.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString helpName =
        platform::currentLanguage() == platform::Language::English ? u"Kivra-en.html"_s : u"Kivra.html"_s;
    m_state.help_file = helpName;
    // First beside the program, then under ../share/kivra. If neither exists, help_file stays the
    // bare name.
    for (const QString& candidate :
         {programDir.filePath(helpName), programDir.filePath(u"../share/kivra/"_s + helpName)}) {
        if (QFileInfo::exists(candidate)) {
            m_state.help_file = QFileInfo(candidate).absoluteFilePath();
            break;
        }
    }
    // readStartup fills the state and returns the stored view mode. The carried choices are
    // applied after it, so they win over what is stored.
    const int mode = m_settings.readStartup(m_state);
    if (m_carried) // what the user chose in the windows this one replaces stands
        m_state.takeChoicesFrom(m_carried->choices);
    applyViewMode(mode);
    m_allItemsAction->setChecked(m_state.all_items);
    showCodePageChoice();
    // A named project is opened. A first window without one asks for a file. A replacing window
    // opens its path if it has one, and otherwise nothing.
    if (!projectFile.isEmpty())
        openProjectFile(projectFile);
    else if (!m_carried) // a change of language asks for nothing
        menu_file_open();
}

int MainWindow::run(const QString& projectFile)
{
    show();
    // startUp runs from the event loop once it is running, after the window has been shown, so its
    // dialogs and load run inside a live loop.
    QTimer::singleShot(0, this, [this, projectFile] { startUp(projectFile); });
    return QApplication::exec();
}

void MainWindow::menu_file_open()
{
    QDir::setCurrent(m_state.read_dir);
    platform::FileDialogRequest request;
    request.filter = text::kOpenFilter;
    request.directory = m_state.read_dir;
    const auto chosen = m_interaction.openFileName(request);
    // A cancelled dialog leaves the current project and read_dir as they were.
    if (!chosen)
        return;
    m_state.read_dir = output::directoryFromChoice(*chosen);
    loadProject(*chosen);
}

void MainWindow::openProjectFile(const QString& path)
{
    const QFileInfo info(path);
    // The absolute path is used, so a relative command-line argument also gives the right read
    // directory.
    m_state.read_dir = platform::directoryOf(info.absoluteFilePath());
    loadProject(info.absoluteFilePath());
}

void MainWindow::setAllItems(bool on)
{
    m_state.all_items = on;
    m_allItemsAction->setChecked(on);
    // Stored as "1" or "0". The reload that follows shows or hides the extra items.
    m_settings.put(settings::SettingsStore::Setting::AllItems, on ? u"1"_s : u"0"_s);
    if (!m_projectPath.isEmpty())
        loadProject(m_projectPath);
}

void MainWindow::loadProject(const QString& vbpPath)
{
    // The code check window holds what it read of the project before: its rows would open
    // the comment window on the new project's files.
    if (m_codeCheck)
        m_codeCheck->close();
    // The diagram window is closed for the same reason: it was built on the previous project.
    if (m_diagram)
        m_diagram->close();
    m_projectPath = vbpPath;
    QDir::setCurrent(m_state.read_dir);
    // The guard lasts for the whole load, including the notice building at the end.
    widgets::BusyGuard busy(this);
    // Empty the views once; they are filled once again when the load is done. The previous
    // project's nodes and cells are freed on a thread of their own: that took a tenth of the load.
    if (!m_model.tree.isEmpty() || m_rows.rowCount() > 0) {
        struct Previous
        {
            engine::ProjectModel model;
            engine::ControlRows rows;
            engine::FormBranches forms;
        };
        auto previous =
            std::make_unique<Previous>(Previous{std::move(m_model), std::move(m_rows), std::move(m_waitingForms)});
        // Assigning a new jthread first asks the old one to stop and joins it, so a new load waits
        // for any disposal still running and m_disposal never drops a running thread.
        m_disposal = std::jthread([previous = std::move(previous)]() mutable { previous.reset(); });
    }
    m_model.clear();
    m_rows = {};
    m_waitingForms.clear();
    // Both views are told about the empty data before the load, so during it they show nothing of
    // the previous project.
    m_treeModel->reset();
    m_gridModel->reset(m_rows);
    m_cmb01->clear();
    m_notice->clear();
    m_unreadable.clear();
    show();
    dialogs::ProgressDialog progress(m_state, this);
    // read_dir is stored at every load, before any reading, so it is stored even when the load
    // fails.
    m_settings.put(settings::SettingsStore::Setting::ReadDir, m_state.read_dir);
    // This must come before the reader runs, because the files are decoded with the active page it
    // sets.
    chooseCodePage(vbpPath);

    engine::ProjectModel loaded;
    engine::ControlRows rows;
    rows.setKeepsTexts(true);
    engine::FormBranches waitingForms;
    engine::ProjectReader reader(m_state, &progress);
    reader.setAllItems(m_state.all_items);
    reader.setControlRows(&rows);
    // Form branches are kept aside for the tree model to grow on demand through m_waitingForms.
    reader.setFormBranchesLater(&waitingForms);
    // The load fills locals, which are moved into the members whether or not it succeeded, so a
    // partial load is still shown.
    const bool ok = reader.load(vbpPath, loaded);
    m_model = std::move(loaded);
    m_rows = std::move(rows);
    m_waitingForms = std::move(waitingForms);
    m_treeModel->reset();
    m_gridModel->reset(m_rows);
    m_cmb01->addItems(m_model.fileBox);
    // -1 leaves no file selected, and cmb01_Click ignores a negative index.
    m_cmb01->setCurrentIndex(-1);
    setWindowTitle(m_model.caption);
    if (!m_model.tree.isEmpty())
        m_tre01->expand(m_treeModel->index(0, 0));
    progress.close();
    // A failed load shows only the first warning (value(0) gives an empty string when there is
    // none) and leaves the notices empty.
    if (!ok) {
        m_interaction.message(text::kProjectUnreadable.arg(reader.warnings().value(0)), QString(),
                              platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return;
    }
    m_unreadable = reader.warnings();
    // The load reads the forms only; a module that is not there is found here, without reading it.
    for (int child : engine::ProjectModel::sourceFiles(m_model.tree)) {
        const auto& node = m_model.tree.node(child);
        if (!engine::isModuleImage(node.image))
            continue;
        const QFileInfo module(node.key);
        if (!module.isFile() || !module.isReadable()) {
            const int reason = !module.exists() ? ENOENT : module.isDir() ? EISDIR : EACCES;
            m_unreadable.append(platform::fileErrorMessage(node.key, platform::fileErrorReason(reason)));
        }
    }
    QStringList notices;
    // cancel_flg is set by endProgram and, through the shared state, by the progress dialog.
    if (m_state.cancel_flg)
        notices.append(text::kNoticeCancelled.text().toHtmlEscaped());
    if (!reader.recognisedAnyLine())
        notices.append(text::kNoticeNothingRecognised.text().toHtmlEscaped());
    // %n picks the plural form from the count of unreadable files; the notice label's link handler
    // lists them.
    if (!m_unreadable.isEmpty())
        notices.append(
            u"<a href=\"unreadable\">"_s +
            Ui::tr("読み込めなかったファイルが %n 個あります（クリックで一覧）", nullptr, int(m_unreadable.size()))
                .toHtmlEscaped() +
            u"</a>"_s);
    if (reader.hidden().any())
        notices.append(u"<a href=\"allitems\">"_s + text::kNoticeHidden.arg(reader.hidden().what()).toHtmlEscaped() +
                       u"</a>"_s);
    // The label shows rich text, which is why each notice is HTML-escaped before being joined with
    // the translated separator.
    m_notice->setText(notices.join(Ui::tr("　／　")));
}

void MainWindow::applyViewMode(int mode)
{
    // Only the display changes here; setViewMode also stores the mode.
    m_viewMode = mode;
    for (int i = 0; i < 4; ++i) {
        m_viewActions[size_t(i)]->setChecked(i == mode);
        // The button of the current mode is disabled and its menu entry is checked.
        m_cmd01[size_t(i)]->setEnabled(i != mode);
    }
    if (mode == 0) {
        m_vaSpread1->setVisible(true);
        m_tre01->setVisible(false);
    } else {
        m_vaSpread1->setVisible(false);
        m_tre01->setVisible(true);
        // Modes 1, 2 and 3 give tree styles 0, 6 and 7.
        m_tre01->setTreeStyle(kTreeStyles[mode]);
    }
    // In tree modes the strip is only as high as a button row, so the combo below the buttons
    // falls outside it.
    m_picture0->setFixedHeight(stripHeight(mode));
}

void MainWindow::setViewMode(int mode)
{
    m_settings.put(settings::SettingsStore::Setting::TerrMode, QString::number(mode));
    applyViewMode(mode);
}

void MainWindow::cmb01_Click(int index)
{
    if (index < 0)
        return;
    // The combo text is trimmed and upper-cased, and each row's file column is upper-cased before
    // the comparison, so the match ignores case.
    const QString f = platform::upperText(platform::trimmedView(m_cmb01->itemText(index)));
    widgets::showFirstRow(
        m_vaSpread1, m_rows.rowCount(), [&](int r) { return m_rows.text(r, engine::kColFile); }, engine::kColFile,
        [&](const QString& file) { return platform::upperText(file) == f; });
}

std::optional<QString> MainWindow::saveControlList()
{
    // With no rows there is nothing to save; the callers then do nothing.
    if (m_rows.rowCount() == 0)
        return std::nullopt;
    const auto title = output::controlListTitle(m_model.rootText());
    return windows::exportTextFile(
        this, m_interaction, m_state, title.defaultName, output::kControlListLeading,
        [&](output::TabTextSink& sink) { output::writeControlList(sink, title.title, m_rows); });
}

void MainWindow::menu_file_Save()
{
    saveControlList();
}

void MainWindow::menu_file_excel()
{
    // The registered program is asked for only once the list has been saved.
    if (const auto path = saveControlList())
        output::openInRegisteredProgram(m_interaction, m_state, m_launcher, *path, text::kRegisterFirst);
}

void MainWindow::menu_opt_spd()
{
    dialogs::RegistrationDialog dialog(m_state, m_settings, m_interaction, this);
    dialog.exec();
}

windows::ProjectInfoWindow* MainWindow::projectInfoWindow() const
{
    return m_projectInfo;
}

windows::CustomListWindow* MainWindow::customListWindow() const
{
    return m_customList;
}

void MainWindow::menu_view_modu()
{
    // Nothing happens before a project is loaded.
    if (m_model.tree.isEmpty())
        return;
    // One window: asking again while it is open only brings it forward.
    if (!m_projectInfo) {
        m_projectInfo = new windows::ProjectInfoWindow(output::Services{m_state, m_settings, m_interaction, m_launcher},
                                                       m_model, this);
        m_projectInfo->load();
    }
    widgets::bringToFront(m_projectInfo);
}

void MainWindow::menu_view_custom()
{
    // A negative cstm_last makes the command do nothing.
    if (m_state.project.cstm_last < 0)
        return;
    if (!m_customList)
        m_customList = new windows::CustomListWindow(output::Services{m_state, m_settings, m_interaction, m_launcher},
                                                     m_model, this);
    widgets::bringToFront(m_customList);
}

windows::CodeCheckWindow* MainWindow::codeCheckWindow() const
{
    return m_codeCheck;
}

void MainWindow::menu_view_check()
{
    if (m_model.tree.isEmpty() || m_projectPath.isEmpty())
        return;
    if (!m_codeCheck) {
        m_codeCheck =
            new windows::CodeCheckWindow(output::Services{m_state, m_settings, m_interaction, m_launcher},
                                         m_projectPath, m_model.rootText() + u" Ver"_s + m_state.project.versionText(),
                                         this, [this](const QString& path, const QString& procedure) {
                                             showCommentsOf(path);
                                             if (!procedure.isEmpty())
                                                 commentWindow()->showProcedure(procedure);
                                         });
        m_codeCheck->load();
    }
    widgets::bringToFront(m_codeCheck);
}

windows::DiagramWindow* MainWindow::diagramWindow() const
{
    return m_diagram;
}

void MainWindow::menu_view_diagram()
{
    if (m_model.tree.isEmpty() || m_projectPath.isEmpty())
        return;
    // The file of the current node (a control stands for its file) or grid row; the project's
    // own node, or none, for the file map.
    const platform::KeyedTree& tree = m_model.tree;
    QString file;
    if (m_tre01->isVisible()) {
        const int node = m_treeModel->nodeOf(m_tre01->currentIndex());
        // The root node, or no current node, leaves the file empty, which shows the project map
        // below.
        if (node != platform::KeyedTree::kNone && tree.node(node).key != engine::ProjectModel::kRootKey)
            if (const int fileNode = tree.ancestorBelowTop(node); fileNode != platform::KeyedTree::kNone)
                file = tree.node(fileNode).key;
    } else if (const QModelIndex current = m_vaSpread1->currentIndex(); current.isValid()) {
        // A grid row gives its directory, ending in a separator, followed by its file name.
        file = platform::withTrailingSeparator(platform::trimText(m_rows.text(current.row(), engine::kColPath))) +
               platform::trimText(m_rows.text(current.row(), engine::kColFile));
    }
    if (!m_diagram) {
        m_diagram = new windows::DiagramWindow(
            output::Services{m_state, m_settings, m_interaction, m_launcher}, m_projectPath,
            m_model.rootText() + u" Ver"_s + m_state.project.versionText(), this,
            [this](const QString& path, const QString& procedure) {
                showCommentsOf(path);
                commentWindow()->showProcedure(procedure);
            },
            [this](const QString& path) { selectFile(path); });
        // If the window cannot load, it is closed and nothing is shown.
        if (!m_diagram->load()) {
            m_diagram->close();
            return;
        }
    }
    if (file.isEmpty())
        m_diagram->showProject();
    else
        m_diagram->showFile(file);
    widgets::bringToFront(m_diagram);
}

void MainWindow::selectFile(const QString& path)
{
    // Matching ignores case on both sides.
    const QString wanted = platform::upperText(path);
    if (m_tre01->isVisible()) {
        const platform::KeyedTree& tree = m_model.tree;
        // The loop does not stop at a match, so when several files match, the last one becomes
        // current.
        for (int child : engine::ProjectModel::sourceFiles(tree))
            if (platform::upperText(tree.node(child).key) == wanted)
                m_tre01->setCurrentIndex(m_treeModel->indexOfNode(child));
    } else {
        // The grid: the first row of the file (its directory and name as the grid shows them).
        for (int row = 0; row < m_rows.rowCount(); ++row) {
            const QString dir = platform::withTrailingSeparator(platform::trimText(m_rows.text(row, engine::kColPath)));
            if (platform::upperText(dir + platform::trimText(m_rows.text(row, engine::kColFile))) == wanted) {
                // Column 0 of the first matching row is made current.
                m_vaSpread1->setCurrentIndex(m_gridModel->index(row, 0));
                break;
            }
        }
    }
    widgets::bringToFront(this);
}

void MainWindow::showCommentsOf(const QString& filePath)
{
    windows::CommentWindow* comments = commentWindow();
    QString dir, name;
    platform::splitDirFile(filePath, dir, name);
    const QString shown = comments->fileLabel();
    // The file is read again only when the comment window shows no file, or another file name; the
    // comparison uses the name alone and ignores case.
    if (shown.isEmpty() || platform::upperText(shown) != platform::upperText(name)) {
        m_state.cur_file = filePath;
        QString scratch;
        // The window reads m_state.cur_file. It is called with false, whereas the bulk save passes
        // true and gets a written path back.
        comments->Kiv_Comment(false, scratch);
    }
    widgets::bringToFront(comments);
}

void MainWindow::searchControl(QString c)
{
    // The control's name: its text without the "[caption]" and "(index)" parts.
    c = platform::upperText(c);
    if (const qsizetype b = c.indexOf(u'['); b > 0)
        c.truncate(b);
    if (const qsizetype p = c.indexOf(u'('); p > 0)
        c.truncate(p);
    windows::CommentWindow* comments = commentWindow();
    // An empty list means nothing was read, so no message about a missing procedure is shown.
    if (comments->list().rowCount() == 0)
        return;
    if (!comments->showProcedureOf(c))
        m_interaction.message(c + text::kNoEventProcedure, QString(), platform::MessageIcon::Information,
                              platform::MessageButtons::Ok);
}

void MainWindow::menu_view_comment()
{
    const platform::KeyedTree& tree = m_model.tree;
    if (m_tre01->isVisible()) {
        const int node = m_treeModel->nodeOf(m_tre01->currentIndex());
        // The root node or no node gives no file to show.
        if (node == platform::KeyedTree::kNone || tree.node(node).key == engine::ProjectModel::kRootKey)
            return;
        // A control's file is its ancestor right below the project root; a file key may
        // itself hold "/", so the key is never cut at a "/".
        const int fileNode = tree.ancestorBelowTop(node);
        if (fileNode == platform::KeyedTree::kNone)
            return;
        showCommentsOf(tree.node(fileNode).key);
        // A file node selected by itself shows only its list; any other node also looks up its
        // control.
        if (fileNode != node)
            searchControl(tree.node(node).text);
        return;
    }
    const QModelIndex current = m_vaSpread1->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const QString name = platform::trimText(m_rows.text(row, engine::kColFile));
    const QString dir = platform::withTrailingSeparator(platform::trimText(m_rows.text(row, engine::kColPath)));
    // The grid holds the path upper-cased; the file node holds it as it is on the disk.
    QString path = dir + name;
    for (int child : engine::ProjectModel::sourceFiles(tree))
        if (platform::upperText(tree.node(child).key) == platform::upperText(path)) {
            path = tree.node(child).key;
            break;
        }
    showCommentsOf(path);
    // A form's or module's own row shows its list, as its file node in the tree does.
    if (!engine::ProjectModel::isFileKind(m_rows.text(row, engine::kColKind)))
        searchControl(m_rows.text(row, engine::kColName));
}

void MainWindow::menu_file_cmtall()
{
    {
        // The dialog is closed and destroyed before the work starts.
        dialogs::SaveDirDialog dialog(m_state, this);
        dialog.exec();
    }
    if (!m_state.dir_ok)
        return;
    windows::followSaveDir(m_state);
    // The files' keys, taken now: the comment window lets events run file after file, and
    // nothing of the tree is held meanwhile.
    QStringList files;
    for (int child : engine::ProjectModel::sourceFiles(m_model.tree))
        files.append(m_model.tree.node(child).key);
    if (files.empty())
        return;
    // Said once here, not once for every comment file that stores the directory, and before the
    // hourglass.
    if (!settings::SettingsStore::canStore(m_state.save_dir))
        m_settings.sayCannotStore(settings::SettingsStore::Setting::SaveDir);
    widgets::BusyGuard busy(this);
    // The lost characters are taken and discarded first, so the report at the end covers only
    // these writes.
    platform::CodePage::takeLostCharacters(); // only what these writes lose is said

    // At most 1002 files, as many as the command line was ever given; every file when all
    // items are shown.
    constexpr qsizetype kMostBulkFiles = 1002;
    dialogs::ProgressDialog progress(m_state, this);
    QStringList written;
    QStringList failures;
    windows::CommentWindow* comments = commentWindow();
    // With 1500 files and all items off, 1002 are written; with all items on, all 1500 are.
    const qsizetype count = m_state.all_items ? files.size() : std::min<qsizetype>(files.size(), kMostBulkFiles);
    // The end flag is checked before each file, so closing the window stops the loop between
    // files, and the return below skips every message.
    for (qsizetype i = 0; i < count && !m_ending; ++i) {
        m_state.cur_file = files[i];
        progress.setCount(int(i) + 1, int(count));
        progress.setFile(m_state.cur_file);
        QString path;
        const output::CommentSave saved = comments->Kiv_Comment(true, path);
        if (saved.outcome == output::CommentSave::Written)
            written.append(saved.path);
        else if (saved.outcome == output::CommentSave::Failed)
            failures.append(saved.message);
    }
    if (m_ending)
        return;
    windows::sayLostCharacters(this);
    if (!failures.isEmpty())
        m_interaction.message(text::kCommentFilesFailed.arg(failures.join(u'\n')), QString(),
                              platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
    // Nothing to open: neither a launch nor a request to register a program for it.
    if (written.isEmpty())
        return;
    if (m_state.app_exe.isEmpty()) {
        m_interaction.message(text::kSetProgramPath, QString(), platform::MessageIcon::Question,
                              platform::MessageButtons::Ok);
        return;
    }
    // All written files are handed to the registered program in one launch, with its stored
    // options.
    m_launcher.launch(m_state.app_exe, m_state.app_opt, written);
}

void MainWindow::menu_file_report()
{
    if (m_projectPath.isEmpty())
        return;
    using Setting = settings::SettingsStore::Setting;
    platform::FileDialogRequest request;
    request.title = text::kReportFolder;
    // The stored report folder comes first; otherwise the save directory is offered.
    request.directory = m_settings.storedValue(Setting::ReportDir).value_or(m_state.save_dir);
    const auto chosen = m_interaction.directoryName(request);
    if (!chosen)
        return;
    // Native separators with a trailing one, both for the stored value and for the report writer.
    const QString dir = platform::withTrailingSeparator(QDir::toNativeSeparators(*chosen));
    m_settings.PutChosenValue(Setting::ReportDir, dir);

    output::ReportWrite written;
    {
        // The busy guard and the progress dialog end with this block, before any message is shown.
        widgets::BusyGuard busy(this);
        dialogs::ProgressDialog progress(m_state, this);
        // The report cannot be cancelled.
        progress.setCancelEnabled(false);
        code::ProjectReport report;
        code::ProjectCode code;
        // The report's findings as the code check window shows them, under the same settings.
        if (code::buildCodeReport(m_projectPath, report, code, &progress, nullptr,
                                  code::storedCheckSettings(m_settings.filePath(u"Kivra.ini"_s))))
            written = output::writeReport(report, code, output::generationDate(), dir, &progress);
        else
            written.errors = report.warnings;
    }
    if (m_ending)
        return;
    if (!written.ok) {
        m_interaction.message(text::kReportFailed.arg(written.errors.join(u'\n')), QString(),
                              platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return;
    }
    if (!m_launcher.openDocument(written.index))
        m_interaction.message(text::kReportNotOpened.arg(written.index), QString(), platform::MessageIcon::Exclamation,
                              platform::MessageButtons::Ok);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Tab in the tree brings the comment window forward once it has shown a file.
    if (watched == m_tre01 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && m_commentWindow &&
        !platform::trimText(m_commentWindow->fileLabel()).isEmpty()) {
        widgets::bringToFront(m_commentWindow.get());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window has no client area to lay out.
    if (!isMinimized())
        layoutClientArea();
}

void MainWindow::endProgram()
{
    // The program ends at once: nothing is asked and nothing is written. A load that runs
    // stops at its next look at the cancel flag; the event loops end as soon as they are back.
    m_ending = true;
    // The cancel flag stops a running load or report; the loops over comment files check m_ending
    // instead.
    m_state.cancel_flg = true;
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is accepted without asking anything; endProgram then ends the event loop.
    event->accept();
    endProgram();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const auto urls = event->mimeData()->urls();
    // A drag is only accepted for exactly one local file whose name ends in .vbp, in any case.
    if (urls.size() == 1 && urls.first().isLocalFile() &&
        urls.first().toLocalFile().endsWith(u".vbp"_s, Qt::CaseInsensitive))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const auto urls = event->mimeData()->urls();
    // The extension was checked when the drag entered. Here only a single local file is taken, and
    // it goes through openProjectFile like a command-line path.
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        openProjectFile(urls.first().toLocalFile());
    }
}

} // namespace kivra::browser
