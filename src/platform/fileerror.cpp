/*
 * Turns errno values into reasons for the user, in Japanese, and joins a reason with a path.
 * makeFolder and failWithReason both route through fileErrorReason, so a failing step returns
 * false with its reason set.
 */
#include "fileerror.h"
#include "uitext.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kivra::platform {

QString fileErrorReason(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return Ui::tr("ファイルまたはフォルダが見つかりません");
    case EACCES:
    case EPERM:
        return Ui::tr("アクセスが拒否されました");
    case EISDIR:
        return Ui::tr("フォルダです（ファイルではありません）");
    case ENOTDIR:
        return Ui::tr("パスの途中にフォルダでないものがあります");
    case ENOSPC:
        return Ui::tr("ディスクの空き容量が足りません");
    case EROFS:
        return Ui::tr("書き込み禁止のファイルシステムです");
    case ENAMETOOLONG:
        return Ui::tr("パスが長すぎます");
    case EFBIG:
        return Ui::tr("ファイルが大きすぎます");
    default:
        // Any errno without a wording of its own falls back to the C library's text for it, inside
        // a general input/output phrase.
        return Ui::tr("入出力エラー（%1）").arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}

QString fileErrorMessage(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + u": "_s + reason;
}

bool makeFolder(const QString& dir, QString* error)
{
    // errno is cleared first so that a value left by an earlier call is not taken for mkpath's
    // reason.
    errno = 0;
    if (QDir().mkpath(dir))
        return true;
    // The failed mkdir's own reason where it left one; "exists" means a plain file stands where
    // a folder should, on the way or at the end.
    int reason = errno != 0 && errno != EEXIST ? errno : EACCES;
    // When only the guessed EACCES is known, the path is walked upward from dir to the first part
    // that exists. If that part is not a folder, the reason becomes ENOTDIR: for a/b/c where a/b
    // is a plain file, the walk stops at a/b.
    for (QFileInfo up(dir); reason == EACCES && !up.isRoot(); up = QFileInfo(up.absolutePath())) {
        if (up.exists()) {
            if (!up.isDir())
                reason = ENOTDIR;
            break;
        }
    }
    return failWithReason(error, reason);
}

bool failWithReason(QString* error, int errnum)
{
    if (error)
        *error = fileErrorReason(errnum);
    return false;
}

} // namespace kivra::platform
