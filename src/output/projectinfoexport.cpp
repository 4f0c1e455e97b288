#include "projectinfoexport.h"

#include "controllist.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

void writeBlock(platform::TextWriter& out, const engine::ProjectInfo& info, int list)
{
    addLineSkippingLeadingEmpty(out, engine::ProjectInfo::headers(list));
    const platform::Sheet& sheet = info.lists[size_t(list)];
    for (int r = 0; r < sheet.rowCount(); ++r)
        addLineSkippingLeadingEmpty(out, sheet, r);
}

} // namespace

void writeProjectInfo(platform::TextWriter& out, const engine::ProjectInfo& info)
{
    writeBlock(out, info, engine::kInfoOther);
    // The file list a first time without a heading: spreadsheets built on this file expect it.
    writeBlock(out, info, engine::kInfoFiles);
    const QString headings[] = {u"ファイル"_s, u"共通プロシージャ"_s, u"共通定数"_s, u"共通変数"_s, u"ユーザ定義型"_s};
    for (int list = engine::kInfoFiles; list <= engine::kInfoTypes; ++list) {
        out.addLine(QString());
        out.addLine(headings[list]);
        writeBlock(out, info, list);
    }
}

QString customEntryLine(const engine::ProjectValues& values, int index)
{
    return values.cstm_ctl[1][size_t(index)] + u'\t' + values.cstm_ctl[0][size_t(index)];
}

void writeCustomList(platform::TextWriter& out, const QString& title, const engine::ProjectValues& values)
{
    out.addLine(title + u"のカスタムコントロール一覧"_s);
    for (int i = 0; i <= values.cstm_last; ++i)
        out.addLine(customEntryLine(values, i));
}

} // namespace kivra::output
