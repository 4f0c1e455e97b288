#pragma once

#include <QString>

namespace kivra::platform {

/// The reason for a failed file operation, in words a user understands (Japanese).
QString fileErrorReason(int errnum);
/// Gives *error (when asked for) the reason for errnum and returns false, for a failing step.
bool failWithReason(QString* error, int errnum);

/// "<path>: <reason>" for messages that name the file and the reason.
QString fileErrorMessage(const QString& path, const QString& reason);

} // namespace kivra::platform
