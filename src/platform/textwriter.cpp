#include "textwriter.h"

#include "codepage.h"
#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

void TextWriter::addLine(QStringView line)
{
    CodePage::encodeAppend(line, m_bytes);
    m_bytes.append("\r\n", 2);
}

bool TextWriter::save(const QString& path, QString* error) const
{
    return saveBytes(path, m_bytes, error);
}

namespace {

bool failWith(QString* error, int errnum)
{
    return failWithReason(error, errnum ? errnum : EIO);
}

// Hands produce a sink into file; false when a piece did not go in, with errno as the failed
// write left it (the producer may have run other code since).
bool writeAll(QFileDevice& file, const std::function<bool(const TextWriter::ByteSink&)>& produce)
{
    int failure = 0;
    const bool produced = produce([&](QByteArrayView bytes) {
        if (failure)
            return false;
        errno = 0;
        if (file.write(bytes.data(), bytes.size()) != bytes.size())
            failure = errno ? errno : EIO;
        return failure == 0;
    });
    errno = failure;
    return produced && failure == 0;
}

} // namespace

bool TextWriter::saveStreamed(const QString& path, const std::function<bool(const ByteSink&)>& produce, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failWith(error, EISDIR);
    if (!info.absoluteDir().exists())
        return failWith(error, ENOENT);
    if (info.exists() && !info.isFile()) {
        // Devices and pipes cannot be replaced by a rename; write to them as they are.
        QFile device(path);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failWith(error, errno);
        errno = 0;
        if (!writeAll(device, produce)) {
            const int e = errno;
            device.close();
            return failWith(error, e);
        }
        device.close();
        return true;
    }
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return failWith(error, EACCES);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failWith(error, errno);
    errno = 0;
    if (!writeAll(file, produce)) {
        const int e = errno;
        file.cancelWriting();
        return failWith(error, e);
    }
    errno = 0;
    if (!file.commit())
        return failWith(error, errno);
    return true;
}

} // namespace kivra::platform
