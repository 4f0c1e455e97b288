#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QTableView;

namespace kivra::widgets {

/// Column widths of a grid as a reader wants them. After every reset of the grid's model each
/// visible column is fitted to what it holds: never narrower than the width it was given when
/// this was made, never so wide that one long cell pushes the others away. The last visible
/// column takes what is left of the view's width. A cell cut short shows its whole text as a
/// tooltip. A width the user sets by dragging a column's edge is kept (through save) and wins
/// over the fitting, now and in later runs (through load).
class GridColumns : public QObject
{
public:
    using Load = std::function<std::optional<int>(int column)>;
    using Save = std::function<void(int column, int width)>;

    GridColumns(QTableView* view, Load load, Save save);
    /// Writes a width the user has just set, when the window closes before it was written.
    ~GridColumns() override;

    /// Fits the columns to the rows the model holds now, or when the grid is shown again if it is
    /// hidden.
    void fit();
    /// The widest a fitted column becomes.
    int widthCap() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userResized(int column, int width);
    void saveUserWidths();
    int lastVisibleColumn() const;

    QTableView* m_view;
    // Kept apart: while the view is being destroyed its viewports still send events here, and the
    // view can no longer be asked for them.
    QWidget* m_viewport;
    QWidget* m_headerViewport;
    Load m_load;
    Save m_save;
    std::vector<int> m_minimum;
    std::vector<std::optional<int>> m_userWidth;
    std::set<int> m_unsaved;
    QTimer m_saveTimer;
    bool m_dragging = false;
    bool m_fitDue = false; // the rows changed while the grid was hidden
};

} // namespace kivra::widgets
