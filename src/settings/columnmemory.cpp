/*
 * Creates a GridColumns whose widths are read from and stored in store under grid; store is
 * captured by reference, so it must outlive it.
 */
#include "columnmemory.h"

#include "settingsstore.h"

#include "platform/gridcolumns.h"

namespace kivra::settings {

platform::GridColumns* fitColumns(QTableView* view, SettingsStore& store, const QString& grid)
{
    return new platform::GridColumns(
        view, [&store, grid](int column) { return store.columnWidth(grid, column); },
        [&store, grid](int column, int width) { store.storeColumnWidth(grid, column, width); });
}

} // namespace kivra::settings
