/*
 * Keeps every cell of the control grid as a span into one code page 932 byte buffer, with a side
 * list of the few texts those bytes cannot give back, ordered by offset. Rows are recorded in runs
 * as they arrive (one by one, one grid, or one other ControlRows), so sort() can order each run
 * alone and then merge the runs by file. ControlRowBuilder turns the nested beginControl / caption
 * / index / endControl calls of a form's reading into rows, building each control's parent path
 * from a stack of controls still open.
 */
#include "controlrows.h"

#include "platform/codepage.h"
#include "platform/textrules.h"

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

ControlRows::Span ControlRows::addUpper(QStringView text)
{
    const qsizetype from = m_bytes.size();
    // Names and most captions are ASCII: upper-cased byte by byte; the rest of a text from its
    // first other character goes through the text rules and the encoder.
    const char16_t* s = text.utf16();
    // Room for one byte per character is made first and cut back to the ASCII prefix actually
    // written, so "abcあ" leaves "ABC" here and only "あ" goes through upperText and the encoder.
    m_bytes.resize(from + text.size());
    char* out = m_bytes.data() + from;
    qsizetype i = 0;
    for (; i < text.size() && s[i] < 0x80; ++i)
        out[i] = char(upperChar(s[i]));
    m_bytes.truncate(from + i);
    if (i == text.size())
        return {from, i};
    const QString rest = upperText(text.sliced(i));
    CodePage::encodeAppend(rest, m_bytes);
    const Span span{from, m_bytes.size() - from};
    if (m_keepsTexts && !CodePage::encodesExactly(rest))
        keepText(span, QString::fromLatin1(m_bytes.constData() + from, i) + rest);
    return span;
}

ControlRows::Span ControlRows::addText(QStringView text)
{
    const qsizetype from = m_bytes.size();
    CodePage::encodeAppend(text, m_bytes);
    const Span span{from, m_bytes.size() - from};
    if (m_keepsTexts && !CodePage::encodesExactly(text))
        keepText(span, text);
    return span;
}

void ControlRows::keepText(Span s, QStringView text)
{
    m_kept.push_back({s.from, text.toString()});
}

const QString* ControlRows::keptText(Span s) const
{
    // An empty span is never looked up: its offset equals the offset of the next cell added, which
    // could have a kept text of its own.
    if (m_kept.empty() || s.size == 0)
        return nullptr;
    const auto at = std::lower_bound(m_kept.begin(), m_kept.end(), s.from,
                                     [](const Kept& k, qsizetype from) { return k.from < from; });
    // The binary search relies on m_kept rising by offset, which holds because cells are only
    // added at the buffer's end and append() shifts the texts it copies past all existing bytes.
    return at != m_kept.end() && at->from == s.from ? &at->text : nullptr;
}

QString ControlRows::textOf(Span s) const
{
    if (const QString* kept = keptText(s))
        return *kept;
    return CodePage::decode(m_bytes.constData() + s.from, s.size);
}

ControlRows::Span ControlRows::addJoined(Span a, QByteArrayView separator, Span b)
{
    const qsizetype from = m_bytes.size();
    const qsizetype size = a.size + separator.size() + b.size;
    // The bytes copied are this buffer's own: they are found by their offsets once it has grown.
    m_bytes.resize(from + size);
    char* to = m_bytes.data() + from;
    std::memcpy(to, m_bytes.constData() + a.from, size_t(a.size));
    std::memcpy(to + a.size, separator.data(), size_t(separator.size()));
    std::memcpy(to + a.size + separator.size(), m_bytes.constData() + b.from, size_t(b.size));
    const Span span{from, size};
    // A joined cell needs a kept text whenever either part has one; the kept text is rebuilt from
    // both parts' texts and the separator.
    if (keptText(a) || keptText(b))
        keepText(span, textOf(a) + QString::fromLatin1(separator) + textOf(b));
    return span;
}

int ControlRows::appendRow(const Row& row)
{
    // A row extends the last run only when that run is unsorted, has no found order and ends at
    // the last row, so rows appended one by one form a single run.
    if (!m_runs.empty() && !m_runs.back().sorted && m_runs.back().order.empty() &&
        m_runs.back().first + m_runs.back().count == m_rows.size())
        ++m_runs.back().count;
    else
        m_runs.push_back({m_rows.size(), 1, false});
    m_rows.push_back(row);
    return int(m_rows.size()) - 1;
}

void ControlRows::appendSheet(const Sheet& grid)
{
    m_runs.push_back({m_rows.size(), size_t(grid.rowCount()), false});
    for (int r = 0; r < grid.rowCount(); ++r) {
        Row row;
        for (int c = 0; c < kControlColumns; ++c)
            row[size_t(c)] = addText(grid.cell(r, c));
        m_rows.push_back(row);
    }
}

void ControlRows::append(const ControlRows& other)
{
    const qsizetype shift = m_bytes.size();
    m_bytes.append(other.m_bytes);
    for (const Kept& kept : other.m_kept)
        m_kept.push_back({kept.from + shift, kept.text});
    // Another ControlRows' found order is carried only when it covers all of its rows and it was
    // not sorted since, so sort() can apply it instead of comparing.
    const bool ordered = !other.m_sorted && other.m_order.size() == other.m_rows.size();
    m_runs.push_back(
        {m_rows.size(), other.m_rows.size(), other.m_sorted, ordered ? other.m_order : std::vector<int>()});
    // Each row is a copy whose spans are moved by the old buffer size, since other's bytes now
    // start there.
    for (Row row : other.m_rows) {
        for (Span& s : row)
            s.from += shift;
        m_rows.push_back(row);
    }
}

