#pragma once

#include "code/projectcode.h"
#include "code/projectreport.h"

#include "platform/textwriter.h"

#include <QByteArray>

namespace kivra::output {

/// The whole model of a project as one JSON document (UTF-8, compact, one line, keys in a fixed order):
/// project values, files with their controls, procedures (live or not, their calls both ways)
/// and module-level declarations (with their uses), public declarations, custom controls,
/// references and the findings of the code analysis. doc/kivra-project.schema.json describes
/// it. code: the project's code, read with the report (code::buildCodeReport).
QByteArray projectJson(const code::ProjectReport& report, const code::ProjectCode& code);
/// The same document handed to sink piece after piece as it is made (the files' objects are the
/// bulk of it, and it is never put together in memory). False when the sink failed; nothing more
/// is made then.
bool writeProjectJson(const code::ProjectReport& report, const code::ProjectCode& code,
                      const platform::TextWriter::ByteSink& sink);

} // namespace kivra::output
