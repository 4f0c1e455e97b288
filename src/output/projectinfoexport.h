#pragma once

#include "engine/projectinfo.h"
#include "rowsink.h"

namespace kivra::output {

/// The project information file: the other information, the file list right after it, then
/// each of the first five lists under its heading after an empty line. Every block starts with
/// its column headers.
void writeProjectInfo(RowSink& out, const engine::ProjectInfo& info);
/// How the project information's TAB-separated text treats the empty cells that begin a row.
inline constexpr auto kProjectInfoLeading = TabTextSink::LeadingEmptyCells::Dropped;

/// The custom-control list file: "<title>のカスタムコントロール一覧", then one line per control.
void writeCustomList(RowSink& out, const QString& title, const engine::ProjectValues& values);
inline constexpr auto kCustomListLeading = TabTextSink::LeadingEmptyCells::Kept;
/// One entry line of the custom-control list: the file part, TAB, the class-identifier part.
QString customEntryLine(const engine::ProjectValues& values, int index);

} // namespace kivra::output
