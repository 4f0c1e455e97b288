// kivradoc only ever reads the analysed project: every command over a copy of the sample
// project, writable and read-only, leaves each file byte for byte and time for time as it was,
// and adds nothing.

#include "support/filesnapshot.h"
#include "support/fixtures.h"
#include "support/kivradocrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using test::readBytes;
using test::TempProject;

namespace {

using Outcome = test::KivradocRun;

/// Runs kivradoc with the project directory as the current directory, so that a file written
/// relative to it would land in the project and be seen.
Outcome kivradoc(const QStringList& args, const QString& workingDir)
{
    test::KivradocOptions options;
    options.epoch = u"874971000"_s;
    options.workingDir = workingDir;
    options.timeoutSeconds = 60;
    return test::runKivradoc(args, options);
}

/// The source files of a project directory, relative to it, in a fixed order.
QStringList sourcesBelow(const QString& dir)
{
    QStringList sources;
    QDirIterator it(dir, {u"*.frm"_s, u"*.bas"_s, u"*.cls"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next().mid(dir.size()));
    sources.sort();
    return sources;
}

/// Every command once to standard output and once to a file (or a directory) in out.
/// Returns what each wrote, by a name for the run, with the project directory replaced by "@".
std::map<QString, QByteArray> runEveryCommand(const QString& project, const QString& out)
{
    const QString vbp = project + u"Sample.vbp"_s;
    std::map<QString, QByteArray> written;
    auto run = [&](const QString& name, const QStringList& args, const QString& outputFile) {
        SCOPED_TRACE((u"kivradoc "_s + args.join(u' ')).toStdString());
        const Outcome r = kivradoc(args, project);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        QByteArray bytes = outputFile.isEmpty() ? r.out : readBytes(outputFile);
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        // Paths are in the tree, the control list (upper-cased) and the information file.
        bytes.replace(project.toUtf8(), "@");
        bytes.replace(project.toUpper().toUtf8(), "@");
        bytes.replace(out.toUtf8(), "#");
        written[name] = bytes;
    };
    for (const QString& command : {u"tree"_s, u"controls"_s, u"custom"_s, u"info"_s})
        run(command, {command, vbp}, {});
    for (const QString& command : {u"controls"_s, u"custom"_s, u"info"_s}) {
        const QString file = out + command + u".txt"_s;
        run(command + u" -o"_s, {command, vbp, u"-o"_s, file}, file);
    }
    const QStringList sources = sourcesBelow(project);
    EXPECT_EQ(sources.size(), 5);
    for (const QString& source : sources) {
        run(u"comment "_s + source, {u"comment"_s, project + source}, {});
        // A relative source, as a user in the project directory would give it.
        const QString file = out + QFileInfo(source).fileName() + u".comment.txt"_s;
        run(u"comment -o "_s + source, {u"comment"_s, source, u"-o"_s, file}, file);
    }
    const QString dir = out + u"comments"_s;
    run(u"comments"_s, {u"comments"_s, vbp, u"-d"_s, dir}, {});
    QDirIterator it(dir, QDir::Files);
    int files = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        written[u"comments/"_s + it.fileName()] = readBytes(file);
        ++files;
    }
    EXPECT_EQ(files, sources.size());
    return written;
}

TEST(ReadOnlyProject, EveryKivradocCommandLeavesTheProjectAsItWas)
{
    TempProject work;
    TempProject out;
    const QString writable = work.path(u"writable/"_s);
    const QString readOnly = work.path(u"readonly/"_s);
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), writable));
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), readOnly));
    test::setWritable(readOnly, false);
    ASSERT_FALSE(QFileInfo(readOnly + u"Sample.vbp"_s).permissions() & QFileDevice::WriteOwner);
    ASSERT_FALSE(QFileInfo(readOnly + u"Forms"_s).permissions() & QFileDevice::WriteOwner);

    const test::Snapshot writableBefore = test::takeSnapshot(writable);
    const test::Snapshot readOnlyBefore = test::takeSnapshot(readOnly);
    ASSERT_EQ(writableBefore.size(), 9u); // the directory, two subdirectories, six files

    QDir().mkpath(out.path(u"w/"_s));
    QDir().mkpath(out.path(u"r/"_s));
    const auto fromWritable = runEveryCommand(writable, out.path(u"w/"_s));
    const auto fromReadOnly = runEveryCommand(readOnly, out.path(u"r/"_s));

    EXPECT_EQ(test::snapshotDifferences(writableBefore, test::takeSnapshot(writable)), QStringList());
    EXPECT_EQ(test::snapshotDifferences(readOnlyBefore, test::takeSnapshot(readOnly)), QStringList());
    // Permissions change nothing in what is read.
    ASSERT_EQ(fromWritable.size(), fromReadOnly.size());
    for (const auto& [name, bytes] : fromWritable)
        EXPECT_TRUE(fromReadOnly.at(name) == bytes) << name.toStdString();

    test::setWritable(readOnly, true);
}

} // namespace
