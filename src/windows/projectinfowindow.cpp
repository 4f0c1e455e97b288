/*
 * Builds the project information window: a strip of six list buttons and a file box over a stack
 * of six table views, each view fed by a SheetModel over one list of m_info, with a View menu that
 * mirrors the buttons. load() places the window, shows the stored list, then runs
 * ProjectInfoAnalyzer into m_info while this window and the main window are both busy, and resets
 * every model and refills the file box. The title gets the project caption only when the analysis
 * succeeds. switchList() stores the chosen list before showing it, while showList() only changes
 * what is shown. The File menu writes m_info as TAB-separated text through exportTextFile and can
 * open the result in the registered program.
 */
#include "projectinfowindow.h"

#include "dialogs/columnmemory.h"
#include "dialogs/progressdialog.h"
#include "dialogs/versionbox.h"
#include "output/controllist.h"
#include "output/launch.h"
#include "output/projectinfoexport.h"
#include "platform/interaction.h"
#include "platform/textrules.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"
#include "widgets/busyguard.h"
#include "widgets/menuentry.h"
#include "widgets/sheetmodel.h"
#include "widgets/twips.h"
#include "windows/exportfile.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivra::windows {

namespace {

namespace text {
const platform::UiText kDesignCaption{QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報")};
// Window title prefixes, indexed by list number; the caption from m_projCap is appended after the
// trailing spaces.
const platform::UiText kListTitle[6] = {QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 ﾌｧｲﾙ一覧   "),
                                        QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 共通ﾌﾟﾛｼｰｼﾞｬ一覧   "),
                                        QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 共通定数一覧   "),
                                        QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 共通変数一覧   "),
                                        QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 ﾕｰｻﾞ定義型一覧   "),
                                        QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼﾞｪｸﾄ情報 その他   ")};
// Button captions in list order; the two with the "button" context can be translated apart from
// the same source text used elsewhere.
const platform::UiText kButtons[6] = {QT_TRANSLATE_NOOP("Kivra", "ﾌｧｲﾙ"),
                                      QT_TRANSLATE_NOOP("Kivra", "ﾌﾟﾛｼｰｼﾞｬ"),
                                      QT_TRANSLATE_NOOP3("Kivra", "共通定数", "button"),
                                      QT_TRANSLATE_NOOP3("Kivra", "共通変数", "button"),
                                      QT_TRANSLATE_NOOP("Kivra", "ﾕｰｻﾞ定義型"),
                                      QT_TRANSLATE_NOOP("Kivra", "その他")};
// View menu entries in list order; the letter after & is the menu mnemonic.
const platform::UiText kViewEntries[6] = {
    QT_TRANSLATE_NOOP("Kivra", "ﾌｧｲﾙ一覧(&F)"),       QT_TRANSLATE_NOOP("Kivra", "共通ﾌﾟﾛｼｰｼﾞｬ一覧(&P)"),
    QT_TRANSLATE_NOOP("Kivra", "共通定数一覧(&T)"),   QT_TRANSLATE_NOOP("Kivra", "共通変数一覧(&V)"),
    QT_TRANSLATE_NOOP("Kivra", "ﾕｰｻﾞ定義型一覧(&Y)"), QT_TRANSLATE_NOOP("Kivra", "その他の情報(&E)")};
const platform::UiText kMenuView{QT_TRANSLATE_NOOP("Kivra", "表示(&V)")};
// Passed to openInRegisteredProgram, which shows it when no program has been registered.
const platform::UiText kRegisterFirst{QT_TRANSLATE_NOOP("Kivra", "アプリケーションの登録を行ってください")};
} // namespace text

// Column widths in character widths; 0 hides a column that is still exported.
const std::vector<double> kWidths[6] = {
    {10.75, 10.25, 7.87, 6.5, 8, 5.87}, {0, 10.25, 4.12, 21.62},
    {0, 10.25, 15.75, 14.75, 16.37},    {0, 10.25, 20, 8, 21.62},
    {0, 10.25, 15.75, 14.75, 8, 16.37}, {11, 24.62},
};
// Left edges of the six list buttons in twips, one every 1080, converted by placeToolButton
// together with the 1095 and the row height passed beside them.
constexpr int kButtonLeft[6] = {0, 1080, 2160, 3240, 4320, 5400};

} // namespace

// The window has no Qt parent, so it is its own top-level window. m_project is held by reference,
// so the ProjectModel must outlive this window.
ProjectInfoWindow::ProjectInfoWindow(const output::Services& services, const engine::ProjectModel& project,
                                     QWidget* mainWindow)
    : QMainWindow(nullptr), m_services(services), m_project(project), m_mainWindow(mainWindow)
{
    // The grids' column-width keys, Kivra_P1 to Kivra_P6, are built from the same stem.
    setObjectName(u"Kivra_P"_s);
    setWindowTitle(text::kDesignCaption);
    // Qt deletes the window when it closes, so whoever keeps a pointer to it must drop it then.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_picture0 = new QWidget(central);
    m_picture0->setObjectName(u"Picture0"_s);
    // The height of the 255-twip button row, which also places the file box below it.
    const int row = widgets::buttonRowHeight(this, 255);
    for (int i = 0; i < engine::kInfoLists; ++i) {
        auto* button = new QPushButton(text::kButtons[i], m_picture0);
        button->setObjectName(u"cmd01_%1"_s.arg(i));
        widgets::placeToolButton(button, this, kButtonLeft[i], 1095, row);
        // Button i does what View entry i does; both go through switchList, so the choice is
        // stored.
        connect(button, &QPushButton::clicked, this, [this, i] { switchList(i); });
        m_cmd01[size_t(i)] = button;
    }
    m_cmb01 = new QComboBox(m_picture0);
    m_cmb01->setObjectName(u"cmb01"_s);
    // The file box sits at 360 twips or one pixel below the button row, whichever is lower. It
    // only shows when stripHeight makes the strip tall enough to hold it.
    m_cmb01->setGeometry(0, qMax(widgets::twipsToPixelsY(this, 360), row + 1), widgets::twipsToPixelsX(this, 3855),
                         m_cmb01->sizeHint().height());
    // activated fires only on a user choice, so the setCurrentIndex(-1) in load() scrolls nothing.
    connect(m_cmb01, &QComboBox::activated, this, &ProjectInfoWindow::cmb01_Click);

    auto* picture1 = new QWidget(central);
    picture1->setObjectName(u"Picture1"_s);
    auto* stack = new QStackedLayout(picture1);
    for (int i = 0; i < engine::kInfoLists; ++i) {
        auto* view = new QTableView(picture1);
        view->setObjectName(u"vaSpread%1"_s.arg(i + 1));
        // Each model is created over m_info's list i while that list is still empty; load() resets
        // the models once the analysis has filled the lists.
        auto* model = new widgets::SheetModel(m_info.lists[size_t(i)], engine::ProjectInfo::headers(i), this);
        // The file list's size, steps and procedure-count columns are declared numeric to the
        // model.
        if (i == engine::kInfoFiles)
            model->setNumericColumns({engine::kFileColSize, engine::kFileColSteps, engine::kFileColProcs});
        view->setModel(model);
        widgets::setUpGridView(view, this, kWidths[i]);
        // Widths saved under Kivra_P1 to Kivra_P6 replace the kWidths defaults, so each list keeps
        // its own column widths.
        dialogs::fitColumns(view, m_services.settings, u"Kivra_P%1"_s.arg(i + 1));
        // The "other" list has no row numbers.
        if (i == engine::kInfoOther)
            view->verticalHeader()->hide();
        stack->addWidget(view);
        m_models[size_t(i)] = model;
        m_grids[size_t(i)] = view;
    }
    layout->addWidget(m_picture0);
    // The stretch factor of 1 gives the grids all the height left over by the strip, whose height
    // showList fixes.
    layout->addWidget(picture1, 1);
    setCentralWidget(central);

    widgets::MenuBuilder add(this);
    QMenu* file = add.menu(widgets::fileMenu::kMenu);
    add(file, u"mnu_file_save"_s, widgets::fileMenu::kSave, QKeySequence(u"Ctrl+S"_s), [this] { mnu_file_save(); });
    add(file, u"mnu_file_excel"_s, widgets::fileMenu::kSaveOpen, {}, [this] { mnu_file_excel(); });
    file->addSeparator();
    add(file, u"mnu_file_close"_s, widgets::fileMenu::kClose, QKeySequence(u"Ctrl+H"_s), [this] { close(); });
    file->addSeparator();
    // Ctrl+X ends the whole application with exit code 0, not just this window.
    add(file, u"mnu_file_end"_s, widgets::fileMenu::kEnd, QKeySequence(u"Ctrl+X"_s), [] { QCoreApplication::exit(0); });
    QMenu* view = add.menu(text::kMenuView);
    for (int i = 0; i < engine::kInfoLists; ++i) {
        // Ctrl+F1 to Ctrl+F6 choose lists 0 to 5. The entries are checkable, and showList keeps
        // only the current one checked.
        m_viewActions[size_t(i)] = add(view, u"mnu_view_sub_%1"_s.arg(i), text::kViewEntries[i],
                                       QKeySequence(u"Ctrl+F%1"_s.arg(i + 1)), [this, i] { switchList(i); });
        m_viewActions[size_t(i)]->setCheckable(true);
    }
    dialogs::addHelpMenu(this, m_services.launcher, m_services.interaction, m_services.state, QString(),
                         u"menu_help_help"_s, u"mnu_help_Ver"_s);
    // The height adds the menu bar to 5175 twips, so the area below the menu keeps the full 5175
    // twips.
    resize(widgets::twipsToPixelsX(this, 7590), widgets::twipsToPixelsY(this, 5175) + menuBar()->sizeHint().height());
}

ProjectInfoWindow::~ProjectInfoWindow() = default;

// Lists 1 to 4 get a strip tall enough for the file box: at least 615 twips, and 2 pixels past the
// box's bottom. Lists 0 and 5 get only the button row, which clips the box out of sight.
int ProjectInfoWindow::stripHeight(int list) const
{
    const int row = widgets::buttonRowHeight(this, 255);
    if (list > 0 && list < 5)
        return qMax(widgets::twipsToPixelsY(this, 615), m_cmb01->geometry().bottom() + 2);
    return row;
}

void ProjectInfoWindow::showList(int i)
{
    // m_current is set first; load() reads it later to build the title.
    m_current = i;
    for (int k = 0; k < engine::kInfoLists; ++k) {
        m_viewActions[size_t(k)]->setChecked(k == i);
        // The current list's button is disabled, so pressing it again cannot happen.
        m_cmd01[size_t(k)]->setEnabled(k != i);
    }
    // The stack is reached through the first grid's parent, picture1, whose layout is the
    // QStackedLayout made in the constructor.
    static_cast<QStackedLayout*>(m_grids[0]->parentWidget()->layout())->setCurrentWidget(m_grids[size_t(i)]);
    m_picture0->setFixedHeight(stripHeight(i));
}

void ProjectInfoWindow::switchList(int i)
{
    // Stored both in the run state and under ProjMode in the settings, so the next window opens on
    // this list. The result of put is not checked.
    m_services.state.proj_mode = std::int16_t(i);
    m_services.settings.put(settings::SettingsStore::Setting::ProjMode, QString::number(i));
    showList(i);
    // m_projCap stays empty until a load() succeeds, so before then the title holds only the list
    // name.
    setWindowTitle(text::kListTitle[i] + m_projCap);
}

void ProjectInfoWindow::load()
{
    // Placed next to the main window using the offsets 1000 and 2000.
    widgets::placeBeside(this, m_mainWindow, 1000, 2000);
    // A stored list number out of range shows the public procedures without storing anything.
    const int mode = m_services.state.proj_mode;
    // Example: a stored ProjMode of 7 shows the procedures list. showList stores nothing, so 7
    // stays in the settings.
    showList(mode >= 0 && mode < engine::kInfoLists ? mode : engine::kInfoProcedures);

    bool analysed = false;
    {
        // The main window too: while the analysis reads its project on other threads and lets
        // events run, opening another project there would free what is being read.
        widgets::BusyGuard busy(this);
        // The main window is made busy too (see above); both guards are released at the end of
        // this block, after the models are reset.
        widgets::BusyGuard mainBusy(m_mainWindow);
        dialogs::ProgressDialog progress(m_services.state, m_mainWindow);
        // With cancel disabled, the analysis runs to its end or fails on its own.
        progress.setCancelEnabled(false);
        // Fills m_info. False leaves the title as showList set it, and no caption is added.
        analysed = engine::ProjectInfoAnalyzer::analyze(m_project.tree, m_services.state.project, m_info, &progress);
        // Reset even after a failed analysis, so the grids show whatever m_info now holds.
        for (widgets::SheetModel* model : m_models)
            model->reset();
        m_cmb01->clear();
        m_cmb01->addItems(m_info.fileBox);
        // Index -1 means no file is chosen, which is the case cmb01_Click ignores.
        m_cmb01->setCurrentIndex(-1);
    }
    if (!analysed)
        return;
    const engine::ProjectValues& v = m_services.state.project;
    // Example: a root text of "Orders" and a version text of "1.0.3" give the caption "Orders
    // Ver1.0.3", which follows the list title.
    m_projCap = m_project.rootText() + u" Ver"_s + v.versionText();
    setWindowTitle(text::kListTitle[m_current] + m_projCap);
}

void ProjectInfoWindow::cmb01_Click(int index)
{
    // -1 arrives when the box is empty or has no choice.
    if (index < 0)
        return;
    // The chosen name is trimmed and upper-cased, and each file cell is upper-cased, so
    // "form1.frm" matches "FORM1.FRM". The cells themselves are not trimmed.
    const QString n = platform::upperText(platform::trimmedView(m_cmb01->itemText(index)));
    // Only the lists from procedures to types are scrolled: the file list and the "other" list
    // stay as they are.
    for (int list = engine::kInfoProcedures; list <= engine::kInfoTypes; ++list) {
        widgets::showFirstRow(m_grids[size_t(list)], m_info.lists[size_t(list)], engine::kInfoColFile,
                              engine::kInfoColFile,
                              [&](const QString& file) { return platform::upperText(file) == n; });
    }
}

std::optional<QString> ProjectInfoWindow::exportFile()
{
    // A project with no file rows exports nothing and asks no question.
    if (m_info.lists[engine::kInfoFiles].rowCount() < 1)
        return std::nullopt;
    // The proposed name comes from exportTitle, given the project's root text, the "_pj.txt"
    // suffix and "PrijInfo.txt".
    const auto title = output::exportTitle(m_project.rootText(), u"_pj.txt"_s, u"PrijInfo.txt"_s);
    // kProjectInfoLeading tells the sink how the empty cells that begin a row are written.
    return exportTextFile(this, m_services.interaction, m_services.state, title.defaultName,
                          output::kProjectInfoLeading,
                          [&](output::RowSink& sink) { output::writeProjectInfo(sink, m_info); });
}

void ProjectInfoWindow::mnu_file_save()
{
    // The path is not needed here: a cancel or a failed write has already been handled inside
    // exportFile.
    exportFile();
}

void ProjectInfoWindow::mnu_file_excel()
{
    // The program is started only when a file was actually written.
    if (const auto path = exportFile())
        output::openInRegisteredProgram(m_services.interaction, m_services.state, m_services.launcher, *path,
                                        text::kRegisterFirst);
}

} // namespace kivra::windows
