// The settings file: any bytes as Kivra.ini, then the reads and writes the program makes at
// start-up and when a directory or the registered program changes. A value once written must
// come back as written (cut to 255 bytes, a double-byte character never split). A read writes
// the value back, and the library tidies the file as it writes: after a few reads the file must
// stay as it is and the value with it. The program reads its settings at every start; a file
// that changed each time, and grew, would soon be too big to read. Last, an entry of any bytes:
// stored only when the file then holds exactly the sections and keys that were written.

#include "fuzzcommon.h"

#include "platform/codepage.h"
#include "platform/interaction.h"
#include "settings/settingsstore.h"

#include <QFile>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// A user who is never asked anything: the settings file lives in a writable directory, so any
// message means a read or a write failed.
class SilentUser : public platform::Interaction
{
public:
    int messages = 0;

    platform::MessageAnswer message(const QString&, const QString&, platform::MessageIcon,
                                    platform::MessageButtons) override
    {
        ++messages;
        return platform::MessageAnswer::Ok;
    }
    std::optional<QString> openFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const platform::FileDialogRequest&) override { return std::nullopt; }
};

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What reading gives back for a value: its first 255 bytes, less a lead byte left alone.
QString readBack(const QString& value)
{
    const QByteArray bytes = platform::CodePage::encode(value);
    qsizetype n = 0;
    while (n < bytes.size()) {
        const qsizetype width = isLead(static_cast<unsigned char>(bytes[n])) ? 2 : 1;
        if (n + width > 255)
            break;
        n += width;
    }
    return platform::CodePage::decode(bytes.left(n));
}

// A later read of a value that the 255-byte cut left ending in a blank: the write-back cannot
// keep blanks at a value's end, so the next read gives the value without them.
bool sameAfterWriteBack(const QString& later, const QString& earlier)
{
    QString trimmed = earlier;
    while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t'))
        trimmed.chop(1);
    return later == earlier || later == trimmed;
}

// An entry whose section, key and value the fuzzer chooses whole, line ends and NULs included:
// the bytes after the input's last 0x1F, split at 0x1E. Without a 0x1F, the value "RD" of a
// project folder: the input's last 40 bytes.
struct RawEntry
{
    QString section;
    QString key;
    QString value;
};

RawEntry rawEntryFrom(const std::uint8_t* data, std::size_t size)
{
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype mark = all.lastIndexOf('\x1f');
    if (mark < 0)
        return {u"QTM_FORM"_s, u"RD"_s, platform::CodePage::decode(all.right(40))};
    const QList<QByteArray> fields = all.mid(mark + 1).split('\x1e');
    const auto field = [&](qsizetype i) {
        return i < fields.size() ? platform::CodePage::decode(fields[i]) : QString();
    };
    return {field(0), field(1), field(2)};
}

QByteArray folded(QByteArray name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return name;
}

using Entries = std::map<std::pair<QByteArray, QByteArray>, QByteArray>;

// The entries of a file as the settings store writes it: section and key (letters folded, as
// the reader matches them) to the value's bytes. Every line is blank, a comment, a closed
// section header or a key, "=" and the value.
Entries entriesOf(const QByteArray& bytes)
{
    Entries out;
    QByteArray section;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        FUZZ_CHECK(!line.contains('\r'));
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            FUZZ_CHECK(line.endsWith(']') && line.count(']') == 1);
            section = folded(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        FUZZ_CHECK(eq > 0);
        out[{section, folded(line.left(eq))}] = line.mid(eq + 1);
    }
    return out;
}

// A value made from the input's last line: the fuzzer chooses its bytes. A line end, a NUL
// (the end of a C string) and blanks at either end are things no ini file can hold in a value,
// and a directory or program path never has them.
QString valueFrom(const std::uint8_t* data, std::size_t size)
{
    std::size_t start = size;
    while (start > 0 && data[start - 1] != '\n')
        --start;
    QByteArray bytes;
    for (std::size_t i = start; i < size; ++i)
        if (data[i] != '\r' && data[i] != '\0')
            bytes.append(char(data[i]));
    QString value = platform::CodePage::decode(bytes);
    while (!value.isEmpty() && (value.front() == u' ' || value.front() == u'\t'))
        value.remove(0, 1);
    while (!value.isEmpty() && (value.back() == u' ' || value.back() == u'\t'))
        value.chop(1);
    return value;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::TempDir configDir;
    const QString ini = QString::fromUtf16(settings::SettingsStore::kIniName);
    configDir.write(ini, data, size);

    SilentUser user;
    settings::SettingsStore store(user, configDir.dir());
    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };
    const Entry entries[] = {
        {u"QTM_FORM"_s, u"RD"_s, u"/home/ユーザー/旧システム/受注管理/"_s},
        // 254 ASCII bytes and a double-byte character across the 255-byte cut.
        {u"QTM_FORM"_s, u"WD"_s, QString(254, u'x') + u"表示"_s},
        {u"APPLICATION"_s, u"APPEXE"_s, u"/opt/表 計算/bin/calc=1;#[x]"_s},
        {u"APPLICATION"_s, u"APPOPT"_s, valueFrom(data, size)},
        {u"QTM_FORM"_s, u"ProjMode"_s, QString()},
    };
    for (const Entry& e : entries) {
        QString first;
        FUZZ_CHECK(store.GetIniFile(ini, e.section, e.key, u"既定"_s, first));
        QByteArray before = contents(store.filePath(ini));
        for (int changes = 0;; ++changes) {
            QString again;
            FUZZ_CHECK(store.GetIniFile(ini, e.section, e.key, u"既定"_s, again));
            FUZZ_CHECK(sameAfterWriteBack(again, first));
            const QByteArray after = contents(store.filePath(ini));
            if (after == before)
                break;
            FUZZ_CHECK(changes < 3);
            before = after;
        }
        FUZZ_CHECK(store.PutIniFile(ini, e.section, e.key, e.value));
        QString back;
        FUZZ_CHECK(store.GetIniFile(ini, e.section, e.key, u"既定"_s, back));
        FUZZ_CHECK(back == readBack(e.value));
    }
    // The values written first are still there after the later writes.
    for (const Entry& e : entries) {
        QString back;
        FUZZ_CHECK(store.GetIniFile(ini, e.section, e.key, u"既定"_s, back));
        FUZZ_CHECK(sameAfterWriteBack(back, readBack(e.value)));
    }

    // Any entry at all: refused, and the file as it was; or stored, and the file holds exactly
    // the sections and keys it held, with this one added or replaced. A line break in a value
    // must never become a line of the file.
    const RawEntry raw = rawEntryFrom(data, size);
    const QByteArray before = contents(store.filePath(ini));
    const bool stored = store.PutIniFile(ini, raw.section, raw.key, raw.value);
    const QByteArray after = contents(store.filePath(ini));
    if (stored) {
        Entries expected = entriesOf(before);
        expected[{folded(platform::CodePage::encode(raw.section)), folded(platform::CodePage::encode(raw.key))}] =
            platform::CodePage::encode(raw.value);
        FUZZ_CHECK(entriesOf(after) == expected);
    } else {
        FUZZ_CHECK(after == before);
    }
    FUZZ_CHECK(user.messages == 0);
    return 0;
}
