#pragma once

#include "launcher.h"

namespace kivra::platform {

/// The real launcher: a detached process, and the desktop's viewer for documents.
class ProcessLauncher : public Launcher
{
public:
    bool start(const QString& program, const QStringList& arguments) override;
    bool openDocument(const QString& path) override;
};

} // namespace kivra::platform
