#include "controllist.h"

#include "engine/projectmodel.h"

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

void writeControlList(RowSink& out, const QString& title, const platform::Sheet& grid)
{
    static const QString kHeaders[] = {u"ファイル名"_s, u"親"_s, u"コントロール名"_s, u"キャプション"_s, u"種類"_s};
    out.text(title);
    out.row(kHeaders);
    out.rows(grid);
}

} // namespace kivra::output
