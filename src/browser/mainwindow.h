#pragma once

#include "engine/controlrows.h"
#include "engine/formbranches.h"
#include "engine/projectmodel.h"
#include "settings/runstate.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace kivra::platform {
class Interaction;
class Launcher;
} // namespace kivra::platform
namespace kivra::widgets {
class TreeModel;
} // namespace kivra::widgets
namespace kivra::settings {
class SettingsStore;
}
namespace kivra::windows {
class CommentWindow;
class CustomListWindow;
class CodeCheckWindow;
class DiagramWindow;
class ProjectInfoWindow;
} // namespace kivra::windows

namespace kivra::browser {

class ControlGridModel;

class ControlTreeView;

/// The control browser: tree and grid of the loaded project, toolbar, menus.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(settings::RunState& state, settings::SettingsStore& settings, platform::Interaction& interaction,
               platform::Launcher& launcher, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Start-up: place the window, find the help file, read the settings, apply the stored view
    /// mode, then open a project (projectFile when given, else through the open dialog).
    void startUp(const QString& projectFile = {});
    /// The program's run: shows the window, starts it up from within the event loop (so that
    /// closing the window ends the program at any moment, the start-up load included) and
    /// runs the loop until the program ends. Returns the exit code.
    int run(const QString& projectFile);

    /// Before run(): this window replaces previous, which showed the program in another
    /// language. It keeps what the user chose in that run (the folders, the program that opens
    /// written files, the view of the project information, the reading of all items, the code
    /// page) and its place on the screen, and asks for no project when that one showed none.
    void takeOver(const MainWindow& previous);

    /// The open-project command: asks for a project file, then loads it.
    void menu_file_open();
    /// Loads a project file chosen elsewhere (command line, drop).
    void openProjectFile(const QString& path);

    /// Switches the view mode (0 grid, 1 to 3 tree styles) and stores it.
    void setViewMode(int mode);
    /// The same without storing it (start-up).
    void applyViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    /// The notice about the last load in the status bar (empty when all went well).
    QLabel* noticeLabel() const { return m_notice; }

    /// Writes the control list to a text file chosen in the save dialog.
    void menu_file_Save();
    /// The same, then opens the file in the registered program.
    void menu_file_excel();
    /// The registration dialog of the external program.
    void menu_opt_spd();
    /// Switches the reading of all items (VB5/6 items, no 100-file cut), stores it and loads
    /// the loaded project again.
    void setAllItems(bool on);
    /// Reads projects in choice (a code page's number, or "auto") from now on, stores it and
    /// reads the project again.
    void setCodePage(const QString& choice);
    /// Shows the windows in choice ("ja", "en" or "auto") from now on and stores it. When that
    /// changes the language in use, the program's run ends with languageChanged() true: the
    /// windows are built anew in the new language (the application does so) and the project
    /// is read again.
    void setLanguage(const QString& choice);
    bool languageChanged() const { return m_languageChanged; }
    /// The project file loaded last; empty before the first.
    const QString& projectPath() const { return m_projectPath; }
    /// The status bar's text of the code page in use.
    QString codePageText() const;
    /// "1252 西ヨーロッパ": a code page as the menu and the status bar name it.
    static QString codePageName(int codePage);
    /// The project information window; nothing while no project is loaded.
    void menu_view_modu();
    /// The custom-control list; nothing when the project has no custom control.
    void menu_view_custom();
    /// "コード診断": the checks' findings and the procedures' metrics; nothing while no project
    /// is loaded.
    void menu_view_check();
    /// "関連図": the diagram of the file selected in the tree or the grid, or of the project.
    void menu_view_diagram();

    /// The comment view of the file selected in the tree or the grid, moved to the selected
    /// control's event procedures.
    void menu_view_comment();
    /// Writes the comment file of every source file into a chosen directory, then opens them
    /// all in the registered program.
    void menu_file_cmtall();
    /// Writes the HTML report of the loaded project (all items) into a chosen folder, then opens
    /// its index.html in the desktop's browser.
    void menu_file_report();
    /// The comment window (created on first use).
    windows::CommentWindow* commentWindow();

