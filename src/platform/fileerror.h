#pragma once

#include <QString>

namespace kivra::platform {

/// The reason for a failed file operation, in words a user understands (Japanese).
QString fileErrorReason(int errnum);
/// Gives *error (when asked for) the reason for errnum and returns false, for a failing step.
bool failWithReason(QString* error, int errnum);

/// Creates the folder dir and those above it that are missing. False when it cannot, with the
/// reason in *error (when asked for): a plain file on the way, a folder without write access.
bool makeFolder(const QString& dir, QString* error = nullptr);

/// "<path>: <reason>" for messages that name the file and the reason.
QString fileErrorMessage(const QString& path, const QString& reason);

} // namespace kivra::platform
