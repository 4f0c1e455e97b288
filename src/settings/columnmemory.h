#pragma once

#include <QString>

class QTableView;

namespace kivra::platform {
class GridColumns;
}

namespace kivra::settings {

class SettingsStore;

/// Fits the columns of view to what they hold, and keeps the widths the user sets in the
/// settings file under the grid's name (one name per window and list).
platform::GridColumns* fitColumns(QTableView* view, SettingsStore& store, const QString& grid);

} // namespace kivra::settings
