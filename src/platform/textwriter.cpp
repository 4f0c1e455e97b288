#include "textwriter.h"

#include "codepage.h"
#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "parallel.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A name beside path that no file has yet, opened for writing; -1 when none could be made.
int openTemporary(const QString& path, QByteArray& name)
{
    static std::atomic<unsigned> counter{0};
    const QByteArray base = QFile::encodeName(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + ".kivra-" + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(counter.fetch_add(1, std::memory_order_relaxed));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged& s : m_staged)
        if (!s.temporary.isEmpty())
            ::unlink(s.temporary.constData());
}

bool StagedFiles::write(size_t i, const QString& path, const std::function<bool(const TextWriter::ByteSink&)>& produce,
                        QString* error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failWith(error, EISDIR);
    if (!info.absoluteDir().exists())
        return failWith(error, ENOENT);
    if (info.exists() && !info.isFile()) // a device or pipe takes its bytes as they come
        return TextWriter::saveStreamed(path, produce, error);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return failWith(error, EACCES);
    QByteArray temporary;
    const int fd = openTemporary(path, temporary);
    if (fd < 0)
        return failWith(error, errno);
    // The file that is replaced keeps its permissions, as a save in place would.
    struct stat st
    {
    };
    if (info.exists() && ::stat(QFile::encodeName(path).constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    int failure = 0;
    const bool produced = produce([&](QByteArrayView bytes) {
        for (qsizetype done = 0; failure == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                failure = errno;
        }
        return failure == 0;
    });
#if defined(__linux__)
    // The disk may start on it now, while the other files are made; commit() waits for it.
    if (produced && failure == 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (!produced || failure != 0) {
        ::unlink(temporary.constData());
        return failWith(error, failure);
    }
    m_staged[i] = {path, temporary};
    return true;
}

bool StagedFiles::commit(QStringList& errors)
{
    // On the disk first, all of them, side by side: each waits for the disk.
    std::vector<int> failures(m_staged.size(), 0);
    forEachIndexInParallel(int(m_staged.size()), syncedWriteThreads(), [&](int i) {
        const Staged& s = m_staged[size_t(i)];
        if (s.temporary.isEmpty())
            return;
        const int fd = ::open(s.temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0)
            failures[size_t(i)] = errno ? errno : EIO;
        if (fd >= 0)
            ::close(fd);
    });
    bool ok = true;
    for (size_t i = 0; i < m_staged.size(); ++i) {
        if (failures[i] != 0) {
            QString reason;
            failWith(&reason, failures[i]);
            errors.append(fileErrorMessage(m_staged[i].path, reason));
            ok = false;
        }
    }
    if (!ok)
        return false; // the temporaries go with the set; every earlier file stays
    for (Staged& s : m_staged) {
        if (s.temporary.isEmpty())
            continue;
        if (::rename(s.temporary.constData(), QFile::encodeName(s.path).constData()) != 0) {
            QString reason;
            failWith(&reason, errno);
            errors.append(fileErrorMessage(s.path, reason));
            ok = false;
            continue; // the temporary is removed with the set
        }
        s.temporary.clear();
    }
    return ok;
}

} // namespace kivra::platform
