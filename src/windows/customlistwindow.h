#pragma once

#include "engine/projectmodel.h"
#include "output/services.h"

#include <QMainWindow>

class QTreeWidget;

namespace kivra::windows {

/// "ｶｽﾀﾑｺﾝﾄﾛｰﾙ一覧": the custom controls of the loaded project (file and class identifier in two
/// aligned columns), with save and copy.
class CustomListWindow : public QMainWindow
{
    Q_OBJECT
public:
    CustomListWindow(const output::Services& services, const engine::ProjectModel& project, QWidget* mainWindow);

    /// Saves the list of the project loaded now (which may differ from the one shown).
    void mnu_File_save();
    void mnu_edit_Copy();
    QTreeWidget* list() const { return m_lst01; }

private:
    output::Services m_services;
    const engine::ProjectModel& m_project;
    QTreeWidget* m_lst01;
};

} // namespace kivra::windows
