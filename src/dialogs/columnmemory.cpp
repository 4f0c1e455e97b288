#include "columnmemory.h"

#include "settings/settingsstore.h"

#include "widgets/gridcolumns.h"

namespace kivra::dialogs {

widgets::GridColumns* fitColumns(QTableView* view, settings::SettingsStore& store, const QString& grid)
{
    return new widgets::GridColumns(
        view, [&store, grid](int column) { return store.columnWidth(grid, column); },
        [&store, grid](int column, int width) { store.storeColumnWidth(grid, column, width); });
}

} // namespace kivra::dialogs
