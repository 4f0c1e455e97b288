#pragma once

#include "output/launch.h"

#include <QStringList>

#include <vector>

namespace kivra::test {

/// A launcher that starts nothing and remembers what it was asked to start.
class RecordingLauncher : public platform::Launcher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    std::vector<Start> starts;
    QStringList documents;
    bool succeed = true;

    bool start(const QString& program, const QStringList& arguments) override
    {
        starts.push_back({program, arguments});
        return succeed;
    }
    bool openDocument(const QString& path) override
    {
        documents.append(path);
        return succeed;
    }
};

} // namespace kivra::test
