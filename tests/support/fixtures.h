#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

/// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kivra::test {

/// A temporary directory that holds a small project for one test.
class TempProject
{
public:
    TempProject();
    /// The directory with its trailing separator.
    QString dir() const;
    QString path(const QString& relative) const;
    /// Writes text (given as UTF-8 source text, lines joined by "\n") in code page 932 with
    /// CR LF line ends; creates missing directories. Returns the full path.
    QString writeCp932(const QString& relative, const QString& text) const;
    /// Writes bytes exactly as given.
    QString writeBytes(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

/// Reads a whole file's bytes (empty when missing).
QByteArray readBytes(const QString& path);
/// Code page 932 bytes of text with "\n" turned into CR LF.
QByteArray cp932Crlf(const QString& text);
/// The bundled sample project's directory (with trailing separator).
QString samplesDir();
/// The test fixtures' directory (with trailing separator).
QString fixturesDir();
/// The batch tool under test.
QString kivradocPath();

} // namespace kivra::test
