#pragma once

#include "platform/launcher.h"

namespace kivra::widgets {

/// The real launcher: a detached process, and the desktop's viewer for documents.
class ProcessLauncher : public platform::Launcher
{
public:
    bool start(const QString& program, const QStringList& arguments) override;
    bool openDocument(const QString& path) override;
};

} // namespace kivra::widgets
