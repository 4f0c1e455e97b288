#pragma once

#include "textrules.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kivra::platform {

/// Compares two byte strings as the grids are sorted: byte by byte, unsigned, and one that
/// begins the other first. Negative, zero or positive.
inline int compareBytes(QByteArrayView a, QByteArrayView b)
{
    // Keys are short: a plain loop beats a library call.
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype m = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < m && pa[i] == pb[i])
        ++i;
    if (i < m)
        return int(pa[i]) - int(pb[i]);
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

/// The data of a grid: rows of text cells and a separator mark per row. Rows and columns are
/// numbered from 0 here; the windows show them from 1.
class Sheet
{
public:
    explicit Sheet(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_separator.size()); }
    void setColumnCount(int columns);
    /// Cuts rows off or appends empty ones.
    void setRowCount(int rows);
    void clear() { setRowCount(0); }

    /// Appends a row; missing cells stay empty, extra ones are dropped. Returns its number.
    int appendRow(std::initializer_list<QString> cells);
    int appendRow(const QStringList& cells);

    const QString& cell(int row, int column) const { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }
    void setCell(int row, int column, const QString& text)
    {
        m_cells[size_t(row) * size_t(m_columns) + size_t(column)] = text;
    }
    /// Whether the cell holds the very text (not only an equal one) of the cell above it: rows
    /// built from one file share its texts, and their bytes need encoding once.
    bool sharesTextWithAbove(int row, int column) const
    {
        if (row == 0)
            return false;
        return isSameText(cell(row, column), cell(row - 1, column));
    }
    bool isSeparator(int row) const { return m_separator[size_t(row)]; }
    void setSeparator(int row, bool separator) { m_separator[size_t(row)] = separator; }
    QStringList rowCells(int row) const;
    /// Appends every row of other (of the same column count), separator marks included.
    void appendRows(const Sheet& other);
    void appendRows(Sheet&& other);

    /// Sorts the rows by up to three key columns, ascending, comparing the cell texts by their
    /// code page 932 bytes. Stable: rows with equal keys keep their order. A row keeps its
    /// separator mark.
    void sortRows(const std::vector<int>& keyColumns);
    /// The row numbers in the order sortRows(keyColumns) would put them, the rows left as they are.
    std::vector<int> sortedOrder(const std::vector<int>& keyColumns) const;
    /// Rows from first on whose order by the key columns is known already: row first + order[i]
    /// comes i-th among them.
    struct SortedRun
    {
        int first = 0;
        std::vector<int> order;
    };
    /// The same order as sortRows(keyColumns) when the rows are runs of known order (ascending
    /// first rows, one after the other) after rows of no known order: far fewer comparisons for
    /// rows appended file after file.
    void sortRows(const std::vector<int>& keyColumns, const std::vector<SortedRun>& runs);

private:
    /// Sorts the row numbers rows by the key columns, stable in the order they are given.
    void stableSortByKeys(std::vector<int>& rows, const std::vector<int>& keyColumns) const;
    /// Puts row order[i] at row i.
    void applyOrder(const std::vector<int>& order);

    int m_columns;
    std::vector<QString> m_cells;
    std::vector<bool> m_separator;
};

} // namespace kivra::platform
