#pragma once

#include <QString>
#include <QStringList>

namespace kivra::platform {

/// Starts other programs. A registered program's path is one whole (it may hold blanks); its
/// options are split as a shell splits words; each file is one argument.
class Launcher
{
public:
    virtual ~Launcher() = default;
    /// Starts program detached, never waiting for it. False when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    /// Opens a document in the desktop's viewer for its type.
    virtual bool openDocument(const QString& path) = 0;

    /// Starts program with its options and the files.
    bool launch(const QString& program, const QString& options, const QStringList& files);
};

} // namespace kivra::platform
