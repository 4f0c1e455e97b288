#include "projectinfoexport.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

void writeBlock(RowSink& out, const engine::ProjectInfo& info, int list)
{
    const QStringList& headers = engine::ProjectInfo::headers(list);
    out.row(std::span<const QString>(headers.constData(), size_t(headers.size())));
    out.rows(info.lists[size_t(list)]);
}

} // namespace

void writeProjectInfo(RowSink& out, const engine::ProjectInfo& info)
{
    writeBlock(out, info, engine::kInfoOther);
    // The file list a first time without a heading: spreadsheets built on this file expect it.
    writeBlock(out, info, engine::kInfoFiles);
    const QString headings[] = {u"ファイル"_s, u"共通プロシージャ"_s, u"共通定数"_s, u"共通変数"_s, u"ユーザ定義型"_s};
    for (int list = engine::kInfoFiles; list <= engine::kInfoTypes; ++list) {
        out.text(QString());
        out.text(headings[list]);
        writeBlock(out, info, list);
    }
}

QString customEntryLine(const engine::ProjectValues& values, int index)
{
    return values.cstm_ctl[1][index] + u'\t' + values.cstm_ctl[0][index];
}

void writeCustomList(RowSink& out, const QString& title, const engine::ProjectValues& values)
{
    out.text(title + u"のカスタムコントロール一覧"_s);
    for (int i = 0; i <= values.cstm_last; ++i) {
        const QString cells[] = {values.cstm_ctl[1][i], values.cstm_ctl[0][i]};
        out.row(cells);
    }
}

} // namespace kivra::output
