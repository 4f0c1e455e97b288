#pragma once

#include "code/projectcode.h"
#include "code/projectreport.h"
#include "output/services.h"
#include "platform/sheet.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace kivra::widgets {
class SheetModel;
}

namespace kivra::windows {

/// "コード診断": the findings of the code's checks and each procedure's metrics, one list at a
/// time, each sortable by any column.
class CodeCheckWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum List { Findings = 0, Metrics = 1 };
    /// Opens the comment window on a file (its path as the project names it) at a procedure.
    using ShowProcedure = std::function<void(const QString& path, const QString& procedure)>;

    CodeCheckWindow(const output::Services& services, QString projectPath, QString projectCaption, QWidget* mainWindow,
                    ShowProcedure show);
    ~CodeCheckWindow() override;

    /// Places the window, reads the project's code (the progress window shows the files) and
    /// fills both lists.
    void load();
    void switchList(int list);
    int currentList() const { return m_current; }
    /// Shows only the findings of the rule chosen in the rule box (its first entry: all).
    void ruleChosen(int index);
    /// The comment window on the file and procedure of a row of the shown list.
    void openRow(const QModelIndex& index);
    void mnu_file_save();
    void mnu_settings();

    QTableView* grid(int list) const { return m_grids[size_t(list)]; }
    QComboBox* ruleBox() const { return m_rules; }
    const code::ProjectCode& code() const { return m_code; }
    /// The status bar's counts of the findings per severity.
    QString countsText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    code::CheckSettings storedSettings() const;

    output::Services m_services;
    QString m_projectPath;
    QString m_projectCaption;
    QWidget* m_mainWindow;
    ShowProcedure m_show;
    code::ProjectReport m_report;
    code::ProjectCode m_code;
    std::array<platform::Sheet, 2> m_sheets;
    /// Per row of each sheet: the file (index in the report) and the procedure it stands in.
    std::array<std::vector<std::pair<int, QString>>, 2> m_places;
    std::array<widgets::SheetModel*, 2> m_models{};
    std::array<QSortFilterProxyModel*, 2> m_sorted{};
    std::array<QTableView*, 2> m_grids{};
    std::array<QPushButton*, 2> m_buttons{};
    QComboBox* m_rules = nullptr;
    int m_current = Findings;
};

} // namespace kivra::windows