    /// Scrolls the grid to the first row of the file chosen in the file box.
    void cmb01_Click(int index);

    const engine::ProjectModel& model() const { return m_model; }
    ControlTreeView* tree() const { return m_tre01; }
    QTableView* grid() const { return m_vaSpread1; }
    QComboBox* fileBox() const { return m_cmb01; }
    QWidget* toolbarStrip() const { return m_picture0; }
    /// Height of the toolbar strip in a view mode, in pixels.
    int stripHeight(int mode) const;

    /// The project information and custom-control windows while they are open.
    windows::ProjectInfoWindow* projectInfoWindow() const;
    windows::CustomListWindow* customListWindow() const;
    windows::CodeCheckWindow* codeCheckWindow() const;
    windows::DiagramWindow* diagramWindow() const;
    /// Selects a source file (its key in the tree) in the tree, or its first row in the grid.
    void selectFile(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildToolbar();
    void buildClientArea();
    void buildMenus();
    void buildCodePageMenu(QMenu* menu);
    void buildLanguageMenu(QMenu* menu);
    void chooseCodePage(const QString& vbpPath);
    void showCodePageChoice();
    void layoutClientArea();
    void loadProject(const QString& vbpPath);
    void endProgram();
    /// The control-list export; the written path, or nothing when nothing was written.
    std::optional<QString> saveControlList();
    /// Shows the comment list of a file, rebuilding it only for another bare file name.
    void showCommentsOf(const QString& filePath);
    void searchControl(QString controlText);

    settings::RunState& m_state;
    settings::SettingsStore& m_settings;
    platform::Interaction& m_interaction;
    platform::Launcher& m_launcher;
    /// The project: its tree (a form's controls hung in it when the form's node is first
    /// opened), its file box and caption, and the grid's rows, kept as their bytes.
    engine::ProjectModel m_model;
    engine::ControlRows m_rows;
    engine::FormBranches m_waitingForms;
    /// Frees the previous project's model while the next one loads.
    std::jthread m_disposal;
    widgets::TreeModel* m_treeModel = nullptr;
    ControlGridModel* m_gridModel = nullptr;

    QWidget* m_picture0 = nullptr;
    QWidget* m_picture1 = nullptr;
    ControlTreeView* m_tre01 = nullptr;
    QTableView* m_vaSpread1 = nullptr;
    QComboBox* m_cmb01 = nullptr;
    std::array<QPushButton*, 4> m_cmd01{};
    std::array<QPushButton*, 4> m_cmd02{};
    QPushButton* m_cmd03 = nullptr; ///< "関連図"
    std::array<QAction*, 4> m_viewActions{};
    int m_viewMode = 3;
    /// The program is ending: long operations stop at their next look.
    bool m_ending = false;
    /// The status bar's notice about the last load, and the files it could not read.
    QLabel* m_notice = nullptr;
    QLabel* m_codePageLabel = nullptr;
    QMenu* m_codePageMenu = nullptr;
    bool m_languageChanged = false;
    /// The language choice that stands: the stored one.
    QString m_languageChoice;
    struct Carried
    {
        QRect geometry;
        settings::RunState choices;
    };
    /// Set by takeOver().
    std::optional<Carried> m_carried;
    QStringList m_unreadable;
    /// The project file of the last load, loaded again when the reading changes.
    QString m_projectPath;
    QAction* m_allItemsAction = nullptr;
    std::unique_ptr<windows::CommentWindow> m_commentWindow;
    QPointer<windows::ProjectInfoWindow> m_projectInfo;
    QPointer<windows::CustomListWindow> m_customList;
    QPointer<windows::CodeCheckWindow> m_codeCheck;
    QPointer<windows::DiagramWindow> m_diagram;
};

} // namespace kivra::browser
