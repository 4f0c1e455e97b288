#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace kivra::platform {

/// Builds a text file in code page 932 with CR LF line ends and writes it in one piece.
class TextWriter
{
public:
    void addLine(QStringView line);
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray& bytes() { return m_bytes; }

    /// Writes the bytes to path atomically: a temporary file renamed into place, so a failure
    /// leaves an earlier file intact. A device or pipe is written directly. A file whose
    /// write permission is off is refused, as a read-only file is on the desktop.
    /// On failure *error holds a Japanese reason.
    bool save(const QString& path, QString* error = nullptr) const;

    /// Same as save() for any bytes.
    static bool saveBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr)
    {
        return saveParts(path, {&bytes, 1}, error);
    }
    /// The same for bytes in parts, written one after the other: the whole is never put together.
    static bool saveParts(const QString& path, std::span<const QByteArray> parts, QString* error = nullptr);

private:
    QByteArray m_bytes;
};

} // namespace kivra::platform
