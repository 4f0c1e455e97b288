#pragma once

#include <QString>

class QTableView;

namespace kivra::widgets {
class GridColumns;
}
namespace kivra::settings {
class SettingsStore;
}

namespace kivra::dialogs {

/// Fits the columns of view to what they hold, and keeps the widths the user sets in the
/// settings file under the grid's name (one name per window and list).
widgets::GridColumns* fitColumns(QTableView* view, settings::SettingsStore& store, const QString& grid);

} // namespace kivra::dialogs
