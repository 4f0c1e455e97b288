#pragma once

#include "projectcode.h"

#include "engine/projectreport.h"

namespace kivra::code {

/// Reads a project's code with the report's reading of its files (all items, no cut; report gets
/// the files' descriptions, not their controls or procedures), each file once, then resolves it
/// (analyzeProject). False when the project file cannot be read (report.warnings then says
/// why); a source file that cannot be read is a warning, and has no code.
bool readProjectCode(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code);

/// The analysis's view of one file of the report.
CodeFile codeFileOf(const engine::ReportFile& file);

} // namespace kivra::code
