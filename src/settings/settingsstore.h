#pragma once

#include "settings/runstate.h"

#include <QString>

#include <optional>
#include <vector>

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
    /// returns false. An entry that no ini line can hold (a line break in it, a name the reader
    /// would read otherwise: platform::IniFile::canStore) is refused without a message: false,
    /// and the file stays as it was.
    bool PutIniFile(const QString& fileName, const QString& section, const QString& key, const QString& value);
    /// The settings of the file: "RD", "WD", "ProjMode", "TerrMode", "AllItems", "ReportDir"
    /// (the folder of the last HTML report) under "QTM_FORM",
    /// "APPEXE" and "APPOPT" under "APPLICATION".
    enum class Setting {
        ReadDir,
        SaveDir,
        ProjMode,
        TerrMode,
        AllItems,
        ReportDir,
        AppExe,
        AppOpt,
        CodePage,
        Language
    };
    /// PutIniFile of one of them.
    bool put(Setting setting, const QString& value);
    /// PutIniFile of a value the user chose in a dialog ("WD", "APPEXE", "APPOPT"): a value
    /// that holds a line break cannot be stored, and the user is told so.
    bool PutChosenValue(Setting setting, const QString& value);
    /// True when value can be stored: it holds no line break (nor a NUL).
    static bool canStore(const QString& value);
    /// Tells the user that the value of setting cannot be stored because it holds a line break.
    void sayCannotStore(Setting setting);
    /// Reads section and key (default when missing, cut to 255 bytes) and writes the result
    /// back. On failure shows the settings-read message and returns false; result holds what
    /// was read when only the write-back failed.
    bool GetIniFile(const QString& fileName, const QString& section, const QString& key, const QString& defaultValue,
                    QString& result);

    /// The widths in pixels the user gave the first columns of the grid named grid, each when
    /// one is stored. Read quietly, in one reading of the file, and not written back: a grid whose
    /// widths were never set adds nothing.
    std::vector<std::optional<int>> columnWidths(const QString& grid, int columns) const;
    /// Stores the width the user gave a column.
    void storeColumnWidth(const QString& grid, int column, int width);

    /// The value stored for setting, read quietly and not written back; nothing when the file or
    /// the entry is missing.
    std::optional<QString> storedValue(Setting setting) const;

    /// The language chosen for the windows: "ja", "en" or "auto" (also when nothing is stored).
    /// Read quietly: written only when the user chooses one.
    QString language() const;

    /// The start-up reading of all settings into state; returns the view mode to apply. The
    /// reading of all items ("AllItems", "1" for on) is read without being written back: it
    /// enters the file only when the user switches it.
    int readStartup(settings::RunState& state);

    QString filePath(const QString& fileName) const;

    static constexpr const char16_t* kIniName = u"Kivra.ini";

private:
    platform::Interaction& m_interaction;
    QString m_configDir;
};

} // namespace kivra::settings
