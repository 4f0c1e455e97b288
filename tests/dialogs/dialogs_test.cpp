// The save-directory dialog.

#include "dialogs/savedirdialog.h"
#include "support/fixtures.h"
#include "widgets/translation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// Each block builds a fresh dialog from the same state, so a block sees whatever the previous OK
// or Cancel left in save_dir and dir_ok.
TEST(SaveDirDialog, OkTakesTheSelectedDirectoryWithItsSeparatorCancelKeepsSaveDir)
{
    test::TempProject tmp;
    QDir().mkpath(tmp.path(u"out/sub"_s));
    settings::RunState state;
    // save_dir is stored with a trailing separator, while the dialog selects and labels the
    // directory without it.
    state.save_dir = tmp.path(u"out/"_s);
    {
        dialogs::SaveDirDialog dialog(state, nullptr);
        EXPECT_EQ(dialog.windowTitle(), u"保存ﾃﾞｨﾚｸﾄﾘｰ指定"_s);
        EXPECT_EQ(dialog.selectedDirectory(), tmp.path(u"out"_s));
        EXPECT_EQ(dialog.directoryLabel()->text(), tmp.path(u"out"_s));
        // OK sets dir_ok and writes the selection back with one separator appended: "out" becomes
        // "out/" again.
        dialog.okButton()->click();
        EXPECT_TRUE(state.dir_ok);
        EXPECT_EQ(state.save_dir, tmp.path(u"out/"_s));
    }
    {
        dialogs::SaveDirDialog dialog(state, nullptr);
        dialog.selectDirectory(tmp.path(u"out/sub"_s));
        EXPECT_EQ(dialog.directoryLabel()->text(), tmp.path(u"out/sub"_s));
        // Cancel clears dir_ok and leaves save_dir at "out/", though "out/sub" was selected.
        dialog.cancelButton()->click();
        EXPECT_FALSE(state.dir_ok);
        EXPECT_EQ(state.save_dir, tmp.path(u"out/"_s));
    }
    {
        dialogs::SaveDirDialog dialog(state, nullptr);
        dialog.selectDirectory(u"/"_s); // a root keeps its one separator
        dialog.okButton()->click();
        EXPECT_EQ(state.save_dir, u"/"_s);
    }
}

// However deep save_dir lies, the dialog opens on it: selected, in view, named in the label.
TEST(SaveDirDialog, OpensWithSaveDirSelectedInViewAndNamed)
{
    test::TempProject tmp;
    for (int i = 0; i < 40; ++i) // folders above it, so that it lies below the first screenful
        QDir().mkpath(tmp.path(u"s%1"_s.arg(i, 2, 10, QChar(u'0'))));
    // Under "z", the path sorts after the forty "s00" to "s39" folders, so reaching it needs
    // expanding and scrolling.
    const QString deep = tmp.path(u"z/deep/er/still"_s);
    QDir().mkpath(deep);
    settings::RunState state;
    state.save_dir = deep + u'/';
    dialogs::SaveDirDialog dialog(state, nullptr);
    EXPECT_EQ(dialog.directoryLabel()->text(), deep);
    // The dialog is shown so that the view has a real viewport size to scroll within.
    dialog.show();

    QTreeView* list = dialog.directoryList();
    const auto* fs = static_cast<const QFileSystemModel*>(list->model());
    // The target counts as in view only when the current index names the deep directory and its
    // row rectangle lies wholly inside the viewport.
    const auto inView = [&] {
        const QModelIndex current = list->currentIndex();
        return current.isValid() && fs->filePath(current) == deep &&
               list->viewport()->rect().contains(list->visualRect(current));
    };
    QElapsedTimer waited;
    waited.start();
    // QFileSystemModel fills its folders through queued events, so events are pumped until the
    // target is in view or ten seconds pass.
    while (!inView() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(inView());
    EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));
    EXPECT_EQ(dialog.directoryLabel()->text(), deep);
    dialog.okButton()->click();
    EXPECT_EQ(state.save_dir, deep + u'/');
}

TEST(SaveDirDialog, AMissingSaveDirLeavesTheListOnTheCurrentDirectory)
{
    settings::RunState state;
    state.save_dir = u"/no/such/dir/"_s;
    dialogs::SaveDirDialog dialog(state, nullptr);
    // When save_dir does not exist, the process's current directory is selected instead, and OK
    // then stores it with a separator.
    EXPECT_EQ(dialog.selectedDirectory(), QDir::currentPath());
    dialog.okButton()->click();
    EXPECT_EQ(state.save_dir, QDir::currentPath() + u'/');
}

// Qt's own dialogs speak Japanese like the rest of the program, whatever the system's language.
TEST(QtTranslation, FileDialogsAndTheOverwriteQuestionAreJapanese)
{
    // The Japanese translation is installed before the file dialog is built, so its labels are
    // created from it.
    ASSERT_TRUE(widgets::useLanguage(platform::Language::Japanese));
    const auto japanese = [](const QString& text) {
        // Any character at or above U+3000 counts, which takes in kana, kanji and full-width forms
        // but no ASCII.
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    QFileDialog dialog(nullptr, u"保存"_s);
    // The dialog is kept non-native so that its Qt child widgets, such as "lookInLabel", exist to
    // be found by name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>(u"lookInLabel"_s);
    ASSERT_NE(lookIn, nullptr);
    EXPECT_TRUE(japanese(lookIn->text())) << lookIn->text().toStdString();
    const QString replace =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(japanese(replace)) << replace.toStdString();
}

} // namespace
