// Export titles, line joining, the save dialog's directory rule and the launch command lines.

#include "output/controllist.h"
#include "output/launch.h"
#include "output/savepath.h"
#include "platform/paths.h"
#include "platform/sheet.h"
#include "settings/runstate.h"
#include "support/fixtures.h"
#include "support/recordinglauncher.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// Each case gives the root node's text and expects the title found inside its brackets, with the
// default name built as that title plus the "_cl.txt" suffix, or "PrijInfo.txt" when no title
// comes out.
TEST(ExportTitle, TakesTheTitleFromTheRootTextOrFallsBack)
{
    struct Case
    {
        QString root, title, name;
    };
    const Case cases[] = {
        {u"PRJ[MY APP]"_s, u"MY APP"_s, u"MY APP_cl.txt"_s},
        {u"[Unknown]"_s, u"Unknown"_s, u"Unknown_cl.txt"_s}, // no Title line, no Name line
        {u"PRJ[X]"_s, QString(), u"PrijInfo.txt"_s},         // "X]" is only two characters
        {u"PRJ"_s, QString(), u"PrijInfo.txt"_s},
        {QString(), QString(), u"PrijInfo.txt"_s}, // no root node after a cancelled load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        const auto t = output::exportTitle(c.root, u"_cl.txt"_s, u"PrijInfo.txt"_s);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.defaultName, c.name);
    }
}

// Leading empty cells vanish with their TABs, so the second row becomes "X\t\tK\t/P/", while empty
// cells after the first filled one keep theirs, so the "B.BAS" row ends in two TABs. The header
// names five columns, yet each row still writes all six of its cells.
TEST(ControlList, WritesTitleHeaderAndRowsAndDropsTabsBeforeLeadingEmptyCells)
{
    platform::Sheet grid(6);
    grid.appendRow({u"A.FRM"_s, u"/"_s, u"A"_s, u"見出し"_s, u"ﾌｫｰﾑﾓｼﾞｭｰﾙ"_s, u"/P/"_s});
    grid.appendRow({QString(), QString(), u"X"_s, QString(), u"K"_s, u"/P/"_s});
    grid.appendRow({u"B.BAS"_s, QString(), QString(), u"C"_s, QString(), QString()});
    output::TabTextSink out(output::kControlListLeading);
    output::writeControlList(out, u"MY APP"_s, grid);
    const QByteArray expected = test::cp932Crlf(u"MY APP\n"
                                                u"ファイル名\t親\tコントロール名\tキャプション\t種類\n"
                                                u"A.FRM\t/\tA\t見出し\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t/P/\n"
                                                u"X\t\tK\t/P/\n"
                                                u"B.BAS\t\t\tC\t\t\n"_s);
    EXPECT_EQ(out.bytes(), expected);
}

// The scripted interaction answers the first dialog with the queued path; the second call finds
// the queue empty and is treated as a cancel.
TEST(GetSavePath, ProposesSaveDirPlusDefaultNameAndTakesTheChosenDirectory)
{
    test::ScriptedInteraction ui;
    settings::RunState state;
    state.save_dir = u"/tmp/"_s;
    ui.saveAnswers.push_back(u"/tmp/x/a.txt"_s);
    QString path;
    bool ok = false;
    output::GetSavePath(ui, state, u"PROJ_cc.txt"_s, path, ok);
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    // The proposal is save_dir followed by the default name: "/tmp/" plus "PROJ_cc.txt".
    EXPECT_EQ(ui.saveRequests[0].fileName, u"/tmp/PROJ_cc.txt"_s);
    EXPECT_EQ(ui.saveRequests[0].filter, u"ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt"_s);
    EXPECT_EQ(ui.saveRequests[0].defaultSuffix, u"txt"_s);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, u"/tmp/x/a.txt"_s);
    // save_dir takes the chosen path cut after its last "/", so "/tmp/x/a.txt" gives "/tmp/x/".
    EXPECT_EQ(state.save_dir, u"/tmp/x/"_s);

    // Cancel: empty path, not ok, save_dir as it was.
    output::GetSavePath(ui, state, u"PROJ_cc.txt"_s, path, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(state.save_dir, u"/tmp/x/"_s);
}

// Only the last separator counts, so a folder whose name looks like a file name stays in the
// directory part.
TEST(GetSavePath, TheDirectoryIsThePathUpToItsLastSeparator)
{
    struct Case
    {
        QString chosen, dir;
    };
    const Case cases[] = {
        {u"/out/b.txt"_s, u"/out/"_s},
        {u"/xb.txt/b.txt"_s, u"/xb.txt/"_s}, // the name also stands in the folder's
        {u"/b.txt/b.txt"_s, u"/b.txt/"_s},
        {u"/b.txt"_s, u"/"_s},
        {u"b.txt"_s, platform::homeDirectory()}, // no directory part
        {u"/data/日本語/表.txt"_s, u"/data/日本語/"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(output::directoryFromChoice(c.chosen), c.dir);
    }
}

// The recording launcher keeps the program path with its blank as one entry, splits the option
// string at blanks outside quotes and strips the quotes, and appends each file after the options
// as a single argument even when it holds a blank.
TEST(Launch, KeepsTheProgramWholeSplitsOptionsAsAShellAndPassesEachFileAsOneArgument)
{
    test::RecordingLauncher launcher;
    launcher.launch(u"/opt/My Office/bin/calc"_s, u"--norestore -o \"two words\""_s,
                    {u"/out/a b.txt"_s, u"/out/c.txt"_s});
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, u"/opt/My Office/bin/calc"_s);
    EXPECT_EQ(launcher.starts[0].arguments,
              (QStringList{u"--norestore"_s, u"-o"_s, u"two words"_s, u"/out/a b.txt"_s, u"/out/c.txt"_s}));
}

} // namespace
