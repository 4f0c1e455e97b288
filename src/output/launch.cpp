#include "launch.h"

#include "platform/interaction.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

QString bulkCommandLine(const QString& app_exe, const QString& app_opt, const QStringList& files)
{
    QString line = app_exe + u' ' + app_opt + u' ';
    for (const QString& file : files)
        line += u'"' + file + u"\" "_s;
    return line;
}

QString openCommandLine(const QString& app_exe, const QString& app_opt, const QString& file)
{
    return app_exe + u' ' + app_opt + u" \""_s + file + u'"';
}

bool Launcher::launch(const QString& app_exe, const QString& app_opt, const QStringList& files)
{
    return start(app_exe, QProcess::splitCommand(app_opt) + files);
}

void openInRegisteredProgram(platform::Interaction& interaction, const engine::RunState& state, Launcher& launcher,
                             const QString& path, const QString& registerFirst)
{
    if (state.app_exe.isEmpty()) {
        interaction.message(registerFirst, QString(), platform::MessageIcon::Question, platform::MessageButtons::Ok);
        return;
    }
    launcher.launch(state.app_exe, state.app_opt, {path});
}

} // namespace kivra::output
