#pragma once

#include "projectcode.h"

#include "platform/inifile.h"

namespace kivra::code {

/// The section of an ini file (Kivra.ini or kivradoc's --config file) the checks' settings stand in.
inline constexpr char kChecksSection[] = "CHECKS";

/// The [CHECKS] settings of an ini file: Disabled= (a comma list of rules), ComplexityLimit=,
/// StatementLimit=, NestingLimit=. What is absent, or no number from 1 up, keeps its default.
CheckSettings checkSettingsFrom(const platform::IniFile& ini);
/// The [CHECKS] settings of the ini file at path, read quietly: a file that is missing or cannot
/// be read gives the defaults, and nothing is written.
CheckSettings storedCheckSettings(const QString& path);

/// Whether name is the name of a rule (rules()).
bool isRuleName(const QString& name);

} // namespace kivra::code
