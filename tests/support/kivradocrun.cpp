/*
 * Starts the batch tool as a child process and waits for it, with a time limit. The environment,
 * working directory and output file are changed only when options ask for them. A failure to start
 * or finish adds a test failure and returns a run whose finished flag is false.
 */
#include "kivradocrun.h"

#include "fixtures.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kivra::test {

KivradocRun runKivradoc(const QStringList& args, const KivradocOptions& options)
{
    QProcess process;
    // Without an epoch or locale, the child inherits the test's environment unchanged.
    if (options.epoch || !options.locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A null QString removes the variable, while an empty but non-null one sets it to empty
        // text.
        if (options.epoch && options.epoch->isNull())
            env.remove(u"SOURCE_DATE_EPOCH"_s);
        else if (options.epoch)
            env.insert(u"SOURCE_DATE_EPOCH"_s, *options.epoch);
        if (!options.locale.isEmpty())
            env.insert(u"LC_ALL"_s, options.locale);
        process.setProcessEnvironment(env);
    }
    if (!options.workingDir.isEmpty())
        process.setWorkingDirectory(options.workingDir);
    if (!options.stdoutFile.isEmpty())
        process.setStandardOutputFile(options.stdoutFile);
    process.start(kivradocPath(), args);
    KivradocRun run;
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "kivradoc did not start: " << process.errorString().toStdString();
        return run;
    }
    // The limit is in milliseconds here, so the default 120 s becomes 120000.
    if (!process.waitForFinished(options.timeoutSeconds * 1000)) {
        process.kill();
        // After the kill, this wait lets the child end before the process object is destroyed.
        process.waitForFinished();
        ADD_FAILURE() << "kivradoc did not finish within " << options.timeoutSeconds << " s";
        return run;
    }
    run.finished = true;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    // A crash leaves the exit code meaningless, so it is reported as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

} // namespace kivra::test
