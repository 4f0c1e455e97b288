#include "settings/settingsstore.h"

#include "platform/codepage.h"

#include "support/fixtures.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::platform::CodePage;
using kivra::test::readBytes;
using kivra::test::ScriptedInteraction;
using kivra::test::TempProject;

namespace {

// The entries of an ini file in file order, one "SECTION/key=value" line each, decoded from
// code page 932. Blank lines and the way sections are separated do not matter.
QString entries(const QByteArray& bytes)
{
    QString out;
    QString section;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.isEmpty())
            continue;
        if (l.startsWith('[') && l.endsWith(']'))
            section = CodePage::decode(l.mid(1, l.size() - 2));
        else
            out += section + u'/' + CodePage::decode(l) + u'\n';
    }
    return out;
}

// True when every line of the file ends with CR LF.
bool crlfOnly(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    return bytes.endsWith("\r\n");
}

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedHome = qgetenv("HOME");
        // The drive-root default is the home directory; give it a known value (with a blank).
        qputenv("HOME", QFile::encodeName(home.path(u"my home"_s)));
        configDir = config.path(u"conf"_s);
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }

    QString iniPath() const { return configDir + u"/Kivra.ini"_s; }
    void writeIni(const QString& text) const
    {
        QDir().mkpath(configDir);
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kivra::test::cp932Crlf(text));
    }
    int startup()
    {
        settings::SettingsStore store(user, configDir);
        return store.readStartup(state);
    }

    TempProject home;
    TempProject config;
    QString configDir;
    ScriptedInteraction user;
    settings::RunState state;

private:
    QByteArray m_savedHome;
};

} // namespace

TEST_F(SettingsStoreTest, FirstStartWritesAllSixKeysWithTheirDefaults)
{
    ASSERT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(startup(), 3);
    const QString homeDir = home.path(u"my home/"_s);
    EXPECT_EQ(state.read_dir, homeDir);
    EXPECT_EQ(state.save_dir, homeDir);
    EXPECT_EQ(state.proj_mode, 1);
    EXPECT_EQ(state.app_exe, QString());
    EXPECT_EQ(state.app_opt, QString());
    EXPECT_TRUE(user.messages.empty());

    const QByteArray bytes = readBytes(iniPath());
    EXPECT_EQ(entries(bytes), u"QTM_FORM/RD="_s + homeDir +
                                  u"\n"
                                  "QTM_FORM/WD="_s +
                                  homeDir +
                                  u"\n"
                                  "QTM_FORM/ProjMode=1\n"
                                  "QTM_FORM/TerrMode=3\n"
                                  "APPLICATION/APPEXE=\n"
                                  "APPLICATION/APPOPT=\n"_s);
    EXPECT_TRUE(crlfOnly(bytes)) << bytes.toStdString();

    // A second start reads what the first one wrote and changes nothing.
    settings::RunState again;
    settings::SettingsStore store(user, configDir);
    EXPECT_EQ(store.readStartup(again), 3);
    EXPECT_EQ(again.read_dir, homeDir);
    EXPECT_EQ(readBytes(iniPath()), bytes);
}

TEST_F(SettingsStoreTest, TheFileLivesInTheUserConfigurationDirectory)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir));
    settings::SettingsStore store(user);
    EXPECT_EQ(QDir::cleanPath(store.filePath(u"Kivra.ini"_s)), QDir::cleanPath(iniPath()));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(SettingsStoreTest, WithoutWDTheSaveDirectoryIsTheStoredRD)
{
    writeIni(u"[QTM_FORM]\nRD=/data/受注/\n"_s);
    startup();
    EXPECT_EQ(state.read_dir, u"/data/受注/"_s);
    EXPECT_EQ(state.save_dir, u"/data/受注/"_s);
    EXPECT_TRUE(entries(readBytes(iniPath())).contains(u"QTM_FORM/WD=/data/受注/\n"_s));
}

TEST_F(SettingsStoreTest, ModesAreTheLeadingNumbersOfTheStoredTexts)
{
    const struct
    {
        QString terrMode;
        int viewMode;
        QString projMode;
        int projModeValue;
    } cases[] = {
        {u"7"_s, 3, u"abc"_s, 0},     {u"-1"_s, 3, u"2x"_s, 2},
        {u"abc"_s, 0, u"9"_s, 9}, // no range check for the project list
        {u"2"_s, 2, u"-4"_s, -4},     {u"2.5"_s, 2, u"0.5"_s, 0},
        {u"40000"_s, 3, u" 3 "_s, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terrMode.toStdString() + " / " + c.projMode.toStdString());
        writeIni(u"[QTM_FORM]\nTerrMode="_s + c.terrMode + u"\nProjMode="_s + c.projMode + u'\n');
        EXPECT_EQ(startup(), c.viewMode);
        EXPECT_EQ(state.proj_mode, c.projModeValue);
    }
}

