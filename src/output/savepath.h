#pragma once

#include "rowsink.h"

#include "settings/runstate.h"

#include <QString>

namespace kivra::platform {
class Interaction;
}

namespace kivra::output {

/// The directory rule after a save dialog: the chosen full name up to the first place where its
/// file name occurs (the directory with its trailing separator); the home directory when the
/// name occurs nowhere past the start.
QString directoryFromChoice(const QString& fullName);

/// Asks for the path of a file to write in format, proposing save_dir + defaultName. On a choice,
/// ok is true, path holds it and save_dir becomes its directory for this run (the settings file
/// is not written). On cancel, ok is false and path is empty.
void GetSavePath(platform::Interaction& interaction, settings::RunState& state, const QString& defaultName,
                 QString& path, bool& ok, const FileFormat& format = tabTextFormat());

} // namespace kivra::output
