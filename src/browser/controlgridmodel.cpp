/*
 * Adapts ControlRows to Qt's table model without copying them: the model keeps a pointer to the
 * rows, takes its counts from them and asks them for each cell's text only for display or edit
 * roles.
 */
#include "controlgridmodel.h"

namespace kivra::browser {

void ControlGridModel::reset(const engine::ControlRows& rows)
{
    beginResetModel();
    // The pointer is swapped inside a model reset, so views drop every cached index before they
    // read the new rows.
    m_rows = &rows;
    endResetModel();
}

int ControlGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : m_rows->rowCount();
}

int ControlGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : engine::kControlColumns;
}

QVariant ControlGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows->text(index.row(), index.column());
}

} // namespace kivra::browser
