#pragma once

#include <QString>

namespace kivra::platform {

/// The reason for a failed file operation, in words a user understands (Japanese).
QString fileErrorReason(int errnum);

/// "<path>: <reason>" for messages that name the file and the reason.
QString fileErrorMessage(const QString& path, const QString& reason);

} // namespace kivra::platform
