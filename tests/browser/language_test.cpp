// The English interface: every window's menus and buttons, what the windows write, and the
// choice of the language in the Options menu.

#include "browser/mainwindow.h"
#include "platform/codepage.h"
#include "support/fixtures.h"
#include "support/harness.h"
#include "widgets/translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// The windows speak English while one stands, and Japanese again afterwards, whatever fails.
struct English
{
    English() { EXPECT_TRUE(widgets::useLanguage(platform::Language::English)); }
    ~English() { widgets::useLanguage(platform::Language::Japanese); }
};

// Kana, kanji, full-width forms and their punctuation: U+3000 and above, half-width katakana
// included.
bool holdsJapanese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// Every text of the menus of window, submenus included, except the language menu, which names
// each language in its own words for whoever cannot read the one shown.
void collectMenuTexts(QMenu* menu, QStringList& texts)
{
    if (menu->objectName() == u"menu_opt_language"_s)
        return;
    texts.append(menu->title());
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectMenuTexts(action->menu(), texts);
        else if (!action->isSeparator())
            texts.append(action->text());
    }
}

} // namespace

TEST(EnglishInterface, NoMenuOrButtonOfAnyWindowHoldsAJapaneseCharacter)
{
    English english;
    test::Harness h;
    h.window.startUp(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_TRUE(h.state.help_file.endsWith(u"Kivra-en.html"_s)) << h.state.help_file.toStdString();
    h.window.applyViewMode(3);
    const QAbstractItemModel* tree = h.window.tree()->model();
    h.window.tree()->setCurrentIndex(tree->index(0, 0, tree->index(0, 0))); // the first form
    for (const char16_t* entry : {u"menu_view_comment", u"menu_view_modu", u"menu_view_custom", u"menu_view_check"}) {
        QAction* action = h.window.findChild<QAction*>(QString::fromUtf16(entry));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(top);
        if (!window || !window->isVisible())
            continue;
        ++windows;
        // The titles are left out: they hold the project's own name and caption.
        QStringList texts;
        for (QAction* action : window->menuBar()->actions())
            if (action->menu())
                collectMenuTexts(action->menu(), texts);
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            texts.append(button->text());
        for (const QString& text : texts)
            EXPECT_FALSE(holdsJapanese(text)) << window->objectName().toStdString() << ": " << text.toStdString();
    }
    EXPECT_EQ(windows, 5); // the main window, comments, project info, custom controls, code check
    EXPECT_EQ(h.window.findChild<QMenu*>(u"menu_file"_s)->title(), u"&File"_s);
    EXPECT_TRUE(h.window.codePageText().startsWith(u"Code page: 932 Japanese"_s))
        << h.window.codePageText().toStdString();
}

TEST(EnglishInterface, TheControlListIsWrittenWithEnglishHeadersAndKinds)
{
    English english;
    test::Harness h;
    test::TempProject out;
    h.window.openProjectFile(test::samplesDir() + u"Sample.vbp"_s);
    h.ui.saveAnswers.push_back(out.path(u"list.txt"_s));
    h.window.findChild<QAction*>(u"menu_file_Save"_s)->trigger();
    const QString text = platform::CodePage::decode(test::readBytes(out.path(u"list.txt"_s)));
    EXPECT_TRUE(text.contains(u"\r\nFile name\tParent\tControl name\tCaption\tKind\r\n"_s))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(u"\tForm module\t"_s));
    EXPECT_TRUE(text.contains(u"\tCommandButton\t"_s));
    EXPECT_FALSE(text.contains(u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ"_s));
}

TEST(EnglishInterface, TheLanguageChosenIsStoredAndRebuildsTheWindowsOnlyWhenItChanges)
{
    test::Harness h;
    EXPECT_EQ(h.store.language(), u"auto"_s);
    EXPECT_EQ(test::stored(h, u"Language"_s), u"<missing>"_s);
    QMenu* languages = h.window.findChild<QMenu*>(u"menu_opt_language"_s);
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->title(), u"言語 / Language"_s);
    EXPECT_TRUE(h.window.findChild<QAction*>(u"menu_opt_language_auto"_s)->isChecked());

    // Japanese is in use: choosing it stores it and changes nothing else.
    h.window.findChild<QAction*>(u"menu_opt_language_ja"_s)->trigger();
    EXPECT_EQ(test::stored(h, u"Language"_s), u"ja"_s);
    EXPECT_FALSE(h.window.languageChanged());
    h.window.findChild<QAction*>(u"menu_opt_language_en"_s)->trigger();
    EXPECT_EQ(test::stored(h, u"Language"_s), u"en"_s);
    EXPECT_TRUE(h.window.languageChanged());
    EXPECT_EQ(platform::languageFor(h.store.language()), platform::Language::English);

    // The windows built anew show the choice; the code page chosen beside it and what was
    // chosen for this run only (where to save, the program that opens written files) stay.
    h.window.findChild<QAction*>(u"menu_opt_codepage_1252"_s)->trigger();
    h.state.save_dir = u"/run/only/"_s;
    h.state.app_exe = u"/usr/bin/true"_s;
    h.window.setGeometry(40, 50, 700, 500);
    settings::RunState state;
    browser::MainWindow again{state, h.store, h.ui, h.launcher};
    again.takeOver(h.window);
    again.startUp(test::samplesDir() + u"Sample.vbp"_s);
    EXPECT_TRUE(again.findChild<QAction*>(u"menu_opt_language_en"_s)->isChecked());
    EXPECT_EQ(state.code_page, u"1252"_s);
    EXPECT_EQ(state.save_dir, u"/run/only/"_s);
    EXPECT_EQ(state.app_exe, u"/usr/bin/true"_s);
    EXPECT_EQ(again.geometry(), h.window.geometry());
    EXPECT_EQ(again.projectPath(), test::samplesDir() + u"Sample.vbp"_s);

    // Windows that showed no project come back without asking for one.
    settings::RunState emptyState;
    browser::MainWindow empty{emptyState, h.store, h.ui, h.launcher};
    settings::RunState emptyAgainState;
    browser::MainWindow emptyAgain{emptyAgainState, h.store, h.ui, h.launcher};
    emptyAgain.takeOver(empty);
    emptyAgain.startUp();
    EXPECT_TRUE(h.ui.openRequests.empty());
    platform::CodePage::setActive(932);
}

TEST(EnglishInterface, AChoiceThatCannotBeStoredChangesNothing)
{
    test::Harness h;
    h.window.findChild<QAction*>(u"menu_opt_language_ja"_s)->trigger();
    // The settings file cannot be replaced: a folder of its name stands in its way.
    const QString ini = h.store.filePath(u"Kivra.ini"_s);
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini));
    h.window.findChild<QAction*>(u"menu_opt_language_en"_s)->trigger();
    EXPECT_FALSE(h.window.languageChanged());
    EXPECT_TRUE(h.window.findChild<QAction*>(u"menu_opt_language_ja"_s)->isChecked());
    EXPECT_FALSE(h.ui.messages.empty()); // the failed write is said
}
