/*
 * Reads the [CHECKS] section of an ini file into CheckSettings. The Disabled list is lowercased
 * and kept without repeats. Each limit comes from a table that pairs a key with a member pointer.
 * storedCheckSettings loads the file at a path, then does the same reading.
 */
#include "checksettings.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::code {

namespace {

struct Limit
{
    const char* key;
    int CheckSettings::*field;
};

constexpr Limit kLimits[] = {
    {"ComplexityLimit", &CheckSettings::complexityLimit},
    {"StatementLimit", &CheckSettings::statementLimit},
    {"NestingLimit", &CheckSettings::nestingLimit},
};

} // namespace

CheckSettings checkSettingsFrom(const platform::IniFile& ini)
{
    CheckSettings settings;
    if (const auto disabled = ini.value(kChecksSection, "Disabled")) {
        // " GoTo, goto,," yields the one rule "goto": empty parts and repeats are dropped.
        for (const QString& part : QString::fromLatin1(*disabled).split(u','))
            if (const QString rule = part.trimmed().toLower(); !rule.isEmpty() && !settings.disabled.contains(rule))
                settings.disabled.append(rule);
    }
    for (const Limit& limit : kLimits) {
        bool ok = false;
        const int n = ini.value(kChecksSection, limit.key).value_or(QByteArray()).trimmed().toInt(&ok);
        // A missing key, text such as "abc", or a number below 1 such as "0" leaves that limit at
        // its default.
        if (ok && n >= 1)
            settings.*limit.field = n;
    }
    return settings;
}

CheckSettings storedCheckSettings(const QString& path)
{
    platform::IniFile ini(path);
    ini.load();
    return checkSettingsFrom(ini);
}

bool isRuleName(const QString& name)
{
    return ruleIndex(name) >= 0;
}

} // namespace kivra::code
