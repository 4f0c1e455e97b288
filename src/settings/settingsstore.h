#pragma once

#include "engine/runstate.h"

#include <QString>

namespace kivra::platform {
class Interaction;
}

namespace kivra::settings {

/// The one settings file, Kivra.ini, in the user's configuration directory.
class SettingsStore
{
public:
    /// configDir: where a bare file name such as "Kivra.ini" lives; empty means the user's
    /// configuration directory.
    explicit SettingsStore(platform::Interaction& interaction, QString configDir = {});

    /// Writes value under section and key. On failure shows the settings-write message and
    /// returns false.
    bool PutIniFile(const QString& fileName, const QString& section, const QString& key, const QString& value);
    /// Reads section and key (default when missing, cut to 255 bytes) and writes the result
    /// back. On failure shows the settings-read message and returns false; result holds what
    /// was read when only the write-back failed.
    bool GetIniFile(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue,
                    QString& result);

    /// The start-up reading of all six settings into state; returns the view mode to apply.
    int readStartup(engine::RunState& state);

    QString filePath(const QString& fileName) const;

    static constexpr const char16_t* kIniName = u"Kivra.ini";

private:
    platform::Interaction& m_interaction;
    QString m_configDir;
};

} // namespace kivra::settings
