#pragma once

#include "platform/sheet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <span>
#include <vector>

#include <QTableView>

class QWidget;

namespace kivra::widgets {

/// Sets a grid view up as every window shows its lists: one text line per row, rows as high as
/// metricsFrom's font needs, and the first columns as wide as the given numbers of characters
/// (0 hides a column).
void setUpGridView(QTableView* view, const QWidget* metricsFrom, std::span<const double> widthsInCharacters);

/// Makes the first of a view's rows whose text cellAt(row) satisfies matches the view's current
/// one (its cell in showColumn) and scrolls it to the top. False when no row matches.
template <typename CellAt, typename Match>
bool showFirstRow(QTableView* view, int rows, CellAt cellAt, int showColumn, Match matches)
{
    for (int r = 0; r < rows; ++r) {
        if (matches(cellAt(r))) {
            const QModelIndex cell = view->model()->index(r, showColumn);
            view->setCurrentIndex(cell);
            view->scrollTo(cell, QAbstractItemView::PositionAtTop);
            return true;
        }
    }
    return false;
}

/// The same for a grid that shows sheet, by the cells of matchColumn.
template <typename Match>
bool showFirstRow(QTableView* view, const platform::Sheet& sheet, int matchColumn, int showColumn, Match matches)
{
    return showFirstRow(
        view, sheet.rowCount(), [&](int r) -> const QString& { return sheet.cell(r, matchColumn); }, showColumn,
        matches);
}

/// A grid's model with column headers (or their numbers from 1 where none is given) and row
/// numbers from 1.
class HeadedTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit HeadedTableModel(QStringList headers, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_headers(std::move(headers))
    {
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
};

/// Shows a Sheet as a grid with column headers and row numbers from 1.
class SheetModel : public HeadedTableModel
{
    Q_OBJECT
public:
    explicit SheetModel(platform::Sheet& sheet, QStringList headers = {}, QObject* parent = nullptr)
        : HeadedTableModel(std::move(headers), parent), m_sheet(&sheet)
    {
    }

    void reset(platform::Sheet& sheet);
    void reset() { reset(*m_sheet); }
    /// Columns whose cells hold integers: shown right-aligned.
    void setNumericColumns(std::vector<int> columns) { m_numeric = std::move(columns); }
    void setEditable(bool editable) { m_editable = editable; }
    /// Background of separator rows; invalid for none.
    void setSeparatorColor(const QColor& color) { m_separatorColor = color; }
    /// Background of each column; an invalid colour leaves the view's own.
    void setColumnColors(std::vector<QColor> colors) { m_columnColors = std::move(colors); }

    /// Role that tells whether a row is a separator row.
    static constexpr int SeparatorRole = Qt::UserRole + 10;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    platform::Sheet* m_sheet;
    std::vector<int> m_numeric;
    bool m_editable = false;
    QColor m_separatorColor;
    std::vector<QColor> m_columnColors;
};

} // namespace kivra::widgets
