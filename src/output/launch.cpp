#include "launch.h"

#include "platform/interaction.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

bool Launcher::launch(const QString& app_exe, const QString& app_opt, const QStringList& files)
{
    return start(app_exe, QProcess::splitCommand(app_opt) + files);
}

void openInRegisteredProgram(platform::Interaction& interaction, const settings::RunState& state, Launcher& launcher,
                             const QString& path, const QString& registerFirst)
{
    if (state.app_exe.isEmpty()) {
        interaction.message(registerFirst, QString(), platform::MessageIcon::Question, platform::MessageButtons::Ok);
        return;
    }
    launcher.launch(state.app_exe, state.app_opt, {path});
}

} // namespace kivra::output
