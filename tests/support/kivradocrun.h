#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivra::test {

/// What one run of kivradoc gave.
struct KivradocRun
{
    /// False when it did not start or did not finish in time (the test has failed then).
    bool finished = false;
    /// The exit code; -1 after a crash, never a valid code.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

struct KivradocOptions
{
    /// SOURCE_DATE_EPOCH for the run: unset leaves the environment as it is, a null text
    /// removes the variable, any other text sets it.
    std::optional<QString> epoch;
    /// LC_ALL for the run (empty: the environment's).
    QString locale;
    /// The current directory of the run (empty: the test's own).
    QString workingDir;
    /// Standard output goes to this file instead of KivradocRun::out (empty: captured).
    QString stdoutFile;
    /// Only a guard against a hang: past it the run is killed and the test fails.
    int timeoutSeconds = 120;
};

/// Runs the batch tool under test with args and waits for it to end.
KivradocRun runKivradoc(const QStringList& args, const KivradocOptions& options = {});

} // namespace kivra::test
