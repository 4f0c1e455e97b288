#include "controllist.h"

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

QString joinSkippingLeadingEmpty(const platform::Sheet& sheet, int row)
{
    QString line;
    for (int c = 0; c < sheet.columnCount(); ++c) {
        if (!line.isEmpty())
            line += u'\t';
        line += sheet.cell(row, c);
    }
    return line;
}

void writeControlList(platform::TextWriter& out, const QString& title, const platform::Sheet& grid)
{
    out.addLine(title);
    out.addLine(u"ファイル名\t親\tコントロール名\tキャプション\t種類"_s);
    for (int r = 0; r < grid.rowCount(); ++r)
        out.addLine(joinSkippingLeadingEmpty(grid, r));
}

} // namespace kivra::output
