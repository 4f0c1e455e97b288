#pragma once

#include <QByteArray>
#include <QString>

namespace kivra::platform {
class Interaction;
} // namespace kivra::platform

namespace kivra::output {

/// Writes a finished text file; when that fails, tells the user which file and why (nothing
/// half-written is left behind). Returns whether the file was written.
bool writeTextFile(platform::Interaction& interaction, const QByteArray& bytes, const QString& path);

} // namespace kivra::output
