/*
 * Writes the control list's export files. exportTitle derives the title and proposed file name
 * from the project root's caption. Both writeControlList overloads then emit the same title line
 * and translated five-column header through writeHeading, followed by the rows, taken either from
 * a Sheet or from ControlRows bytes.
 */
#include "controllist.h"

#include "engine/controlrows.h"
#include "engine/projectmodel.h"
#include "platform/uitext.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

ExportTitle exportTitle(const QString& rootText, const QString& suffix, const QString& fallback)
{
    // An empty caption gives no title and the fixed fallback name; otherwise the caption plus
    // suffix, e.g. "Sales" with "_cl.txt" gives "Sales_cl.txt".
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

// Shared by both overloads so the title and header row stay identical whichever row source is
// written.
void writeHeading(RowSink& out, const QString& title)
{
    const QStringList headers =
        platform::translated({QT_TRANSLATE_NOOP("Kivra", "ファイル名"), QT_TRANSLATE_NOOP("Kivra", "親"),
                              QT_TRANSLATE_NOOP("Kivra", "コントロール名"), QT_TRANSLATE_NOOP("Kivra", "キャプション"),
                              QT_TRANSLATE_NOOP("Kivra", "種類")});
    out.text(title);
    out.row(headers);
}

} // namespace

void writeControlList(RowSink& out, const QString& title, const platform::Sheet& grid)
{
    writeHeading(out, title);
    out.rows(grid);
}

void writeControlList(TabTextSink& out, const QString& title, const engine::ControlRows& rows)
{
    writeHeading(out, title);
    // Reused for every row; each row overwrites all kControlColumns cells before encodedRow, so no
    // cell from the previous row carries over.
    std::array<QByteArrayView, engine::kControlColumns> cells;
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < engine::kControlColumns; ++c)
            cells[size_t(c)] = rows.cell(r, c);
        out.encodedRow(cells);
    }
}

} // namespace kivra::output
