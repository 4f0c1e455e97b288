#pragma once

#include "output/launch.h"

namespace kivra::platform {

/// The real launcher: a detached process, and the desktop's viewer for documents.
class ProcessLauncher : public output::Launcher
{
public:
    bool start(const QString& program, const QStringList& arguments) override;
    bool openDocument(const QString& path) override;
};

} // namespace kivra::platform
