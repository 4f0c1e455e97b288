#include "fileerror.h"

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
        return u"ファイルまたはフォルダが見つかりません"_s;
    case EACCES:
    case EPERM:
        return u"アクセスが拒否されました"_s;
    case EISDIR:
        return u"フォルダです（ファイルではありません）"_s;
    case ENOTDIR:
        return u"パスの途中にフォルダでないものがあります"_s;
    case ENOSPC:
        return u"ディスクの空き容量が足りません"_s;
    case EROFS:
        return u"書き込み禁止のファイルシステムです"_s;
    case ENAMETOOLONG:
        return u"パスが長すぎます"_s;
    case EFBIG:
        return u"ファイルが大きすぎます"_s;
    default:
        return u"入出力エラー（%1）"_s.arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}

QString fileErrorMessage(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + u": "_s + reason;
}

bool makeFolder(const QString& dir, QString* error)
{
    errno = 0;
    if (QDir().mkpath(dir))
        return true;
    // The failed mkdir's own reason where it left one; "exists" means a plain file stands where
    // a folder should, on the way or at the end.
    int reason = errno != 0 && errno != EEXIST ? errno : EACCES;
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
