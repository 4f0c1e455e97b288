#pragma once

#include "platform/sheet.h"
#include "platform/textwriter.h"

#include <QString>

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

/// Writes a line of cells joined by TAB, except that no TAB stands before a cell while every
/// cell before it was empty (so leading empty cells vanish).
void addLineSkippingLeadingEmpty(platform::TextWriter& out, const QStringList& cells);
void addLineSkippingLeadingEmpty(platform::TextWriter& out, const platform::Sheet& sheet, int row);

/// The control-list file: title line, header line, one line per grid row.
void writeControlList(platform::TextWriter& out, const QString& title, const platform::Sheet& grid);

} // namespace kivra::output
