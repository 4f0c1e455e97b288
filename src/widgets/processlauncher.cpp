/*
 * Carries out platform::Launcher requests with Qt: programs start detached, and documents open in
 * the desktop's associated viewer.
 */
#include "processlauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kivra::widgets {

bool ProcessLauncher::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kivra::widgets
