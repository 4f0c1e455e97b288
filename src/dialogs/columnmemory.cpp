/*
 * Reads a grid's stored column widths once and gives them to a new GridColumns on the view, with a
 * callback that saves each width set later under the grid's name.
 */
#include "columnmemory.h"

#include "settings/settingsstore.h"

#include "widgets/gridcolumns.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace kivra::dialogs {

widgets::GridColumns* fitColumns(QTableView* view, settings::SettingsStore& store, const QString& grid)
{
    const std::vector<std::optional<int>> stored = store.columnWidths(grid, view->model()->columnCount());
    // Columns beyond the stored list get nullopt; store is captured by reference, so it must
    // outlive the returned object.
    return new widgets::GridColumns(
        view, [stored](int column) { return size_t(column) < stored.size() ? stored[size_t(column)] : std::nullopt; },
        [&store, grid](int column, int width) { store.storeColumnWidth(grid, column, width); });
}

} // namespace kivra::dialogs