bool ControlRows::less(const Row& a, const Row& b, std::initializer_list<int> columns) const
{
    const char* base = m_bytes.constData();
    for (int column : columns) {
        const Span x = a[size_t(column)];
        const Span y = b[size_t(column)];
        // Equal spans mean equal bytes, so the comparison is skipped for them.
        if (x.from == y.from && x.size == y.size)
            continue; // the very cell: rows of one file share it
        if (const int c = compareBytes(QByteArrayView(base + x.from, x.size), QByteArrayView(base + y.from, y.size)))
            return c < 0;
    }
    return false;
}

void ControlRows::sort()
{
    // Every run of rows added at once (a form's, read apart and sorted there) is sorted on its
    // own and cut into pieces of one file; the pieces are put in the order of their files, and
    // the rows of pieces of equal files merged, each step stable: the same order as one stable
    // sort of all the rows, found with far fewer comparisons.
    const auto byKeys = [this](const Row& a, const Row& b) { return less(a, b, {kColFile, kColParent, kColName}); };
    const auto byFile = [this](const Row& a, const Row& b) { return less(a, b, {kColFile}); };
    struct Piece
    {
        size_t first;
        size_t count;
    };
    std::vector<Piece> pieces;
    for (const Run& run : m_runs) {
        const auto begin = m_rows.begin() + std::ptrdiff_t(run.first);
        const auto end = begin + std::ptrdiff_t(run.count);
        // A run marked sorted is taken as already in key order.
        if (run.sorted) {
        } else if (run.order.size() == run.count) {
            const std::vector<Row> asMade(begin, end);
            for (size_t i = 0; i < run.count; ++i)
                begin[std::ptrdiff_t(i)] = asMade[size_t(run.order[i])];
        } else {
            std::stable_sort(begin, end, byKeys);
        }
        for (auto at = begin; at != end;) {
            // The run is in key order here, so rows of one file are contiguous and upper_bound
            // finds the end of each file's piece.
            const auto next = std::upper_bound(at, end, *at, byFile);
            pieces.push_back({size_t(at - m_rows.begin()), size_t(next - at)});
            at = next;
        }
    }
    // For example, runs A with files X, Y and B with file X give pieces X(A), Y(A), X(B), ordered
    // X(A), X(B), Y(A); the stable sort keeps A's piece before B's.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](const Piece& a, const Piece& b) { return byFile(m_rows[a.first], m_rows[b.first]); });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t p = 0; p < pieces.size();) {
        const size_t from = sorted.size();
        size_t q = p;
        // Since the pieces are ordered by file, a later piece that is not after piece p has p's
        // file; all such pieces are gathered together.
        for (; q < pieces.size() && (q == p || !byFile(m_rows[pieces[p].first], m_rows[pieces[q].first])); ++q)
            sorted.insert(sorted.end(), m_rows.begin() + std::ptrdiff_t(pieces[q].first),
                          m_rows.begin() + std::ptrdiff_t(pieces[q].first + pieces[q].count));
        // Pieces of one file from different runs are merged by a stable sort over the gathered
        // rows; a single piece is already in order.
        if (q - p > 1)
            std::stable_sort(sorted.begin() + std::ptrdiff_t(from), sorted.end(), byKeys);
        p = q;
    }
    m_rows = std::move(sorted);
    // After sorting, all rows form one sorted run, so a later sort() only sorts rows added since.
    m_runs = {{0, m_rows.size(), true}};
    m_sorted = true;
}

void ControlRows::findOrder()
{
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // m_order[i] is the index of the row that sort() would put at position i; the rows themselves
    // stay where they are.
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        return less(m_rows[size_t(a)], m_rows[size_t(b)], {kColFile, kColParent, kColName});
    });
}

// The top part is "/" followed by the upper-cased file name, joined onto an empty span.
ControlRowBuilder::ControlRowBuilder(ControlRows& rows, const QString& base, const QString& file_nam,
                                     const QString& file_pth)
    : m_rows(rows), m_base(base), m_formText(base + u"[]"_s), m_file(rows.addUpper(file_nam)),
      m_path(rows.addUpper(file_pth)), m_topPart(rows.addJoined(ControlRows::Span{0, 0}, "/", m_file))
{
}

void ControlRowBuilder::formCaption(QStringView caption)
{
    m_formText = m_base + u'[' + caption.toString() + u']';
}

void ControlRowBuilder::beginControl(const ControlKind& kind, QStringView name)
{
    // A control's parent part is its parent's part, "/" and the parent's name, so nesting follows
    // the stack of open controls.
    ControlRows::Span part = m_topPart;
    if (!m_open.empty())
        part = m_rows.addJoined(m_open.back().part, "/", m_open.back().name);
    // Kind texts are cached by image modulo the 32 slots; an empty span means the slot's text is
    // not yet made.
    ControlRows::Span& kindText = m_kinds[size_t(kind.image) % m_kinds.size()];
    if (kindText.size == 0)
        kindText = m_rows.addText(kind.text.text());
    const ControlRows::Span nameUpper = m_rows.addUpper(name);
    const int row = m_rows.appendRow({m_file, part, nameUpper, {}, kindText, m_path});
    m_open.push_back({part, nameUpper, row});
}

void ControlRowBuilder::caption(QStringView caption)
{
    // Applies to the innermost open control, so it must come between that control's beginControl
    // and endControl.
    m_rows.row(m_open.back().row)[kColCaption] = m_rows.addUpper(caption);
}

void ControlRowBuilder::index(std::int16_t n)
{
    Open& o = m_open.back();
    // The name grows by the index in parentheses; because the open control's name changes too,
    // controls begun inside it afterwards get the indexed name in their parent part.
    const QByteArray digits = '(' + twoDigits(n).toLatin1() + ')';
    o.name = m_rows.addJoined(o.name, digits);
    m_rows.row(o.row)[kColName] = o.name;
}

} // namespace kivra::engine