// "AllItems" is read at start-up but only written when the user switches it, so that a file
// without it stays as it was.
TEST_F(SettingsStoreTest, AllItemsIsReadQuietlyAndWrittenOnlyWhenSwitched)
{
    const struct
    {
        QString line; // empty: no such key
        bool on;
    } cases[] = {
        {QString(), false},         {u"AllItems=1"_s, true}, {u"AllItems=0"_s, false},
        {u"AllItems=yes"_s, false}, {u"allitems=1"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Written as the store writes a file, so that only a change of entries would show.
        writeIni(u"[QTM_FORM]\nRD=/p/\nWD=/p/\nProjMode=1\nTerrMode=3\n"_s +
                 (c.line.isEmpty() ? c.line : c.line + u'\n') + u"\n[APPLICATION]\nAPPEXE=\nAPPOPT=\n"_s);
        const QByteArray before = readBytes(iniPath());
        state.all_items = !c.on;
        startup();
        EXPECT_EQ(state.all_items, c.on);
        EXPECT_EQ(QString::fromLatin1(readBytes(iniPath())), QString::fromLatin1(before));
    }

    writeIni(u"[QTM_FORM]\nRD=/p/\n"_s);
    settings::SettingsStore store(user, configDir);
    ASSERT_TRUE(store.put(settings::SettingsStore::Setting::AllItems, u"1"_s));
    EXPECT_TRUE(entries(readBytes(iniPath())).contains(u"QTM_FORM/AllItems=1\n"_s));
    startup();
    EXPECT_TRUE(state.all_items);
}

TEST_F(SettingsStoreTest, ValuesAreCutTo255BytesOnACharacterBoundary)
{
    const QString a253(253, u'a');
    const struct
    {
        const char* what;
        QString stored;
        QString returned;
    } cases[] = {
        {"exactly 255 bytes", QString(255, u'x'), QString(255, u'x')},
        {"255 bytes ending in a double-byte character", a253 + u"表"_s, a253 + u"表"_s},
        {"300 bytes", QString(300, u'y'), QString(255, u'y')},
        {"a double-byte character across the cut", a253 + u"a表示"_s, a253 + u"a"_s},
        {"single-byte katakana up to the cut", QString(250, u'k') + u"ｱｲｳｴｵｶｷ"_s, QString(250, u'k') + u"ｱｲｳｴｵ"_s},
        {"Japanese directory", u"/home/user/受注管理/ソース表/"_s, u"/home/user/受注管理/ソース表/"_s},
        {"ending in a trail byte 0x5C", u"/data/表"_s, u"/data/表"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(u"[APPLICATION]\nAPPOPT="_s + c.stored + u'\n');
        settings::SettingsStore store(user, configDir);
        QString result;
        EXPECT_TRUE(store.GetIniFile(u"Kivra.ini"_s, u"APPLICATION"_s, u"APPOPT"_s, QString(), result));
        EXPECT_EQ(result, c.returned);
        EXPECT_LE(CodePage::encode(result).size(), 255);
        // The value read is what is written back.
        EXPECT_EQ(entries(readBytes(iniPath())), u"APPLICATION/APPOPT="_s + c.returned + u'\n');
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(SettingsStoreTest, AMissingKeyIsCreatedWithItsDefault)
{
    settings::SettingsStore store(user, configDir);
    QString result;
    ASSERT_TRUE(store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, QString(300, u'd'), result));
    EXPECT_EQ(result, QString(255, u'd'));
    ASSERT_TRUE(store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/r/"_s));
    ASSERT_TRUE(store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, u"/w/"_s)); // replaced in place
    EXPECT_EQ(entries(readBytes(iniPath())), u"QTM_FORM/WD=/w/\nQTM_FORM/RD=/r/\n"_s);
}

TEST_F(SettingsStoreTest, AReadOnlyFileGivesOneMessagePerReadAndTheValuesStillApply)
{
    writeIni(u"[QTM_FORM]\nRD=/proj/\nWD=/save/\nProjMode=4\nTerrMode=1\n"
             "[APPLICATION]\nAPPEXE=\nAPPOPT=-n\n"_s);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray before = readBytes(iniPath());

    EXPECT_EQ(startup(), 1);
    EXPECT_EQ(state.read_dir, u"/proj/"_s);
    EXPECT_EQ(state.save_dir, u"/save/"_s);
    EXPECT_EQ(state.proj_mode, 4);
    EXPECT_EQ(state.app_opt, u"-n"_s);
    ASSERT_EQ(user.messages.size(), 6u);
    for (const auto& m : user.messages) {
        EXPECT_EQ(m.text, u"Iniファイルの読み込みに失敗しました"_s);
        EXPECT_EQ(m.title, u"GetIniFile"_s);
        EXPECT_EQ(m.icon, platform::MessageIcon::Stop);
        EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
    }
    EXPECT_EQ(readBytes(iniPath()), before);
}

TEST_F(SettingsStoreTest, AFailedWriteShowsTheWriteMessage)
{
    writeIni(u"[QTM_FORM]\nRD=/proj/\n"_s);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner);
    const QByteArray before = readBytes(iniPath());
    settings::SettingsStore store(user, configDir);
    EXPECT_FALSE(store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/other/"_s));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, u"Iniﾌｧｲﾙの書き込みに失敗しました。"_s);
    EXPECT_EQ(user.messages[0].title, u"PutIniFile"_s);
    EXPECT_EQ(user.messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(readBytes(iniPath()), before);

    // A settings "file" that is a directory cannot be written either.
    TempProject other;
    QDir().mkpath(other.path(u"Kivra.ini"_s));
    settings::SettingsStore blocked(user, other.dir());
    EXPECT_FALSE(blocked.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/x/"_s));
    EXPECT_EQ(user.messages.size(), 2u);
}

TEST_F(SettingsStoreTest, ARegisteredApplicationThatWasDeletedIsForgottenForThisRunOnly)
{
    TempProject apps;
    const QString present = apps.writeBytes(u"editor"_s, "#!/bin/sh\n");
    const QString gone = apps.path(u"deleted editor"_s);
    const struct
    {
        QString stored;
        QString appExe;
    } cases[] = {{gone, QString()}, {present, present}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        writeIni(u"[APPLICATION]\nAPPEXE="_s + c.stored + u"\nAPPOPT=-a -b\n"_s);
        startup();
        EXPECT_EQ(state.app_exe, c.appExe);
        EXPECT_EQ(state.app_opt, u"-a -b"_s);
        EXPECT_TRUE(entries(readBytes(iniPath())).contains(u"APPLICATION/APPEXE="_s + c.stored + u'\n'));
    }
}

// A section line without its "]" is passed over; the entries after it stay readable and the file
// does not grow with every write (the reader once filed them under a name running over the line).
TEST_F(SettingsStoreTest, AnUnclosedSectionLineIsPassedOverAndTheFileStaysTheSameSize)
{
    writeIni(u"[QTM_FORM\n[QTM_FORM]\nRD=/r/\n"_s);
    settings::SettingsStore store(user, configDir);
    QString result;
    ASSERT_TRUE(store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/default/"_s, result));
    EXPECT_EQ(result, u"/r/"_s);
    const QByteArray once = readBytes(iniPath());
    ASSERT_TRUE(store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/default/"_s, result));
    EXPECT_EQ(readBytes(iniPath()), once);
    EXPECT_FALSE(once.contains("[QTM_FORM\r\n[")) << once.toStdString();
}

// A value or a name that an ini line cannot hold would be written as lines of their own: a
// folder name could then add sections and keys to the file (the registered program among them).
// Such an entry is refused, quietly, and the file stays byte for byte as it was.
TEST_F(SettingsStoreTest, AnEntryThatNoIniLineCanHoldIsRefusedAndTheFileStaysAsItWas)
{
    const QString file = u"[QTM_FORM]\nRD=/good/\nWD=/save/\n[APPLICATION]\nAPPEXE=\nAPPOPT=\n"_s;
    const struct
    {
        const char* what;
        QString section;
        QString key;
        QString value;
        bool stored;
    } cases[] = {
        {"LF", u"QTM_FORM"_s, u"RD"_s, u"/srv/share/p\n[APPLICATION]\nAPPEXE=/srv/share/x.sh\n/"_s, false},
        {"CR", u"QTM_FORM"_s, u"RD"_s, u"/srv/p\r[APPLICATION]\rAPPEXE=/x.sh\r/"_s, false},
        {"CR LF", u"QTM_FORM"_s, u"WD"_s, u"/srv/p\r\nWD=/elsewhere/\r\n"_s, false},
        {"a line break at the end", u"APPLICATION"_s, u"APPOPT"_s, u"-r\n"_s, false},
        {"NUL", u"APPLICATION"_s, u"APPEXE"_s, u"/bin/a"_s + QChar(u'\0') + u"b"_s, false},
        {"LF in the section", u"QTM_FORM\n[APPLICATION"_s, u"APPEXE"_s, u"/x"_s, false},
        {"] in the section", u"QTM_FORM]x"_s, u"RD"_s, u"/x/"_s, false},
        {"empty section", QString(), u"RD"_s, u"/x/"_s, false},
        {"blank before the section", u" QTM_FORM"_s, u"RD"_s, u"/x/"_s, false},
        {"LF in the key", u"QTM_FORM"_s, u"RD\nAPPEXE"_s, u"/x"_s, false},
        {"= in the key", u"QTM_FORM"_s, u"RD=/x/\nWD"_s, u"/y/"_s, false},
        {"= in the key, one line", u"QTM_FORM"_s, u"A=B"_s, u"/y/"_s, false},
        {"key like a section", u"QTM_FORM"_s, u"[APPLICATION]"_s, u"/y/"_s, false},
        {"key like a comment", u"QTM_FORM"_s, u";RD"_s, u"/y/"_s, false},
        {"key like a comment (#)", u"QTM_FORM"_s, u"#RD"_s, u"/y/"_s, false},
        {"empty key", u"QTM_FORM"_s, QString(), u"/y/"_s, false},
        {"blank after the key", u"QTM_FORM"_s, u"RD "_s, u"/y/"_s, false},
        // The reader ends lines at CR and LF only; these characters have no code page 932 byte
        // and are stored as "?", on the entry's own line.
        {"U+2028", u"QTM_FORM"_s, u"RD"_s, u"/srv/p\u2028[APPLICATION]\u2028APPEXE=/x/"_s, true},
        {"U+0085", u"QTM_FORM"_s, u"RD"_s, u"/srv/p\u0085APPEXE=/x/"_s, true},
        {"a Japanese directory", u"QTM_FORM"_s, u"RD"_s, u"/srv/受注 管理/[x]=;#/"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(file);
        const QByteArray before = readBytes(iniPath());
        settings::SettingsStore store(user, configDir);
        EXPECT_EQ(store.PutIniFile(u"Kivra.ini"_s, c.section, c.key, c.value), c.stored);
        EXPECT_TRUE(user.messages.empty());
        const QByteArray after = readBytes(iniPath());
        if (!c.stored) {
            EXPECT_EQ(after, before);
            continue;
        }
        // The entry's own line changed, and nothing else: no new line, no new section.
        const QString value = CodePage::decode(CodePage::encode(c.value));
        EXPECT_EQ(entries(after),
                  entries(before).replace(u"QTM_FORM/RD=/good/\n"_s, u"QTM_FORM/RD="_s + value + u'\n'));
        QString back;
        EXPECT_TRUE(store.GetIniFile(u"Kivra.ini"_s, c.section, c.key, QString(), back));
        EXPECT_EQ(back, value);
    }
}

// A home directory with a line break is the default of "RD" and "WD": used for the run, never
// written to the file, and no message, since nothing is wrong with the settings file.
TEST_F(SettingsStoreTest, ADefaultWithALineBreakIsUsedButNotWrittenBack)
{
    const QString odd = home.path(u"a\n[APPLICATION]\nAPPEXE=/x.sh\n"_s);
    QDir().mkpath(odd);
    qputenv("HOME", QFile::encodeName(odd));
    EXPECT_EQ(startup(), 3);
    EXPECT_EQ(state.read_dir, odd + u'/');
    EXPECT_EQ(state.save_dir, odd + u'/');
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(entries(readBytes(iniPath())), u"QTM_FORM/ProjMode=1\n"
                                             "QTM_FORM/TerrMode=3\n"
                                             "APPLICATION/APPEXE=\n"
                                             "APPLICATION/APPOPT=\n"_s);
}

// A file that a value with line breaks already broke still loads: the stray lines are read as
// the lines they are, and the next start leaves the file as the first one wrote it.
TEST_F(SettingsStoreTest, AFileWithStrayLinesFromALineBreakStillLoads)
{
    writeIni(u"[QTM_FORM]\nRD=/srv/share/p\n[APPLICATION]\nAPPEXE=/srv/share/x.sh\n/\nWD=/home/user/\n"
             "ProjMode=4\nTerrMode=2\n[APPLICATION]\nAPPOPT=\n"_s);
    // "WD" and "TerrMode" stand in the other section.
    EXPECT_EQ(startup(), 3);
    EXPECT_EQ(state.read_dir, u"/srv/share/p"_s);
    EXPECT_EQ(state.save_dir, u"/srv/share/p"_s);
    EXPECT_EQ(state.app_exe, QString()); // no such file
    EXPECT_TRUE(user.messages.empty());
    const QByteArray once = readBytes(iniPath());
    settings::RunState again;
    settings::SettingsStore store(user, configDir);
    store.readStartup(again);
    EXPECT_EQ(readBytes(iniPath()), once);
    EXPECT_TRUE(user.messages.empty());
}
