#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kivra::platform {

/// A Windows-style ini file (section headers, key=value lines, code page 932, CR LF).
/// Section and key names match without regard to letter case. Values are the stored bytes.
class IniFile
{
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const { return m_path; }

    /// Loads the file; a missing file is an empty one. False (with *error) when it cannot be read.
    bool load(QString* error = nullptr);
    std::optional<QByteArray> value(const QByteArray& section, const QByteArray& key) const;
    void setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    /// Writes the file atomically. False (with *error) when it cannot be written.
    bool save(QString* error = nullptr) const;

private:
    struct Data;
    QString m_path;
    std::unique_ptr<Data> m_data;
};

} // namespace kivra::platform
