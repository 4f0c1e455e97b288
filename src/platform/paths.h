#pragma once

#include <QString>
#include <QStringView>

namespace kivra::platform {

/// The native directory separator used in keys and shown paths.
QChar nativeSeparator();

/// dir with a separator at its end: added when it is not there yet (a root keeps its one).
QString withTrailingSeparator(QString dir);

/// The fallback for a rule that falls back to the drive root: the user's home directory
/// with its trailing separator.
QString homeDirectory();

/// The directory of an absolute file path with its trailing separator.
QString directoryOf(const QString& absolutePath);

/// Splits a path into directory (up to and including the last separator) and file name.
void splitDirFile(const QString& path, QString& dir, QString& file);
/// Where the file name starts in a path of this system: after its last separator ("/" counts on
/// every system); 0 without one.
qsizetype fileNameStart(QStringView path);
/// The same for a path as a project file or the comment view writes it, where "\" and "/" both
/// separate.
qsizetype writtenFileNameStart(QStringView path);

/// The base name of a path written in a project file: the text after its last "\" or "/",
/// trimmed and upper-cased, cut before its first "." when that "." is not its first character.
QString projectBaseName(QStringView written);

/// The full path of a file named in a project file. Both "\" and "/" separate; a relative path
/// is joined to projectDir (which ends with a separator); a path that starts with a separator
/// is absolute. When the path does not exist as written, it is resolved component by component
/// without regard to letter case (the first match in code-point order wins); a path that
/// cannot be resolved keeps its written form. "." and ".." components are kept.
QString resolveProjectPath(const QString& projectDir, QStringView written);

} // namespace kivra::platform
