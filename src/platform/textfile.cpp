#include "textfile.h"

#include "codepage.h"
#include "fileerror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace kivra::platform {

namespace {

// No source file of a project comes near this; a device that never ends (a form named
// /dev/zero) must stop here instead of taking all memory.
constexpr qsizetype kMaxFileBytes = qsizetype(1) << 28;

} // namespace

std::optional<QByteArray> readFileBytes(const QString& path, QString* error)
{
    auto fail = [&](int errnum) -> std::optional<QByteArray> {
        failWithReason(error, errnum);
        return std::nullopt;
    };
    const QByteArray name = QFile::encodeName(path);
    // Opening a FIFO for reading waits for a writer; a file of a project named like a form must
    // never make the load wait, so open without waiting and read in the normal blocking way
    // (a FIFO without a writer then reads as empty).
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(e);
    }
    // A plain file does not heed the flag; only the others are switched back.
    if (!S_ISREG(st.st_mode))
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(EISDIR);
    }
    if (S_ISREG(st.st_mode) && st.st_size > kMaxFileBytes) {
        ::close(fd);
        return fail(EFBIG);
    }
    // One read of the whole file; sizes of devices and pipes are unknown, so grow as needed.
    // Not zero-filled: every byte used is read into it first.
    QByteArray buffer(S_ISREG(st.st_mode) && st.st_size > 0 ? qsizetype(st.st_size) : qsizetype(65536),
                      Qt::Uninitialized);
    size_t used = 0;
    for (;;) {
        if (used == size_t(buffer.size())) {
            // A full buffer: look for more before growing, so an exact size costs no copy.
            char probe;
            const ssize_t more = ::read(fd, &probe, 1);
            if (more == 0)
                break;
            if (more < 0) {
                if (errno == EINTR)
                    continue;
                const int e = errno;
                ::close(fd);
                return fail(e);
            }
            if (buffer.size() >= kMaxFileBytes) {
                ::close(fd);
                return fail(EFBIG);
            }
            buffer.resize(std::min(buffer.size() * 2, kMaxFileBytes));
            buffer[used++] = probe;
        }
        const ssize_t got = ::read(fd, buffer.data() + used, size_t(buffer.size()) - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        if (got == 0)
            break;
        used += size_t(got);
    }
    ::close(fd);
    buffer.truncate(qsizetype(used));
    return buffer;
}

std::optional<TextFile> TextFile::read(const QString& path, QString* error)
{
    const auto bytes = readFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return TextFile(CodePage::decodeFile(bytes->constData(), bytes->size()));
}

TextFileReadAhead::TextFileReadAhead(std::vector<QString> paths, size_t ahead)
    : m_paths(std::move(paths)), m_slots(m_paths.size()), m_ahead(std::max<size_t>(ahead, 1))
{
    if (m_paths.empty())
        return;
    try {
        m_thread = std::thread([this] { readAll(); });
    } catch (const std::system_error&) {
        // No thread to be had: take() reads each file itself.
    }
}

TextFileReadAhead::~TextFileReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void TextFileReadAhead::readAll()
{
    for (size_t i = 0; i < m_paths.size(); ++i) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || i < m_taken + m_ahead; });
            if (m_stop)
                return;
        }
        QString error;
        auto file = TextFile::read(m_paths[i], &error);
        {
            std::lock_guard lock(m_mutex);
            m_slots[i].file = std::move(file);
            m_slots[i].error = std::move(error);
            m_slots[i].done = true;
        }
        m_changed.notify_all();
    }
}

std::optional<TextFile> TextFileReadAhead::take(size_t i, QString* error)
{
    if (!m_thread.joinable())
        return TextFile::read(m_paths[i], error);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_slots[i].done; });
    Slot& slot = m_slots[i];
    std::optional<TextFile> file = std::move(slot.file);
    if (error)
        *error = std::move(slot.error);
    slot.file.reset();
    m_taken = std::max(m_taken, i + 1);
    lock.unlock();
    m_changed.notify_all();
    return file;
}

} // namespace kivra::platform
