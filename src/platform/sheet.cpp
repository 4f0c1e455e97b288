#include "sheet.h"

#include "codepage.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kivra::platform {

void Sheet::setColumnCount(int columns)
{
    if (columns == m_columns)
        return;
    const int rows = rowCount();
    std::vector<QString> cells(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[size_t(r) * size_t(columns) + size_t(c)] =
                std::move(m_cells[size_t(r) * size_t(m_columns) + size_t(c)]);
    m_cells = std::move(cells);
    m_columns = columns;
}

void Sheet::setRowCount(int rows)
{
    m_cells.resize(size_t(rows) * size_t(m_columns));
    m_separator.resize(size_t(rows), false);
}

int Sheet::appendRow(std::initializer_list<QString> cells)
{
    const int row = rowCount();
    setRowCount(row + 1);
    int c = 0;
    for (const QString& text : cells) {
        if (c >= m_columns)
            break;
        setCell(row, c++, text);
    }
    return row;
}

int Sheet::appendRow(const QStringList& cells)
{
    const int row = rowCount();
    setRowCount(row + 1);
    for (int c = 0; c < std::min(m_columns, int(cells.size())); ++c)
        setCell(row, c, cells[c]);
    return row;
}

void Sheet::appendRows(const Sheet& other)
{
    m_cells.insert(m_cells.end(), other.m_cells.begin(), other.m_cells.end());
    m_separator.insert(m_separator.end(), other.m_separator.begin(), other.m_separator.end());
}

void Sheet::appendRows(Sheet&& other)
{
    m_cells.insert(m_cells.end(), std::make_move_iterator(other.m_cells.begin()),
                   std::make_move_iterator(other.m_cells.end()));
    m_separator.insert(m_separator.end(), other.m_separator.begin(), other.m_separator.end());
    other.clear();
}

QStringList Sheet::rowCells(int row) const
{
    QStringList cells;
    cells.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        cells.append(cell(row, c));
    return cells;
}

void Sheet::sortRows(const std::vector<int>& keyColumns)
{
    const int rows = rowCount();
    if (rows < 2 || keyColumns.empty())
        return;
    // Every key cell encoded once into one buffer; the comparisons then run on bytes.
    const size_t keys = keyColumns.size();
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> spans(size_t(rows) * keys);
    for (int r = 0; r < rows; ++r)
        for (size_t k = 0; k < keys; ++k) {
            // A cell that shares its text with the row above (a file name, a procedure name)
            // shares its bytes too.
            if (sharesTextWithAbove(r, keyColumns[k])) {
                spans[size_t(r) * keys + k] = spans[size_t(r - 1) * keys + k];
                continue;
            }
            const qsizetype from = bytes.size();
            CodePage::encodeAppend(cell(r, keyColumns[k]), bytes);
            spans[size_t(r) * keys + k] = {from, bytes.size() - from};
        }
    const char* base = bytes.constData();
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys; ++k) {
            const auto [fa, la] = spans[size_t(a) * keys + k];
            const auto [fb, lb] = spans[size_t(b) * keys + k];
            if (const int c = compareBytes(QByteArrayView(base + fa, la), QByteArrayView(base + fb, lb)))
                return c < 0;
        }
        return false;
    });
    // The rows are moved into their places in the grid itself, cycle after cycle of the
    // permutation, instead of into a second grid of the same size.
    const size_t columns = size_t(m_columns);
    std::vector<QString> held(columns);
    std::vector<bool> placed(size_t(rows), false);
    for (int start = 0; start < rows; ++start) {
        if (placed[size_t(start)] || order[size_t(start)] == start)
            continue;
        auto row = [&](int r) { return m_cells.begin() + std::ptrdiff_t(size_t(r) * columns); };
        std::move(row(start), row(start) + std::ptrdiff_t(columns), held.begin());
        const bool heldSeparator = m_separator[size_t(start)];
        int to = start;
        for (int from = order[size_t(to)]; from != start; from = order[size_t(to)]) {
            std::move(row(from), row(from) + std::ptrdiff_t(columns), row(to));
            m_separator[size_t(to)] = m_separator[size_t(from)];
            placed[size_t(to)] = true;
            to = from;
        }
        std::move(held.begin(), held.end(), row(to));
        m_separator[size_t(to)] = heldSeparator;
        placed[size_t(to)] = true;
    }
}

} // namespace kivra::platform
