#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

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

    /// Takes bytes piece after piece; false when they could not be written.
    using ByteSink = std::function<bool(QByteArrayView)>;

    /// Same as save() for any bytes.
    static bool saveBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr)
    {
        return saveStreamed(
            path, [&](const ByteSink& sink) { return sink(bytes); }, error);
    }
    /// The same for bytes that produce hands its sink as it makes them, so that they never stand
    /// in memory at once. produce returns false when it stopped because the sink failed; the
    /// file is then left as it was.
    static bool saveStreamed(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                             QString* error = nullptr);

private:
    QByteArray m_bytes;
};

} // namespace kivra::platform
