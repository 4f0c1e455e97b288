#pragma once

#include "rowsink.h"

#include "platform/sheet.h"

#include <QString>

namespace kivra::engine {
class ControlRows;
}

namespace kivra::output {

/// The title of an export and the file name proposed for it, both taken from the text of the
/// project root "NAME[TITLE]".
struct ExportTitle
{
    QString title;
    QString defaultName;
};
/// suffix: "_cl.txt", "_pj.txt", ...; fallback: the name proposed when there is no title.
ExportTitle exportTitle(const QString& rootText, const QString& suffix, const QString& fallback);
/// The title and default name of the control list and of the custom-control list, the same from
/// the windows and from kivradoc.
ExportTitle controlListTitle(const QString& rootText);
ExportTitle customListTitle(const QString& rootText);

/// The control list: title line, header line, one row per grid row.
void writeControlList(RowSink& out, const QString& title, const platform::Sheet& grid);
/// The same from the grid's rows as bytes.
void writeControlList(TabTextSink& out, const QString& title, const engine::ControlRows& rows);
/// How the control list's TAB-separated text treats the empty cells that begin a row.
inline constexpr auto kControlListLeading = TabTextSink::LeadingEmptyCells::Dropped;

} // namespace kivra::output
