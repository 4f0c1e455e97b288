#include "controllist.h"

#include "engine/projectmodel.h"
#include "platform/codepage.h"

#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

ExportTitle exportTitle(const QString& rootText, const QString& suffix, const QString& fallback)
{
    const QString title = engine::ProjectModel::captionOf(rootText);
    if (title.isEmpty())
        return {QString(), fallback};
    return {title, title + suffix};
}

ExportTitle controlListTitle(const QString& rootText)
{
    return exportTitle(rootText, u"_cl.txt"_s, u"PrijInfo.txt"_s);
}

ExportTitle customListTitle(const QString& rootText)
{
    return exportTitle(rootText, u"_cc.txt"_s, u"CstmList.txt"_s);
}

namespace {

template <typename CellAt> void addSkipping(platform::TextWriter& out, int cells, CellAt cellAt)
{
    // Encoded straight into the file's bytes: no line text is built.
    QByteArray& bytes = out.bytes();
    bool started = false;
    for (int c = 0; c < cells; ++c) {
        const QString& text = cellAt(c);
        if (started)
            bytes.append('\t');
        platform::CodePage::encodeAppend(text, bytes);
        started = started || !text.isEmpty();
    }
    bytes.append("\r\n", 2);
}

} // namespace

void addLineSkippingLeadingEmpty(platform::TextWriter& out, const QStringList& cells)
{
    addSkipping(out, int(cells.size()), [&](int c) -> const QString& { return cells[c]; });
}

void addLineSkippingLeadingEmpty(platform::TextWriter& out, const platform::Sheet& sheet, int row)
{
    addSkipping(out, sheet.columnCount(), [&](int c) -> const QString& { return sheet.cell(row, c); });
}

void writeControlList(platform::TextWriter& out, const QString& title, const platform::Sheet& grid)
{
    out.addLine(title);
    out.addLine(u"ファイル名\t親\tコントロール名\tキャプション\t種類"_s);
    QByteArray& bytes = out.bytes();
    bytes.reserve(bytes.size() + qsizetype(grid.rowCount()) * 96);
    // The rows of one form share their file, path and kind texts, and siblings their parent:
    // a cell that is the very text of the cell above is copied from that one's bytes.
    const int columns = grid.columnCount();
    std::vector<std::pair<qsizetype, qsizetype>> above(size_t(columns), {0, 0});
    for (int r = 0; r < grid.rowCount(); ++r) {
        bool started = false;
        for (int c = 0; c < columns; ++c) {
            const QString& text = grid.cell(r, c);
            if (started)
                bytes.append('\t');
            started = started || !text.isEmpty();
            auto& [from, length] = above[size_t(c)];
            if (!text.isEmpty() && grid.sharesTextWithAbove(r, c)) {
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
