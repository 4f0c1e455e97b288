#pragma once

#include "code/projectcode.h"

#include "platform/textwriter.h"

#include <QByteArray>
#include <optional>

namespace kivra::output {

using ByteSink = platform::TextWriter::ByteSink;

/// Every use of a procedure, Declare, Event, variable, constant, type, enum, enum member or
/// control: UTF-8, TAB-separated, LF, a header line, in file order, then line and column.
QByteArray xrefFile(const code::ProjectCode& project);
/// The same handed to sink piece by piece as it is made; false when the sink failed.
bool writeXref(const code::ProjectCode& project, const ByteSink& sink);

enum class CheckFormat { Text, Tsv, Sarif };

/// The findings, one a line: "path:line:column: warning: message [rule]" as compilers print
/// them, after a line "note: ..." when files could not be read; or TAB-separated with a header
/// line (UTF-8, LF); or a SARIF 2.1.0 log whose locations are relative to projectDir (the
/// project file's folder, with its separator), the unread files said as a notification.
QByteArray checkFile(const code::ProjectCode& project, CheckFormat format, const QString& projectDir = {});
bool writeCheck(const code::ProjectCode& project, CheckFormat format, const QString& projectDir, const ByteSink& sink);

/// Each procedure's metrics, one a line: UTF-8, TAB-separated, LF, a header line, in file order.
QByteArray metricsFile(const code::ProjectCode& project);
bool writeMetrics(const code::ProjectCode& project, const ByteSink& sink);

/// The most severe finding, or nothing when there is none.
std::optional<code::Severity> mostSevere(const code::ProjectCode& project);

} // namespace kivra::output
