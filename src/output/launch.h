#pragma once

#include <QString>
#include <QStringList>

#include "platform/launcher.h"
#include "settings/runstate.h"

namespace kivra::platform {
class Interaction;
}

namespace kivra::output {

/// Opens a written file in the registered program; when none is registered, shows
/// registerFirst (the windows word it in two ways) and starts nothing.
void openInRegisteredProgram(platform::Interaction& interaction, const settings::RunState& state,
                             platform::Launcher& launcher, const QString& path, const QString& registerFirst);

} // namespace kivra::output
