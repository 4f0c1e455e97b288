#pragma once

#include "code/projectcode.h"

#include <QByteArray>
#include <optional>

namespace kivra::output {

/// Every use of a procedure, Declare, Event, variable, constant, type, enum, enum member or
/// control: UTF-8, TAB-separated, LF, a header line, in file order, then line and column.
QByteArray xrefFile(const code::ProjectCode& project);

enum class CheckFormat { Text, Tsv };

/// The findings, one a line: "path:line:column: warning: message [rule]" as compilers print
/// them, or TAB-separated with a header line. UTF-8, LF.
QByteArray checkFile(const code::ProjectCode& project, CheckFormat format);

/// The most severe finding, or nothing when there is none.
std::optional<code::Severity> mostSevere(const code::ProjectCode& project);

} // namespace kivra::output
