#pragma once

#include "engine/commentextractor.h"
#include "platform/sheet.h"
#include "services.h"

#include <QDateTime>
#include <QString>

namespace kivra::output {

struct TxtFile;

/// The date cell of a comment file: yy/MM/dd of the given time.
QString commentDate(const QDateTime& when);
/// Now, or SOURCE_DATE_EPOCH (in UTC) when that is set: the time outputs are dated with, so
/// that a build can make them reproducible.
QDateTime outputTime();
/// The date of today, or of SOURCE_DATE_EPOCH (read in UTC) when that is set.
QString commentDateNow();
/// The version cell: "'" + major.minor.revision of this build.
QString commentVersion();

/// Writes the comment-file layout into an open file: two header lines, an empty row, one line
/// per grid row with all its cells.
void writeCommentFile(TxtFile& file, const QString& fileName, const QString& moduleName, const platform::Sheet& grid,
                      const QString& date, const QString& version);

/// The bytes of a list's comment file as the comment window's save writes them (the labels
/// trimmed).
QByteArray commentFileBytes(const engine::CommentList& list, const QString& date, const QString& version);
/// The same bytes from the list's rows alone.
QByteArray commentFileBytes(const engine::CommentRows& list, const QString& date, const QString& version);
QByteArray commentFileBytes(const engine::CommentByteRows& list, const QString& date, const QString& version);

/// Automatic comment files (bulk generation) are written only for lists of at least this many
/// rows.
constexpr int kFewestRowsForAutomaticFile = 2;

/// The name of an automatic comment file: save_dir + file name + ".txt".
QString automaticCommentPath(const QString& save_dir, const QString& fileName);

/// How a comment-file save ended. Skipped: a bulk generation's list too short for a file.
struct CommentSave
{
    enum Outcome { Written, Cancelled, Failed, Skipped } outcome = Cancelled;
    QString path;
    /// For Failed: a Japanese message naming the file and the reason.
    QString message;
};

/// One source file's turn in a bulk generation, the same in the window and in kivradoc.
struct BulkCommentFile
{
    engine::CommentList list;
    /// Why the source could not be read (its list is then empty).
    QString readError;
    /// Written under saveDir + file name + ".txt", Skipped for a list of fewer than
    /// kFewestRowsForAutomaticFile rows, or Failed with its message (nobody is told here).
    CommentSave saved;
};

/// Whether a bulk generation's turn keeps the list (to show it) or only writes its file.
enum class BulkList { Kept, Dropped };

/// Lists one source file and writes its automatic comment file, atomically, into saveDir
/// (which ends with a separator). Touches no setting and no window, so that files may be done
/// side by side.
BulkCommentFile writeBulkCommentFile(const QString& source, const QString& saveDir, const QString& date,
                                     const QString& version, BulkList keep = BulkList::Kept);

/// Writes a comment list as a comment file through the Save As dialog, which proposes the file
/// name cut before its first "." in save_dir; a failure is shown at once. The chosen directory
/// becomes save_dir and is stored as "WD". With openAfterwards the written file is opened in the
/// registered program. path receives the written file's path and is left alone when nothing was
/// written.
CommentSave PutCmtFile(const Services& context, const QString& fileName, const QString& moduleName,
                       const platform::Sheet& grid, bool openAfterwards, QString& path);

} // namespace kivra::output
