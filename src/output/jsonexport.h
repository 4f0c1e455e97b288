#pragma once

#include "engine/projectreport.h"

#include <QByteArray>

#include <vector>

namespace kivra::output {

/// The whole model of a project as one JSON document (UTF-8, compact, one line, keys in a fixed order):
/// project values, files with their controls and procedures, public declarations, custom
/// controls and references. doc/kivra-project.schema.json describes it.
QByteArray projectJson(const engine::ProjectReport& report);
/// The same document in parts to be written one after the other (the files' objects are the
/// bulk of it, and it is never put together in memory).
std::vector<QByteArray> projectJsonParts(const engine::ProjectReport& report);

} // namespace kivra::output
