#pragma once

#include "engine/projectinfo.h"
#include "platform/textwriter.h"

namespace kivra::output {

/// The project information file: the other information, the file list right after it, then
/// each of the first five lists under its heading after an empty line. Every block starts with
/// its column headers.
void writeProjectInfo(platform::TextWriter& out, const engine::ProjectInfo& info);

/// The custom-control list file: "<title>のカスタムコントロール一覧", then one line per control.
void writeCustomList(platform::TextWriter& out, const QString& title, const engine::ProjectValues& values);
/// One entry line of the custom-control list: the file part, TAB, the class-identifier part.
QString customEntryLine(const engine::ProjectValues& values, int index);

} // namespace kivra::output
