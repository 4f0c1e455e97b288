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

void Sheet::stableSortByKeys(std::vector<int>& rows, const std::vector<int>& keyColumns) const
{
    if (rows.size() < 2)
        return;
    // Every key cell encoded once into one buffer; the comparisons then run on bytes.
    const size_t keys = keyColumns.size();
    QByteArray bytes;
    const CodePage::Quiet quiet; // sort keys: compared, never written
    std::vector<std::pair<qsizetype, qsizetype>> spans(rows.size() * keys);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t k = 0; k < keys; ++k) {
            // A cell that shares its text with the row before it (a file name, a procedure
            // name) shares its bytes too.
            const QString& text = cell(rows[i], keyColumns[k]);
            if (i > 0 && isSameText(text, cell(rows[i - 1], keyColumns[k]))) {
                spans[i * keys + k] = spans[(i - 1) * keys + k];
                continue;
            }
            const qsizetype from = bytes.size();
            CodePage::encodeAppend(text, bytes);
            spans[i * keys + k] = {from, bytes.size() - from};
        }
    const char* base = bytes.constData();
    std::vector<size_t> at(rows.size());
    std::iota(at.begin(), at.end(), size_t(0));
    std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys; ++k) {
            const auto [fa, la] = spans[a * keys + k];
            const auto [fb, lb] = spans[b * keys + k];
            if (const int c = compareBytes(QByteArrayView(base + fa, la), QByteArrayView(base + fb, lb)))
                return c < 0;
        }
        return false;
    });
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < at.size(); ++i)
        sorted[i] = rows[at[i]];
    rows = std::move(sorted);
}

void Sheet::sortRows(const std::vector<int>& keyColumns)
{
    const int rows = rowCount();
    if (rows < 2 || keyColumns.empty())
        return;
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    stableSortByKeys(order, keyColumns);
    applyOrder(order);
}

std::vector<int> Sheet::sortedOrder(const std::vector<int>& keyColumns) const
{
    std::vector<int> order(static_cast<size_t>(rowCount()));
    std::iota(order.begin(), order.end(), 0);
    if (!keyColumns.empty())
        stableSortByKeys(order, keyColumns);
    return order;
}

void Sheet::sortRows(const std::vector<int>& keyColumns, const std::vector<SortedRun>& runs)
{
    const int rows = rowCount();
    if (rows < 2 || keyColumns.empty())
        return;
    // Runs that are not one after the other up to the last row, each with an order of all its
    // rows, are no help: the rows are sorted as they stand.
    bool tiled = !runs.empty() && runs.front().first >= 0;
    std::vector<bool> seen;
    for (size_t r = 0; tiled && r < runs.size(); ++r) {
        const int end = r + 1 < runs.size() ? runs[r + 1].first : rows;
        tiled = end >= runs[r].first && end <= rows && size_t(end - runs[r].first) == runs[r].order.size();
        seen.assign(runs[r].order.size(), false);
        for (size_t i = 0; tiled && i < runs[r].order.size(); ++i) {
            const int at = runs[r].order[i];
            tiled = at >= 0 && size_t(at) < seen.size() && !seen[size_t(at)];
            if (tiled)
                seen[size_t(at)] = true;
        }
    }
    if (!tiled)
        return sortRows(keyColumns);
    // The rows before the first run are sorted first; then every run, in its known order, is cut
    // into pieces of one first key, the pieces are put in the order of their first keys and the
    // rows of pieces of equal first keys sorted together, each step stable: the order of one
    // stable sort of all the rows, with the first key of each piece encoded once.
    const int head = runs.front().first;
    std::vector<int> sequence(static_cast<size_t>(head));
    std::iota(sequence.begin(), sequence.end(), 0);
    stableSortByKeys(sequence, keyColumns);
    sequence.resize(size_t(rows));
    std::vector<int> bounds{0, head};
    for (size_t r = 0; r < runs.size(); ++r) {
        const int first = runs[r].first;
        const int end = r + 1 < runs.size() ? runs[r + 1].first : rows;
        for (size_t i = 0; i < runs[r].order.size(); ++i)
            sequence[size_t(first) + i] = first + runs[r].order[i];
        bounds.push_back(end);
    }

    struct Piece
    {
        int first; // in sequence
        int count;
        QByteArray key;
    };
    std::vector<Piece> pieces;
    const int keyColumn = keyColumns.front();
    const CodePage::Quiet quiet; // keys compared, never written
    for (size_t b = 0; b + 1 < bounds.size(); ++b)
        for (int at = bounds[b]; at < bounds[b + 1];) {
            QByteArray key = CodePage::encode(cell(sequence[size_t(at)], keyColumn));
            int next = at + 1;
            for (; next < bounds[b + 1]; ++next) {
                const QString& text = cell(sequence[size_t(next)], keyColumn);
                const bool same =
                    isSameText(text, cell(sequence[size_t(next - 1)], keyColumn)) || CodePage::encode(text) == key;
                if (!same)
                    break;
            }
            pieces.push_back({at, next - at, std::move(key)});
            at = next;
        }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return compareBytes(a.key, b.key) < 0; });

    std::vector<int> order;
    order.reserve(size_t(rows));
    for (size_t p = 0; p < pieces.size();) {
        size_t q = p + 1;
        while (q < pieces.size() && pieces[q].key == pieces[p].key)
            ++q;
        const size_t from = order.size();
        for (size_t i = p; i < q; ++i)
            order.insert(order.end(), sequence.begin() + pieces[i].first,
                         sequence.begin() + pieces[i].first + pieces[i].count);
        if (q - p > 1) {
            std::vector<int> group(order.begin() + std::ptrdiff_t(from), order.end());
            stableSortByKeys(group, keyColumns);
            std::copy(group.begin(), group.end(), order.begin() + std::ptrdiff_t(from));
        }
        p = q;
    }
    applyOrder(order);
}

void Sheet::applyOrder(const std::vector<int>& order)
{
    // The rows are moved into their places in the grid itself, cycle after cycle of the
    // permutation, instead of into a second grid of the same size.
    const int rows = rowCount();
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
