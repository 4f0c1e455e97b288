/*
 * Splits the options into words, appends each file as one argument, and hands them all to start.
 */
#include "launcher.h"

#include <QProcess>

namespace kivra::platform {

bool Launcher::launch(const QString& program, const QString& options, const QStringList& files)
{
    return start(program, QProcess::splitCommand(options) + files);
}

} // namespace kivra::platform
