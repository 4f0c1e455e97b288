#include "launch.h"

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

} // namespace kivra::output
