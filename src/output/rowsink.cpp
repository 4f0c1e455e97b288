#include "rowsink.h"

#include "platform/codepage.h"
#include "platform/uitext.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

FileFormat tabTextFormat()
{
    return {Ui::tr("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt"), u"txt"_s};
}

void TabTextSink::text(QStringView line)
{
    m_writer.addLine(line);
}

void TabTextSink::row(std::span<const QString> cells)
{
    // Encoded straight into the file's bytes: no line text is built.
    QByteArray& bytes = m_writer.bytes();
    bool started = m_leading == LeadingEmptyCells::Kept;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0 && started)
            bytes.append('\t');
        platform::CodePage::encodeAppend(cells[c], bytes);
        started = started || !cells[c].isEmpty();
    }
    bytes.append("\r\n", 2);
}

void TabTextSink::encodedRow(std::span<const QByteArrayView> cells)
{
    // Room for the whole line at once, then the cells copied into it.
    QByteArray& bytes = m_writer.bytes();
    const qsizetype from = bytes.size();
    qsizetype most = 2 + qsizetype(cells.size());
    for (QByteArrayView cell : cells)
        most += cell.size();
    bytes.resize(from + most);
    char* const begin = bytes.data() + from;
    char* d = begin;
    bool started = m_leading == LeadingEmptyCells::Kept;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0 && started)
            *d++ = '\t';
        std::memcpy(d, cells[c].data(), size_t(cells[c].size()));
        d += cells[c].size();
        started = started || !cells[c].isEmpty();
    }
    *d++ = '\r';
    *d++ = '\n';
    bytes.truncate(from + (d - begin));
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
        // The TABs before a cell are written with its text, all at once: most cells of a wide
        // list are empty.
        qsizetype tabs = 0;
        for (int c = 0; c < columns; ++c) {
            const QString& text = sheet.cell(r, c);
            if (c > 0 && started)
                ++tabs;
            if (text.isEmpty())
                continue;
            started = true;
            if (tabs > 0) {
                bytes.append(tabs, '\t');
                tabs = 0;
            }
            auto& [from, length] = above[size_t(c)];
            if (sheet.sharesTextWithAbove(r, c)) {
                // The copy is found by its offset once the buffer has grown.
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
        if (tabs > 0)
            bytes.append(tabs, '\t');
        bytes.append("\r\n", 2);
    }
}

} // namespace kivra::output
