#include "inifile.h"

#include "fileerror.h"
#include "textwriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

namespace kivra::platform {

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
    if (info.isDir()) {
        if (error)
            *error = fileErrorReason(EISDIR);
        return false;
    }
    QFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileErrorReason(errno ? errno : EACCES);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (m_data->ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0) {
        if (error)
            *error = fileErrorReason(EIO);
        return false;
    }
    return true;
}

std::optional<QByteArray> IniFile::value(const QByteArray& section, const QByteArray& key) const
{
    const char* v = m_data->ini.GetValue(section.constData(), key.constData(), nullptr);
    if (!v)
        return std::nullopt;
    return QByteArray(v);
}

void IniFile::setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    m_data->ini.SetValue(section.constData(), key.constData(), value.constData());
}

bool IniFile::save(QString* error) const
{
    std::string text;
    if (m_data->ini.Save(text) < 0) {
        if (error)
            *error = fileErrorReason(EIO);
        return false;
    }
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
