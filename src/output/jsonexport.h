#pragma once

#include "engine/projectreport.h"

#include <QByteArray>

namespace kivra::output {

/// The whole model of a project as one JSON document (UTF-8, compact, one line, keys in a fixed order):
/// project values, files with their controls and procedures, public declarations, custom
/// controls and references. doc/kivra-project.schema.json describes it.
QByteArray projectJson(const engine::ProjectReport& report);

} // namespace kivra::output
