#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

/// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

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

/// Sets an environment variable for one test and puts the old state back.
class EnvGuard
{
public:
    EnvGuard(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

/// Saving and bulk generation change the current directory; a test puts it back with this.
struct CwdGuard
{
    QString old = QDir::currentPath();
    ~CwdGuard() { QDir::setCurrent(old); }
};

/// Reads a whole file's bytes (empty when missing).
QByteArray readBytes(const QString& path);
/// Code page 932 bytes of text with "\n" turned into CR LF.
QByteArray cp932Crlf(const QString& text);
/// The bundled sample project's directory (with trailing separator).
QString samplesDir();
/// The batch tool under test.
QString kivradocPath();
/// The comment file that the comment window saves for source, dated date.
QByteArray savedCommentFile(const QString& source, const QString& date);

} // namespace kivra::test
