#pragma once
// A record of every file and directory below a directory (bytes, permission bits, modification
// time), to show that a run left a project exactly as it found it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>

namespace kivra::test {

struct EntryState
{
    bool isDir = false;
    bool readable = true;
    QByteArray bytes;
    mode_t mode = 0;
    long long mtimeSec = 0;
    long long mtimeNsec = 0;
};

/// Relative path (from the directory given to takeSnapshot) to its state.
using Snapshot = std::map<QString, EntryState>;

inline Snapshot takeSnapshot(const QString& dir)
{
    Snapshot snapshot;
    const QString base = dir.endsWith(u'/') ? dir : dir + u'/';
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    auto record = [&](const QString& full, const QString& relative) {
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(full).constData(), &st) != 0)
            return;
        EntryState& e = snapshot[relative];
        e.isDir = S_ISDIR(st.st_mode);
        e.mode = st.st_mode;
        e.mtimeSec = st.st_mtim.tv_sec;
        e.mtimeNsec = st.st_mtim.tv_nsec;
        // Only regular files are read: opening a pipe would wait for a writer.
        if (S_ISREG(st.st_mode)) {
            QFile file(full);
            e.readable = file.open(QIODevice::ReadOnly);
            if (e.readable)
                e.bytes = file.readAll();
        }
    };
    // The directory itself: an entry created and removed again inside it changes its time.
    record(base, QStringLiteral("."));
    while (it.hasNext()) {
        const QString full = it.next();
        record(full, full.mid(base.size()));
    }
    return snapshot;
}

/// One line per difference ("new: x", "gone: x", "bytes changed: x", ...); empty when equal.
/// compareTimes: whether modification times (of files and directories) must match too.
inline QStringList snapshotDifferences(const Snapshot& before, const Snapshot& after, bool compareTimes = true)
{
    QStringList out;
    for (const auto& [path, was] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            out.append(QStringLiteral("gone: ") + path);
            continue;
        }
        const EntryState& now = found->second;
        if (was.isDir != now.isDir)
            out.append(QStringLiteral("kind changed: ") + path);
        if (was.bytes != now.bytes || was.readable != now.readable)
            out.append(QStringLiteral("bytes changed: ") + path);
        if (was.mode != now.mode)
            out.append(QStringLiteral("permissions changed: ") + path);
        if (compareTimes && (was.mtimeSec != now.mtimeSec || was.mtimeNsec != now.mtimeNsec))
            out.append(QStringLiteral("modification time changed: ") + path);
    }
    for (const auto& entry : after)
        if (!before.count(entry.first))
            out.append(QStringLiteral("new: ") + entry.first);
    return out;
}

/// Copies the files and directories below from into to (created), giving every copy the same
/// modification time, far in the past, so that any rewrite shows even within the same second.
inline bool copyTreeWithFixedTimes(const QString& from, const QString& to)
{
    const QString src = from.endsWith(u'/') ? from : from + u'/';
    const QString dst = to.endsWith(u'/') ? to : to + u'/';
    if (!QDir().mkpath(dst))
        return false;
    QStringList copied{dst};
    QDirIterator it(src, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = dst + path.mid(src.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
        copied.append(target);
    }
    // After all copying: a copy into a directory changes its time, setting a time does not.
    const struct timespec times[2] = {{978307200, 0}, {978307200, 0}};
    for (const QString& path : copied)
        if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
            return false;
    return true;
}

/// Turns the write permission bits of every file and directory below dir (and of dir) off, or
/// the owner's back on.
inline void setWritable(const QString& dir, bool writable)
{
    QStringList paths{dir};
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    for (const QString& path : paths) {
        struct stat st
        {
        };
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const mode_t bits = S_IWUSR | S_IWGRP | S_IWOTH;
        const mode_t mode = st.st_mode & 07777;
        ::chmod(name.constData(), writable ? (mode | S_IWUSR) : (mode & ~bits));
    }
}

} // namespace kivra::test
