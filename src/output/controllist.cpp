#include "controllist.h"

#include "platform/codepage.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

ExportTitle exportTitle(const QString& rootText, const QString& suffix, const QString& fallback)
{
    const qsizetype bracket = rootText.indexOf(u'[');
    if (bracket >= 0) {
        const QString rest = rootText.mid(bracket + 1);
        if (rest.size() > 2) {
            const QString title = rest.left(rest.size() - 1);
            return {title, title + suffix};
        }
    }
    return {QString(), fallback};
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
    for (int r = 0; r < grid.rowCount(); ++r)
        addLineSkippingLeadingEmpty(out, grid, r);
}

} // namespace kivra::output
