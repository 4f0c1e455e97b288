#pragma once

#include <QString>
#include <QStringList>

#include "settings/runstate.h"

namespace kivra::platform {
class Interaction;
}

namespace kivra::output {

/// Starts the registered program. The program path is one whole (it may hold blanks); the
/// options are split as a shell splits words; each file is one argument.
class Launcher
{
public:
    virtual ~Launcher() = default;
    /// Starts program detached, never waiting for it. False when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    /// Opens a document in the desktop's viewer for its type.
    virtual bool openDocument(const QString& path) = 0;

    /// Starts app_exe with app_opt and the files.
    bool launch(const QString& app_exe, const QString& app_opt, const QStringList& files);
};

/// Opens a written file in the registered program; when none is registered, shows
/// registerFirst (the windows word it in two ways) and starts nothing.
void openInRegisteredProgram(platform::Interaction& interaction, const settings::RunState& state, Launcher& launcher,
                             const QString& path, const QString& registerFirst);

} // namespace kivra::output
