#include "rowsink.h"

#include "platform/codepage.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

FileFormat tabTextFormat()
{
    return {u"ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt"_s, u"txt"_s};
}

void TabTextSink::text(QStringView line)
{
    m_writer.addLine(line);
}

namespace {

// One row's line: add(cell, bytes) appends a cell's bytes.
template <typename Cell, typename Add>
void appendRow(QByteArray& bytes, TabTextSink::LeadingEmptyCells leading, std::span<const Cell> cells, Add add)
{
    bool started = leading == TabTextSink::LeadingEmptyCells::Kept;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0 && started)
            bytes.append('\t');
        add(cells[c], bytes);
        started = started || !cells[c].isEmpty();
    }
    bytes.append("\r\n", 2);
}

} // namespace

void TabTextSink::row(std::span<const QString> cells)
{
    // Encoded straight into the file's bytes: no line text is built.
    appendRow(m_writer.bytes(), m_leading, cells,
              [](const QString& cell, QByteArray& bytes) { platform::CodePage::encodeAppend(cell, bytes); });
}

void TabTextSink::encodedRow(std::span<const QByteArrayView> cells)
{
    appendRow(m_writer.bytes(), m_leading, cells, [](QByteArrayView cell, QByteArray& bytes) { bytes.append(cell); });
}

void TabTextSink::rows(const platform::Sheet& sheet)
{
    QByteArray& bytes = m_writer.bytes();
    bytes.reserve(bytes.size() + qsizetype(sheet.rowCount()) * 96);
    // The rows of one file share their file, path and kind texts, and siblings their parent: a
    // cell that is the very text of the cell above is copied from that one's bytes.
    const int columns = sheet.columnCount();
    std::vector<std::pair<qsizetype, qsizetype>> above(size_t(columns), {0, 0});
    for (int r = 0; r < sheet.rowCount(); ++r) {
        bool started = m_leading == LeadingEmptyCells::Kept;
        for (int c = 0; c < columns; ++c) {
            const QString& text = sheet.cell(r, c);
            if (c > 0 && started)
                bytes.append('\t');
            started = started || !text.isEmpty();
            auto& [from, length] = above[size_t(c)];
            if (!text.isEmpty() && sheet.sharesTextWithAbove(r, c)) {
                // Room first, so the bytes copied stay where they are.
                bytes.reserve(bytes.size() + length);
                const qsizetype to = bytes.size();
                bytes.resize(to + length);
                std::memcpy(bytes.data() + to, bytes.constData() + from, size_t(length));
                from = to;
                continue;
            }
            from = bytes.size();
            platform::CodePage::encodeAppend(text, bytes);
            length = bytes.size() - from;
        }
        bytes.append("\r\n", 2);
    }
}

} // namespace kivra::output
