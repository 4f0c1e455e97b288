#include "inifile.h"

#include "fileerror.h"
#include "textfile.h"
#include "textwriter.h"

#include <QFileInfo>

#include <cerrno>
#include <string>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

namespace kivra::platform {

namespace {

// The library skips a line that opens a section without closing it, but files the entries after
// it under a section whose name runs over the line end; such a file reads back differently after
// every write and grows each time. The line is dropped here instead, as the library means to.
// As in the library's reading, CR and LF end a line, and blanks (and the byte-order mark of the
// first line) before the "[" do not count.
QByteArray withoutUnclosedSections(const QByteArray& bytes)
{
    const QByteArrayView all(bytes);
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != '\r' && all[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < all.size())
            next += all.sliced(next).startsWith("\r\n") ? 2 : 1;
        qsizetype first = start == 0 && all.startsWith("\xEF\xBB\xBF") ? 3 : start;
        while (first < end && (all[first] == ' ' || all[first] == '\t'))
            ++first;
        const bool unclosed = first < end && all[first] == '[' && !all.sliced(first, end - first).contains(']');
        if (!unclosed)
            out.append(all.sliced(start, next - start));
        start = next;
    }
    return out;
}

} // namespace

struct IniFile::Data
{
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(QString path) : m_path(std::move(path)), m_data(std::make_unique<Data>())
{
    m_data->ini.SetUnicode(false);
    m_data->ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

bool IniFile::load(QString* error)
{
    m_data->ini.Reset();
    const QFileInfo info(m_path);
    if (!info.exists())
        return true;
    // A file that cannot be read whole is an error: written back, its other entries would be lost.
    const auto read = readFileBytes(m_path, error);
    if (!read)
        return false;
    const QByteArray bytes = withoutUnclosedSections(*read);
    if (m_data->ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        return failWithReason(error, EIO);
    return true;
}

std::optional<QByteArray> IniFile::value(const QByteArray& section, const QByteArray& key) const
{
    const char* v = m_data->ini.GetValue(section.constData(), key.constData(), nullptr);
    if (!v)
        return std::nullopt;
    return QByteArray(v);
}

bool IniFile::canHoldValue(QByteArrayView value)
{
    // A line end inside an entry would be written as a line of its own: a value could add
    // sections and keys of its choosing to the file. A NUL would end it early.
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

bool IniFile::canStore(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    // The reader drops blanks at both ends of a name.
    const auto wellTrimmed = [](QByteArrayView name) {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        return canHoldValue(name) && !name.isEmpty() && !blank(name.front()) && !blank(name.back());
    };
    return canHoldValue(value) && wellTrimmed(section) && !section.contains(']') && wellTrimmed(key) &&
           !key.contains('=') && !key.startsWith('[') && !key.startsWith(';') && !key.startsWith('#');
}

bool IniFile::setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    if (!canStore(section, key, value))
        return false;
    return m_data->ini.SetValue(section.constData(), key.constData(), value.constData()) >= 0;
}

bool IniFile::save(QString* error) const
{
    std::string text;
    if (m_data->ini.Save(text) < 0)
        return failWithReason(error, EIO);
    // The library writes the platform's line end; the file keeps Windows line ends.
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size() + text.size() / 8));
    // The library separates sections by two empty lines; one is enough.
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (bytes.endsWith("\r\n\r\n"))
                continue;
            bytes.append('\r');
        }
        bytes.append(c);
    }
    return TextWriter::saveBytes(m_path, bytes, error);
}

} // namespace kivra::platform
