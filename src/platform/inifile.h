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
    /// True when the entry reads back from the file exactly as given: nothing in it ends a line
    /// (CR, LF) or a C string (NUL), the section name holds no "]", the key no "=" and does not
    /// start like a section or a comment line, and neither name is empty or has blanks at its ends.
    static bool canStore(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    /// The part of canStore that concerns the value.
    static bool canHoldValue(QByteArrayView value);
    /// Sets the entry; an entry that canStore refuses is not set and gives false.
    bool setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    /// Writes the file atomically. False (with *error) when it cannot be written.
    bool save(QString* error = nullptr) const;

private:
    struct Data;
    QString m_path;
    std::unique_ptr<Data> m_data;
};

} // namespace kivra::platform
