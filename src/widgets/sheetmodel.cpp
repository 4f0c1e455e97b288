/*
 * Presents a platform::Sheet as a Qt table model and sets up a table view's row height and column
 * widths from a widget's font. SheetModel keeps a pointer to the sheet passed to reset, not a
 * copy, so that sheet must outlive the model or be replaced by another reset. Edits reach the
 * sheet only while the model is editable. HeadedTableModel supplies header texts and numbers the
 * sections that have none.
 */
#include "sheetmodel.h"

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace kivra::widgets {

void setUpGridView(QTableView* view, const QWidget* metricsFrom, std::span<const double> widthsInCharacters)
{
    view->setWordWrap(false);
    // Each row is the font's height plus 4 pixels.
    view->verticalHeader()->setDefaultSectionSize(metricsFrom->fontMetrics().height() + 4);
    const int charWidth = metricsFrom->fontMetrics().averageCharWidth();
    for (size_t c = 0; c < widthsInCharacters.size(); ++c) {
        // A zero width hides the column; any other width turns characters into pixels. Example: 10
        // characters at an average width of 7 px give int(10 * 7 * 1.6) + 8 = 120.
        if (widthsInCharacters[c] == 0)
            view->setColumnHidden(int(c), true);
        else
            view->setColumnWidth(int(c), int(widthsInCharacters[c] * charWidth * 1.6) + 8);
    }
}

void SheetModel::reset(platform::Sheet& sheet)
{
    // The begin/end pair around the swap makes attached views drop their cached rows and ask for
    // the counts again.
    beginResetModel();
    m_sheet = &sheet;
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet->rowCount();
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sheet->columnCount();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_sheet->cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Columns listed in m_numeric are right-aligned.
        if (std::find(m_numeric.begin(), m_numeric.end(), index.column()) != m_numeric.end())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // A separator row's colour wins over its column's colour, and an invalid colour means none
        // is set.
        if (m_separatorColor.isValid() && m_sheet->isSeparator(index.row()))
            return m_separatorColor;
        if (size_t(index.column()) < m_columnColors.size() && m_columnColors[size_t(index.column())].isValid())
            return m_columnColors[size_t(index.column())];
        return {};
    case SeparatorRole:
        return m_sheet->isSeparator(index.row());
    default:
        return {};
    }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || !index.isValid() || role != Qt::EditRole)
        return false;
    m_sheet->setCell(index.row(), index.column(), value.toString());
    // Only the edited cell is announced as changed.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant HeadedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? QVariant(m_headers[section]) : QVariant(section + 1);
    return section + 1;
}

} // namespace kivra::widgets
