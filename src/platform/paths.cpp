/*
 * Converts between native paths and the paths project files write, where "\" and "/" both
 * separate. Small helpers add trailing separators and find where a file name starts.
 * resolveProjectPath converts the separators and joins a relative path to the project directory.
 * When that path does not exist, it rebuilds the path one name at a time, taking each missing name
 * from a letter-case-blind match found by findIgnoringCase.
 */
#include "paths.h"

#include "textrules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

QChar nativeSeparator()
{
    return QDir::separator();
}

QString withTrailingSeparator(QString dir)
{
    if (!dir.endsWith(nativeSeparator()))
        dir += nativeSeparator();
    return dir;
}

QString homeDirectory()
{
    return withTrailingSeparator(QDir::toNativeSeparators(QDir::homePath()));
}

QString directoryOf(const QString& absolutePath)
{
    return withTrailingSeparator(QDir::toNativeSeparators(QFileInfo(absolutePath).absolutePath()));
}

qsizetype fileNameStart(QStringView path)
{
    // lastIndexOf gives -1 when a separator is absent, so a bare name yields 0. For example,
    // "a/b.txt" yields 2.
    return std::max(path.lastIndexOf(nativeSeparator()), path.lastIndexOf(u'/')) + 1;
}

qsizetype writtenFileNameStart(QStringView path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1;
}

void splitDirFile(const QString& path, QString& dir, QString& file)
{
    const qsizetype start = fileNameStart(path);
    dir = path.left(start);
    file = path.mid(start);
}

QString projectBaseName(QStringView written)
{
    QString name = upperText(trimmedView(written.sliced(writtenFileNameStart(written))));
    const qsizetype dot = name.indexOf(u'.');
    // Requiring dot > 0 keeps a leading dot: ".PROFILE" stays whole, while "MAIN.BAS" becomes
    // "MAIN".
    if (dot > 0)
        name.truncate(dot);
    return name;
}

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// The entry of dir whose name equals name without regard to letter case; the first in
// code-point order when several do.
QString findIgnoringCase(const QString& dir, const QString& name)
{
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString found;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isNull() || entry < found))
            found = entry;
    return found;
}

} // namespace

QString resolveProjectPath(const QString& projectDir, QStringView written)
{
    const QChar sep = nativeSeparator();
    // The test reads written before conversion, so either separator marks an absolute path.
    const bool absolute = !written.isEmpty() && isSeparator(written[0]);
    QString converted = written.toString();
    for (QChar& c : converted)
        if (isSeparator(c))
            c = sep;
    const QString asWritten = absolute ? converted : projectDir + converted;
    if (QFileInfo::exists(asWritten))
        return asWritten;

    // Resolve below the project directory (or the root for an absolute path) one name at a time.
    QString resolved = absolute ? QString(sep) : projectDir;
    // mid(1) drops the leading separator so the first part is not empty. Doubled separators become
    // empty parts, which are appended unchanged.
    const QStringList parts = (absolute ? converted.mid(1) : converted).split(sep, Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.isEmpty() || part == u"."_s || part == u".."_s || QFileInfo::exists(resolved + part)) {
            resolved += part;
        } else {
            const QString match = findIgnoringCase(resolved, part);
            // One unmatched name abandons the whole walk and returns the written path, never a
            // partly resolved one.
            if (match.isEmpty())
                return asWritten;
            resolved += match;
        }
        // No separator follows the last part, so a file path never ends in one.
        if (!last)
            resolved += sep;
    }
    return resolved;
}

} // namespace kivra::platform
