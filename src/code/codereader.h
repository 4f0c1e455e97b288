#pragma once

#include "projectcode.h"

#include "projectreport.h"

namespace kivra::code {

/// Reads a project's code with the report's reading of its files (all items, no cut; report gets
/// the files' descriptions, not their controls or procedures), each file once, then resolves it
/// (analyzeProject). False when the project file cannot be read (report.warnings then says
/// why); a source file that cannot be read is a warning, and has no code.
bool readProjectCode(const QString& vbpPath, ProjectReport& report, ProjectCode& code,
                     const CheckSettings& settings = {}, engine::ProgressSink* progress = nullptr);

/// Builds the report (buildProjectReport) and reads each file's code in the same
/// reading, its procedures linked to the report's (CodeFile::outline), then resolves it: for
/// the HTML report and the JSON export, which show both. False when the project file cannot be
/// read (report.warnings then says why).
bool buildCodeReport(const QString& vbpPath, ProjectReport& report, ProjectCode& code,
                     engine::ProgressSink* progress = nullptr, engine::ProjectModel* model = nullptr,
                     const CheckSettings& settings = {});

/// The analysis's view of one file of the report, its code not yet read.
CodeFile codeFileOf(const code::ReportFile& file);

/// Reads one file's code from its whole text into c (as codeFileOf made it): a form's controls
/// from its design part, then its code.
void readCodeFile(CodeFile& c, QStringView text);

/// The project's type, startup and name, as analyzeProject takes them.
ProjectKind projectKind(const ProjectReport& report);

} // namespace kivra::code
