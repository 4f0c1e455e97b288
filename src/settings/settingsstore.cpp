/*
 * Reads and writes the program's settings in one ini file in the configuration directory, turning
 * every section, key and value into code page 932 bytes before platform::IniFile sees them.
 * PutIniFile and GetIniFile are the loud paths: they show a message through the Interaction when
 * the file cannot be loaded or saved, and GetIniFile writes the value it read, or the default,
 * back into the file. storedValue, columnWidths and language read quietly and never write. placeOf
 * gives each Setting its section and key, and readStartup fills a RunState in a fixed order,
 * because the save folder's default is the read folder read just before it.
 */
#include "settingsstore.h"

#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/interaction.h"
#include "platform/paths.h"
#include "platform/textrules.h"
#include "platform/uitext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using kivra::platform::CodePage;

namespace kivra::settings {

namespace {

const platform::UiText kWriteFailed{QT_TRANSLATE_NOOP("Kivra", "Iniﾌｧｲﾙの書き込みに失敗しました。")};
const platform::UiText kReadFailed{QT_TRANSLATE_NOOP("Kivra", "Iniファイルの読み込みに失敗しました")};
const platform::UiText kLineBreak{QT_TRANSLATE_NOOP("Kivra",
                                                    "%1に改行が含まれているため、設定ファイルに保存できません。\n"
                                                    "今回の実行中だけ使用します。")};

// The settings service hands back at most 255 bytes; a double-byte character is never split.
QByteArray cutTo255(const QByteArray& bytes)
{
    constexpr qsizetype kLimit = 255;
    // Values that already fit are returned untouched, so the loop below runs only for long ones.
    if (bytes.size() <= kLimit)
        return bytes;
    // i moves by whole characters, and a lead byte counts as two. Example: 254 single bytes
    // followed by a lead byte at index 254 give i = 254, and 254 + 2 > 255, so 254 bytes are kept
    // rather than half a character.
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const qsizetype width = platform::CodePage::isLeadByte(b) ? 2 : 1;
        if (i + width > kLimit)
            break;
        i += width;
    }
    return bytes.left(i);
}

} // namespace

