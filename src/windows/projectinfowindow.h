#pragma once

#include "engine/projectinfo.h"
#include "engine/projectmodel.h"
#include "output/services.h"

#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QComboBox;
class QPushButton;
class QTableView;

namespace kivra::widgets {
class SheetModel;
}

namespace kivra::windows {

/// "ﾌﾟﾛｼﾞｪｸﾄ情報": the six lists of the project information, one at a time.
class ProjectInfoWindow : public QMainWindow
{
    Q_OBJECT
public:
    ProjectInfoWindow(const output::Services& services, const engine::ProjectModel& project, QWidget* mainWindow);
    ~ProjectInfoWindow() override;

    /// Places the window, shows the stored list and runs the analysis.
    void load();
    /// Shows list i (0 to 5) and stores it as "ProjMode".
    void switchList(int i);
    int currentList() const { return m_current; }
    /// Scrolls every list that holds rows of the file chosen in the file box.
    void cmb01_Click(int index);
    void mnu_file_save();
    void mnu_file_excel();

    const engine::ProjectInfo& info() const { return m_info; }
    QTableView* grid(int list) const { return m_grids[size_t(list)]; }
    QComboBox* fileBox() const { return m_cmb01; }
    QWidget* toolbarStrip() const { return m_picture0; }
    int stripHeight(int list) const;

private:
    void showList(int i);
    std::optional<QString> exportFile();

    output::Services m_services;
    const engine::ProjectModel& m_project;
    QWidget* m_mainWindow;
    engine::ProjectInfo m_info;
    std::array<widgets::SheetModel*, engine::kInfoLists> m_models{};
    std::array<QTableView*, engine::kInfoLists> m_grids{};
    std::array<QPushButton*, engine::kInfoLists> m_cmd01{};
    std::array<QAction*, engine::kInfoLists> m_viewActions{};
    QWidget* m_picture0 = nullptr;
    QComboBox* m_cmb01 = nullptr;
    QString m_projCap;
    int m_current = -1;
};

} // namespace kivra::windows
