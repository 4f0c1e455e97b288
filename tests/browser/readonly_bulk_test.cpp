// The bulk comment generation of the main window only reads the analysed project: over a copy
// of the sample project, writable and read-only, every file stays byte for byte and time for
// time as it was, and nothing new appears in it; the comment files go where the user said.

#include "dialogs/savedirdialog.h"
#include "support/filesnapshot.h"
#include "support/harness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

/// Opens the project, generates every comment file into out and returns the written paths.
QStringList generateAll(const QString& project, const QString& out)
{
    test::CwdGuard cwd;
    test::Harness h;
    h.state.app_exe = u"/usr/bin/sheet"_s;
    h.window.show();
    h.window.openProjectFile(project + u"Sample.vbp"_s);
    test::onNextDialog<dialogs::SaveDirDialog>([dir = out.chopped(1)](dialogs::SaveDirDialog* d) {
        d->selectDirectory(dir);
        d->okButton()->click();
    });
    auto* bulk = h.window.findChild<QAction*>(u"menu_file_cmtall"_s);
    EXPECT_TRUE(bulk);
    if (!bulk)
        return {};
    bulk->trigger();
    EXPECT_EQ(h.state.save_dir, out);
    // No file failed, and the program was started once with every written file.
    EXPECT_TRUE(h.ui.messages.empty()) << h.ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(h.launcher.starts.size(), 1u);
    return h.launcher.starts.empty() ? QStringList() : h.launcher.starts[0].arguments;
}

TEST(BulkGenerationReadOnly, LeavesAWritableAndAReadOnlyProjectAsTheyWere)
{
    // One date for both runs, so that their files can be compared.
    test::EnvGuard epoch("SOURCE_DATE_EPOCH", "874971000");
    test::TempProject work;
    test::TempProject out;
    const QString writable = work.path(u"writable/"_s);
    const QString readOnly = work.path(u"readonly/"_s);
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), writable));
    ASSERT_TRUE(test::copyTreeWithFixedTimes(test::samplesDir(), readOnly));
    test::setWritable(readOnly, false);
    ASSERT_FALSE(QFileInfo(readOnly + u"Sample.vbp"_s).permissions() & QFileDevice::WriteOwner);

    const test::Snapshot writableBefore = test::takeSnapshot(writable);
    const test::Snapshot readOnlyBefore = test::takeSnapshot(readOnly);

    const QStringList names{u"frmAbout.frm.txt"_s, u"frmMain.frm.txt"_s, u"frmSetting.frm.txt"_s,
                            u"modCommon.bas.txt"_s, u"modData.bas.txt"_s};
    for (const auto& [project, sub] : {std::pair{writable, u"w/"_s}, std::pair{readOnly, u"r/"_s}}) {
        SCOPED_TRACE(project.toStdString());
        const QString dir = out.path(sub);
        QDir().mkpath(dir);
        QStringList written = generateAll(project, dir);
        written.sort();
        QStringList expected;
        for (const QString& name : names)
            expected.append(dir + name);
        EXPECT_EQ(written, expected);
        QStringList present = QDir(dir).entryList(QDir::Files);
        present.sort();
        EXPECT_EQ(present, names);
    }

    EXPECT_EQ(test::snapshotDifferences(writableBefore, test::takeSnapshot(writable)), QStringList());
    EXPECT_EQ(test::snapshotDifferences(readOnlyBefore, test::takeSnapshot(readOnly)), QStringList());
    // The same files from both copies.
    for (const QString& name : names)
        EXPECT_EQ(test::readBytes(out.path(u"w/"_s + name)), test::readBytes(out.path(u"r/"_s + name)))
            << name.toStdString();

    test::setWritable(readOnly, true);
}

} // namespace
