#pragma once

#include "settings/runstate.h"

namespace kivra::platform {
class Interaction;
class Launcher;
} // namespace kivra::platform
namespace kivra::settings {
class SettingsStore;
}

namespace kivra::output {

/// What the windows share: the run-time state, the settings file, the user, the launcher.
struct Services
{
    settings::RunState& state;
    settings::SettingsStore& settings;
    platform::Interaction& interaction;
    platform::Launcher& launcher;
};

} // namespace kivra::output
