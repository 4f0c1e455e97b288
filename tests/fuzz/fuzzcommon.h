#pragma once

// What the fuzz targets share: a temporary directory made once per process whose files each
// input overwrites (the readers take paths, and a real file is what they meet in use), and a
// check that stops the run with a message, so libFuzzer keeps the input that broke a rule.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kivra::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace kivra::fuzz

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::kivra::fuzz::fail(#condition, __FILE__, __LINE__))

namespace kivra::fuzz {

class TempDir
{
public:
    TempDir()
    {
        FUZZ_CHECK(m_dir.isValid());
        m_path = QDir::toNativeSeparators(m_dir.path()) + QDir::separator();
    }

    /// The directory with its trailing separator, as the program keeps a project directory.
    const QString& dir() const { return m_path; }
    QString path(const QString& name) const { return m_path + name; }

    /// Replaces the file name with bytes and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(out.write(bytes) == bytes.size());
        return file;
    }
    QString write(const QString& name, const std::uint8_t* data, std::size_t size) const
    {
        // Not a copy: the bytes are only written out.
        return write(name, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace kivra::fuzz
