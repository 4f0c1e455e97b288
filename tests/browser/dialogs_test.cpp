// The save-directory dialog.

#include "settings/savedirdialog.h"
#include "support/fixtures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// OK stores the chosen directory with a trailing separator ("out" becomes "out/"). Cancel clears
// dir_ok and leaves save_dir unchanged. A root is stored as "/", not "//".
TEST(SaveDirDialog, OkTakesTheSelectedDirectoryWithItsSeparatorCancelKeepsSaveDir)
{
    test::TempProject tmp;
    QDir().mkpath(tmp.path(u"out/sub"_s));
    engine::RunState state;
    state.save_dir = tmp.path(u"out/"_s);
    {
        settings::SaveDirDialog dialog(state, nullptr);
        EXPECT_EQ(dialog.windowTitle(), u"保存ﾃﾞｨﾚｸﾄﾘｰ指定"_s);
        // The list opens on save_dir without its trailing separator.
        EXPECT_EQ(dialog.selectedDirectory(), tmp.path(u"out"_s));
        // The label only shows a directory after a new one has been selected.
        EXPECT_TRUE(dialog.directoryLabel()->text().isEmpty()); // no change made yet
        dialog.okButton()->click();
        EXPECT_TRUE(state.dir_ok);
        EXPECT_EQ(state.save_dir, tmp.path(u"out/"_s));
    }
    {
        settings::SaveDirDialog dialog(state, nullptr);
        dialog.selectDirectory(tmp.path(u"out/sub"_s));
        EXPECT_EQ(dialog.directoryLabel()->text(), tmp.path(u"out/sub"_s));
        dialog.cancelButton()->click();
        EXPECT_FALSE(state.dir_ok);
        EXPECT_EQ(state.save_dir, tmp.path(u"out/"_s));
    }
    {
        settings::SaveDirDialog dialog(state, nullptr);
        dialog.selectDirectory(u"/"_s); // a root keeps its one separator
        dialog.okButton()->click();
        EXPECT_EQ(state.save_dir, u"/"_s);
    }
}

// A save_dir that does not exist makes the list start at the process's current directory; OK then
// stores that directory with '/' appended.
TEST(SaveDirDialog, AMissingSaveDirLeavesTheListOnTheCurrentDirectory)
{
    engine::RunState state;
    state.save_dir = u"/no/such/dir/"_s;
    settings::SaveDirDialog dialog(state, nullptr);
    EXPECT_EQ(dialog.selectedDirectory(), QDir::currentPath());
    dialog.okButton()->click();
    EXPECT_EQ(state.save_dir, QDir::currentPath() + u'/');
}

} // namespace
