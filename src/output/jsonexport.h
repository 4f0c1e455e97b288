#pragma once

#include "engine/projectreport.h"

#include "platform/textwriter.h"

#include <QByteArray>

namespace kivra::output {

/// The whole model of a project as one JSON document (UTF-8, compact, one line, keys in a fixed order):
/// project values, files with their controls and procedures, public declarations, custom
/// controls and references. doc/kivra-project.schema.json describes it.
QByteArray projectJson(const engine::ProjectReport& report);
/// The same document handed to sink piece after piece as it is made (the files' objects are the
/// bulk of it, and it is never put together in memory). False when the sink failed; nothing more
/// is made then.
bool writeProjectJson(const engine::ProjectReport& report, const platform::TextWriter::ByteSink& sink);

} // namespace kivra::output
