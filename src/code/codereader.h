#pragma once

#include "projectcode.h"

#include "engine/projectreport.h"

namespace kivra::code {

/// Reads a project as the report does (all items, no cut) and its code in the same reading of
/// every file, then resolves it (analyzeProject). False when the project file cannot be read
/// (report.warnings then says why). model: as for engine::buildProjectReport.
bool readProjectCode(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code,
                     engine::ProjectModel* model = nullptr);

/// The analysis's view of one file of the report.
CodeFile codeFileOf(const engine::ReportFile& file);

} // namespace kivra::code
