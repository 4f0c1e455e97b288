#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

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

namespace kivra::platform {

/// Files written as one: each to a temporary file beside its place, none of them put in place
/// until all are written and on the disk. Writing many files so costs one wait for the disk at
/// the end instead of one for each, and a failure anywhere leaves every earlier file as it was.
/// The temporaries of a set that is not committed are removed with it.
class StagedFiles
{
public:
    explicit StagedFiles(size_t count) : m_staged(count) {}
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// File i of the set, made by produce as TextWriter::saveStreamed makes one, with the same
    /// refusals (a folder, a missing folder, a file whose write permission is off). Calls for
    /// different i may run on different threads. On failure *error holds a Japanese reason.
    bool write(size_t i, const QString& path, const std::function<bool(const TextWriter::ByteSink&)>& produce,
               QString* error = nullptr);
    /// Every file written goes to the disk, then into its place. errors: one Japanese message
    /// naming each file that could not be (nothing is put in place when the disk refused any).
    bool commit(QStringList& errors);

private:
    struct Staged
    {
        QString path;
        QByteArray temporary; // empty: not written, or put in place
    };
    std::vector<Staged> m_staged;
};

} // namespace kivra::platform
