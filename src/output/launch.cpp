/*
 * Starts the registered program on a written file, or shows the register-first message when no
 * program is registered.
 */
#include "launch.h"

#include "platform/interaction.h"

namespace kivra::output {

void openInRegisteredProgram(platform::Interaction& interaction, const settings::RunState& state,
                             platform::Launcher& launcher, const QString& path, const QString& registerFirst)
{
    if (state.app_exe.isEmpty()) {
        interaction.message(registerFirst, QString(), platform::MessageIcon::Question, platform::MessageButtons::Ok);
        return;
    }
    // The file path goes in as a one-item argument list.
    launcher.launch(state.app_exe, state.app_opt, {path});
}

} // namespace kivra::output
