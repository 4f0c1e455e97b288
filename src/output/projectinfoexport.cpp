/*
 * Writes the project information and the custom-control list to a RowSink. Each block is a header
 * row followed by the rows of one list's sheet.
 */
#include "projectinfoexport.h"
#include "platform/uitext.h"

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
    const QString headings[] = {Ui::tr("ファイル"), Ui::tr("共通プロシージャ"), Ui::tr("共通定数"), Ui::tr("共通変数"),
                                Ui::tr("ユーザ定義型")};
    // headings is indexed by the list number itself, so it only lines up while kInfoFiles is the
    // first list; the file list is therefore written twice, the second time under a heading.
    for (int list = engine::kInfoFiles; list <= engine::kInfoTypes; ++list) {
        out.text(QString());
        out.text(headings[list]);
        writeBlock(out, info, list);
    }
}

QString customEntryLine(const engine::ProjectValues& values, int index)
{
    // Row 1 holds the file part and row 0 the class-identifier part, so the file comes first.
    return values.cstm_ctl[1][index] + u'\t' + values.cstm_ctl[0][index];
}

void writeCustomList(RowSink& out, const QString& title, const engine::ProjectValues& values)
{
    out.text(Ui::tr("%1のカスタムコントロール一覧").arg(title));
    // cstm_last is the index of the last control, inclusive; at -1 only the title is written.
    for (int i = 0; i <= values.cstm_last; ++i) {
        const QString cells[] = {values.cstm_ctl[1][i], values.cstm_ctl[0][i]};
        out.row(cells);
    }
}

} // namespace kivra::output