SettingsStore::SettingsStore(platform::Interaction& interaction, QString configDir)
    : m_interaction(interaction), m_configDir(std::move(configDir))
{
    // An empty configDir falls back to the platform's generic configuration folder.
    if (m_configDir.isEmpty())
        m_configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::filePath(const QString& fileName) const
{
    // A bare name lands in the configuration folder, and QDir::filePath returns an absolute
    // fileName unchanged.
    return QDir(m_configDir).filePath(fileName);
}

bool SettingsStore::PutIniFile(const QString& fileName, const QString& section, const QString& key,
                               const QString& value)
{
    // All three parts are stored as 932 bytes, the same encoding that GetIniFile and storedValue
    // decode with.
    const QByteArray sectionBytes = CodePage::encode932(section);
    const QByteArray keyBytes = CodePage::encode932(key);
    const QByteArray valueBytes = CodePage::encode932(value);
    // Quietly: a project folder's name must not interrupt the load; a caller whose value came
    // from the user says why it is not kept.
    if (!platform::IniFile::canStore(sectionBytes, keyBytes, valueBytes))
        return false;
    // The folder is created first, so the first write on a fresh system has a place to go.
    QDir().mkpath(m_configDir);
    platform::IniFile ini(filePath(fileName));
    // A file that cannot be read is not overwritten: its other entries would be lost.
    if (ini.load() && ini.setValue(sectionBytes, keyBytes, valueBytes) && ini.save())
        return true;
    // The message carries the method's name as its title.
    m_interaction.message(kWriteFailed, u"PutIniFile"_s, platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return false;
}

bool SettingsStore::GetIniFile(const QString& fileName, const QString& section, const QString& key,
                               const QString& defaultValue, QString& result)
{
    // The folder is made even for a read, because a successful read is followed by a write-back.
    QDir().mkpath(m_configDir);
    platform::IniFile ini(filePath(fileName));
    const QByteArray sectionBytes = CodePage::encode932(section);
    const QByteArray keyBytes = CodePage::encode932(key);
    // When the load fails, the default is used and nothing is written back.
    bool ok = ini.load();
    // A missing entry or an unreadable file gives the default. Either way the value is cut to 255
    // bytes before it is decoded, so result never holds more than the settings service would
    // return.
    const QByteArray stored =
        cutTo255((ok ? ini.value(sectionBytes, keyBytes) : std::nullopt).value_or(CodePage::encode932(defaultValue)));
    result = CodePage::decode932(stored);
    if (ok) {
        // A default that no ini line can hold (a home directory with a line break) is used but
        // not written back, and quietly: there is nothing wrong with the settings file.
        if (!platform::IniFile::canStore(sectionBytes, keyBytes, stored))
            return false;
        // The value is written back, so the entry is in the file from now on.
        ok = ini.setValue(sectionBytes, keyBytes, stored) && ini.save();
    }
    // ok is false here when the load failed or the write-back did. result was already set in both
    // cases.
    if (!ok)
        m_interaction.message(kReadFailed, u"GetIniFile"_s, platform::MessageIcon::Stop, platform::MessageButtons::Ok);
    return ok;
}

bool SettingsStore::canStore(const QString& value)
{
    // Only the value is checked: section and key are fixed names from placeOf or columnKey.
    return platform::IniFile::canHoldValue(CodePage::encode932(value));
}

namespace {

struct Place
{
    QString section;
    QString key;
};

// Every Setting lives under QTM_FORM except the application program and its options, which live
// under APPLICATION.
Place placeOf(SettingsStore::Setting setting)
{
    using S = SettingsStore::Setting;
    switch (setting) {
    case S::ReadDir:
        return {u"QTM_FORM"_s, u"RD"_s};
    case S::SaveDir:
        return {u"QTM_FORM"_s, u"WD"_s};
    case S::ProjMode:
        return {u"QTM_FORM"_s, u"ProjMode"_s};
    case S::TerrMode:
        return {u"QTM_FORM"_s, u"TerrMode"_s};
    case S::AllItems:
        return {u"QTM_FORM"_s, u"AllItems"_s};
    case S::ReportDir:
        return {u"QTM_FORM"_s, u"ReportDir"_s};
    case S::AppExe:
        return {u"APPLICATION"_s, u"APPEXE"_s};
    case S::AppOpt:
        return {u"APPLICATION"_s, u"APPOPT"_s};
    case S::CodePage:
        return {u"QTM_FORM"_s, u"CodePage"_s};
    case S::Language:
        return {u"QTM_FORM"_s, u"Language"_s};
    }
    // Reached only by a value outside the enumeration, since every enumerator has a case above.
    return {};
}

// Widths the user gave grid columns: "<grid>.<column>=<pixels>".
const QString kColumnsSection = u"COLUMNS"_s;
// Example: grid "Files", column 2 gives the key "Files.2".
QString columnKey(const QString& grid, int column)
{
    return grid + u'.' + QString::number(column);
}

} // namespace

bool SettingsStore::put(Setting setting, const QString& value)
{
    const Place place = placeOf(setting);
    // Goes through PutIniFile, so a failed write is reported, while a value with a line break is
    // refused quietly.
    return PutIniFile(QString::fromUtf16(kIniName), place.section, place.key, value);
}

void SettingsStore::sayCannotStore(Setting setting)
{
    // Named as the dialog the value came from names it.
    QString what = Ui::tr("設定値");
    // Only four settings have a name of their own; any other setting is called by the generic
    // word.
    if (setting == Setting::SaveDir)
        what = Ui::tr("保存ﾃﾞｨﾚｸﾄﾘｰのパス");
    else if (setting == Setting::AppExe)
        what = Ui::tr("アプリケーションのパス");
    else if (setting == Setting::AppOpt)
        what = Ui::tr("起動オプション");
    else if (setting == Setting::ReportDir)
        what = Ui::tr("レポートのフォルダ");
    m_interaction.message(kLineBreak.arg(what), QString(), platform::MessageIcon::Exclamation,
                          platform::MessageButtons::Ok);
}

bool SettingsStore::PutChosenValue(Setting setting, const QString& value)
{
    // Checked before writing so the user is told why, instead of PutIniFile's quiet refusal.
    if (!canStore(value)) {
        sayCannotStore(setting);
        return false;
    }
    return put(setting, value);
}

std::vector<std::optional<int>> SettingsStore::columnWidths(const QString& grid, int columns) const
{
    // One empty slot per column, even when the file cannot be read; a negative count gives an
    // empty vector.
    std::vector<std::optional<int>> widths(size_t(std::max(columns, 0)));
    platform::IniFile ini(filePath(QString::fromUtf16(kIniName)));
    if (!ini.load())
        return widths;
    for (int c = 0; c < columns; ++c) {
        const auto stored = ini.value(CodePage::encode932(kColumnsSection), CodePage::encode932(columnKey(grid, c)));
        bool ok = false;
        // A missing, non-numeric, zero or negative entry leaves the slot empty, so that column is
        // fitted instead. Example: " 120 " gives 120.
        const int width = stored ? stored->trimmed().toInt(&ok) : 0;
        if (ok && width > 0)
            widths[size_t(c)] = width;
    }
    return widths;
}

void SettingsStore::storeColumnWidth(const QString& grid, int column, int width)
{
    // Written through PutIniFile, so a failed write is reported. The width is stored as decimal
    // text, which columnWidths parses back.
    PutIniFile(QString::fromUtf16(kIniName), kColumnsSection, columnKey(grid, column), QString::number(width));
}

std::optional<QString> SettingsStore::storedValue(Setting setting) const
{
    platform::IniFile ini(filePath(QString::fromUtf16(kIniName)));
    if (!ini.load())
        return std::nullopt;
    const Place place = placeOf(setting);
    const auto stored = ini.value(CodePage::encode932(place.section), CodePage::encode932(place.key));
    if (!stored)
        return std::nullopt;
    return CodePage::decode932(*stored);
}

QString SettingsStore::language() const
{
    // Case and surrounding spaces are ignored, so " EN " gives "en". Anything else, or nothing
    // stored, gives "auto".
    const QString stored = storedValue(Setting::Language).value_or(QString()).trimmed().toLower();
    return stored == u"ja"_s || stored == u"en"_s ? stored : u"auto"_s;
}

int SettingsStore::readStartup(settings::RunState& state)
{
    const QString ini = QString::fromUtf16(kIniName);
    // GetIniFile's result is ignored: each call still leaves result set, either to the stored
    // value or to the default.
    const auto get = [&](Setting setting, const QString& defaultValue, QString& result) {
        const Place place = placeOf(setting);
        GetIniFile(ini, place.section, place.key, defaultValue, result);
    };
    // Where a drive root would be the default, the user's home directory is.
    get(Setting::ReadDir, platform::homeDirectory(), state.read_dir);
    get(Setting::SaveDir, state.read_dir, state.save_dir);
    QString text;
    get(Setting::ProjMode, u"1"_s, text);
    // Text without a leading number leaves proj_mode as it was.
    if (const auto mode = platform::leadingInt16(text))
        state.proj_mode = *mode;
    get(Setting::TerrMode, u"3"_s, text);
    const auto terr = platform::leadingInt16(text);
    int viewMode = terr ? *terr : 3;
    // The view mode stays within 0..3. A value above 3 or below 0 becomes 3, and so does text
    // without a leading number.
    if (viewMode > 3 || viewMode < 0)
        viewMode = 3;
    get(Setting::AppExe, QString(), state.app_exe);
    // A stored program that no longer exists is dropped, so state.app_exe reads as though none
    // were chosen.
    if (!state.app_exe.isEmpty() && !QFileInfo::exists(state.app_exe))
        state.app_exe.clear();
    get(Setting::AppOpt, QString(), state.app_opt);
    state.all_items = storedValue(Setting::AllItems).value_or(QString()).trimmed() == u"1"_s;
    // Read quietly, like AllItems: written only when the user chooses a code page.
    state.code_page = storedValue(Setting::CodePage).value_or(u"932"_s).trimmed().toLower();
    return viewMode;
}

} // namespace kivra::settings
