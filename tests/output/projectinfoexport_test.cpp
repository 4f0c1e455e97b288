// The project information file and the custom-control list file, byte for byte, and the titles
// and default names both take from the project root.

#include "engine/projectinfo.h"
#include "engine/projectreader.h"
#include "output/controllist.h"
#include "output/projectinfoexport.h"
#include "platform/codepage.h"
#include "platform/textwriter.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::test::cp932Crlf;

namespace {

// A small project's lists as the analysis leaves them, with the cases the layout must handle:
// empty first cells (a file without directory, a row without path and name), empty last cells
// and the empty row 12 of the other information.
engine::ProjectInfo smallProject()
{
    // Indices 0 to 10 carry labels and values, index 11 stays empty and becomes the blank line
    // before the totals, and indices 12 to 15 carry the four totals, which is why the list is
    // sized to 16 rows.
    engine::ProjectInfo info;
    platform::Sheet& other = info.lists[engine::kInfoOther];
    other.setRowCount(16);
    // The label 著作者 appears twice, at indices 7 and 9, and the expected output keeps both lines,
    // so labels are not merged.
    const QStringList labels = {u"タイトル"_s, u"ＥＸＥ名"_s,     u"バージョン"_s, u"プロジェクト名"_s,
                                u"コメント"_s, u"ファイル説明"_s, u"会社名"_s,     u"著作者"_s,
                                u"商標"_s,     u"著作者"_s,       u"製品名"_s};
    // The null values at indices 4 and 8 test an empty last cell: the expected lines still end
    // with a TAB, as in "コメント\t".
    const QStringList values = {u"在庫"_s, u"ZAIKO.EXE"_s, u"1.2.15"_s, u"Zaiko"_s,    QString(), u"説明"_s,
                                u"会社"_s, u"(C) 1997"_s,  QString(),   u"(C) 1997"_s, u"製品"_s};
    for (int r = 0; r < 11; ++r) {
        other.setCell(r, 0, labels[r]);
        other.setCell(r, 1, values[r]);
    }
    const QStringList totals[] = {{u"ファイル数"_s, u"2"_s},
                                  {u"ステップ数"_s, u"3"_s},
                                  {u"全ＰＲＯＣ数"_s, u"1"_s},
                                  {u"共通ＰＲＯＣ数"_s, u"1"_s}};
    for (int i = 0; i < 4; ++i) {
        other.setCell(12 + i, 0, totals[i][0]);
        other.setCell(12 + i, 1, totals[i][1]);
    }
    info.lists[engine::kInfoFiles].appendRow({u"/p/"_s, u"A.bas"_s, u"1997/09/22 13:05:09"_s, u"25"_s, u"3"_s, u"1"_s});
    // This row starts with an empty path cell; the expected line "B.bas\t\t\t0\t0" shows the
    // leading empty cell dropped with its TAB while the empty date and size keep theirs.
    info.lists[engine::kInfoFiles].appendRow({QString(), u"B.bas"_s, QString(), QString(), u"0"_s, u"0"_s});
    info.lists[engine::kInfoProcedures].appendRow({u"/p/"_s, u"A.bas"_s, u"Sub"_s, u"Main"_s});
    info.lists[engine::kInfoConstants].appendRow({u"/p/"_s, u"A.bas"_s, u"N"_s, u"1"_s, QString()});
    info.lists[engine::kInfoConstants].appendRow({QString(), QString(), u"K"_s, u"v"_s, QString()});
    info.lists[engine::kInfoVariables].appendRow({u"/p/"_s, u"A.bas"_s, u"gX"_s, QString(), QString()});
    // A type row without member, type or content keeps three trailing TABs in the expected output.
    info.lists[engine::kInfoTypes].appendRow({u"/p/"_s, u"A.bas"_s, u"Point"_s, QString(), QString(), QString()});
    info.lists[engine::kInfoTypes].appendRow({u"/p/"_s, u"A.bas"_s, u"Point"_s, u"X"_s, u"Long"_s, u"横"_s});
    return info;
}

// The file list is written twice: once straight after the totals, with its column header but no
// blank line or heading, and again as the "ファイル" section. Every section after that is a blank
// line, its heading, its column header and its rows.
TEST(ProjectInfoExport, WritesEveryListWithItsHeaderAndHeadingByteForByte)
{
    output::TabTextSink writer(output::kProjectInfoLeading);
    output::writeProjectInfo(writer, smallProject());

    // Kept in one string because both copies of the file list must match exactly.
    const QString fileBlock = u"パス\tファイル名\t日付\tサイズ\tステップ数\tPROC数\n"
                              "/p/\tA.bas\t1997/09/22 13:05:09\t25\t3\t1\n"
                              "B.bas\t\t\t0\t0\n"_s;
    const QByteArray expected = cp932Crlf(u"項目\t内容\n"
                                          "タイトル\t在庫\n"
                                          "ＥＸＥ名\tZAIKO.EXE\n"
                                          "バージョン\t1.2.15\n"
                                          "プロジェクト名\tZaiko\n"
                                          "コメント\t\n"
                                          "ファイル説明\t説明\n"
                                          "会社名\t会社\n"
                                          "著作者\t(C) 1997\n"
                                          "商標\t\n"
                                          "著作者\t(C) 1997\n"
                                          "製品名\t製品\n"
                                          "\n"
                                          "ファイル数\t2\n"
                                          "ステップ数\t3\n"
                                          "全ＰＲＯＣ数\t1\n"
                                          "共通ＰＲＯＣ数\t1\n"_s +
                                          fileBlock +
                                          u"\n"
                                          "ファイル\n"_s +
                                          fileBlock +
                                          u"\n"
                                          "共通プロシージャ\n"
                                          "パス\tファイル名\t種別\tプロシージャ名\n"
                                          "/p/\tA.bas\tSub\tMain\n"
                                          "\n"
                                          "共通定数\n"
                                          "パス\tファイル名\t定数名\t値\t内容\n"
                                          "/p/\tA.bas\tN\t1\t\n"
                                          "K\tv\t\n"
                                          "\n"
                                          "共通変数\n"
                                          "パス\tファイル名\t変数名\tタイプ\t内容\n"
                                          "/p/\tA.bas\tgX\t\t\n"
                                          "\n"
                                          "ユーザ定義型\n"
                                          "パス\tファイル名\t定義名\tメンバー名\tタイプ\t内容\n"
                                          "/p/\tA.bas\tPoint\t\t\t\n"
                                          "/p/\tA.bas\tPoint\tX\tLong\t横\n"_s);
    EXPECT_EQ(writer.bytes(), expected);
    // The first line in code page 932, spelled out: 項目 TAB 内容 CR LF.
    EXPECT_TRUE(writer.bytes().startsWith(QByteArray::fromHex("8d8096da0993e097650d0a")));
}

TEST(ProjectInfoExport, AProjectWithoutFilesWritesElevenRowsEmptyTotalsAndOneEmptyFileLine)
{
    engine::ProjectValues v;
    v.proj_title = u"空"_s;
    engine::ProjectInfo info;
    // On an empty tree the analysis returns false, yet the writer still has a ProjectInfo to
    // print, with v.proj_title as the title value.
    ASSERT_FALSE(engine::ProjectInfoAnalyzer::analyze(platform::KeyedTree(), v, info));
    output::TabTextSink writer(output::kProjectInfoLeading);
    output::writeProjectInfo(writer, info);
    const QStringList lines = platform::CodePage::decode(writer.bytes()).split(u"\r\n"_s);
    // Worked count: one header line, 16 rows of other information, the file list's header and
    // empty row (2), the "ファイル" section's blank line, heading, header and empty row (4), three
    // lines for each of the four remaining sections without rows (12), and the empty piece after
    // the final CR LF, 36 in all.
    ASSERT_EQ(lines.size(), 1 + 16 + 2 + 4 + 3 * 4 + 1); // the last line ends too
    EXPECT_EQ(lines[1], u"タイトル\t空"_s);
    EXPECT_EQ(lines.mid(12, 5), QStringList(5, QString())); // rows 12 to 16 are empty lines
    EXPECT_EQ(lines[18], QString());                        // the one empty row of the file list
    EXPECT_EQ(lines[19], QString());                        // the empty line before the first heading
    EXPECT_EQ(lines[22], QString());                        // the file list's empty row again
    EXPECT_TRUE(lines.last().isEmpty());
}

// The title is what follows the first "[" with its last character removed: "PROJ1[MYAPP]" leaves
// "MYAPP]", then "MYAPP", and the name "MYAPP_cc.txt". The two-character rests "X]" and "A]" give
// no title, so the fallback name is used; suffix and fallback come from the caller.
TEST(ExportTitle, ProjectInformationAndCustomControlNames)
{
    struct Case
    {
        QString root, suffix, fallback, title, name;
    };
    const Case cases[] = {
        {u"PROJECT1[MY APP]"_s, u"_pj.txt"_s, u"PrijInfo.txt"_s, u"MY APP"_s, u"MY APP_pj.txt"_s},
        {u"PROJECT1[X]"_s, u"_pj.txt"_s, u"PrijInfo.txt"_s, QString(), u"PrijInfo.txt"_s},
        {u"PROJECT1"_s, u"_pj.txt"_s, u"PrijInfo.txt"_s, QString(), u"PrijInfo.txt"_s},
        {u"P[A]"_s, u"_cc.txt"_s, u"CstmList.txt"_s, QString(), u"CstmList.txt"_s},
        {u"PROJ1[MYAPP]"_s, u"_cc.txt"_s, u"CstmList.txt"_s, u"MYAPP"_s, u"MYAPP_cc.txt"_s},
        {u"[Unknown]"_s, u"_cc.txt"_s, u"CstmList.txt"_s, u"Unknown"_s, u"Unknown_cc.txt"_s},
        // The first "[" counts and only the last character is dropped.
        {u"P[受注[2]]"_s, u"_pj.txt"_s, u"PrijInfo.txt"_s, u"受注[2]"_s, u"受注[2]_pj.txt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        const auto t = output::exportTitle(c.root, c.suffix, c.fallback);
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.defaultName, c.name);
    }
}

TEST(CustomList, TitleLineThenOneLinePerControlFileTabIdentifier)
{
    engine::ProjectValues v;
    const QString ids[] = {u"6B7E6392-850A-101B-AFC0-4210102A8DA7}#1.0#0"_s,
                           u"F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.1#0"_s, u"only-id"_s};
    const QString files[] = {u"COMCTL32.OCX"_s, u"COMDLG32.OCX"_s, QString()};
    // Identifiers go to cstm_ctl[0] and file names to cstm_ctl[1] at the same index.
    for (int i = 0; i < 3; ++i) {
        v.cstm_ctl[0].append(ids[i]);
        v.cstm_ctl[1].append(files[i]);
    }
    // cstm_last is the last index, not a count: 2 makes the writer emit the three entries at 0, 1
    // and 2.
    v.cstm_last = 2;

    output::TabTextSink titled(output::kCustomListLeading);
    output::writeCustomList(titled, u"MYAPP"_s, v);
    // Each line is file name, TAB, identifier; unlike the control list, an empty file name keeps
    // its leading TAB, giving "\tonly-id".
    EXPECT_EQ(titled.bytes(), cp932Crlf(u"MYAPPのカスタムコントロール一覧\n"
                                        "COMCTL32.OCX\t6B7E6392-850A-101B-AFC0-4210102A8DA7}#1.0#0\n"
                                        "COMDLG32.OCX\tF9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.1#0\n"
                                        "\tonly-id\n"_s));

    // With an empty title only the start of the output is checked, against a fixed byte sequence.
    output::TabTextSink untitled(output::kCustomListLeading);
    output::writeCustomList(untitled, QString(), v);
    EXPECT_TRUE(untitled.bytes().startsWith(
        QByteArray::fromHex("82cc834a8358835e8380835283938367838d815b838b88ea97970d0a434f4d43544c33322e4f4358")));
}

TEST(CustomList, TheClassIdentifierLineOfAProjectFile)
{
    test::TempProject project;
    // The Object line holds the identifier in braces and the file name after "; "; the expected
    // entry below carries the identifier without its opening brace.
    const QString vbp = project.writeCp932(
        u"P.vbp"_s, u"Object={6B7E6392-850A-101B-AFC0-4210102A8DA7}#1.0#0; SAMPLE.OCX\nTitle=\"A\"\n"_s);
    engine::ProjectState state;
    state.read_dir = project.dir();
    engine::ProjectModel model;
    // The reader is built on state and fills state.project, which is what customEntryLine reads
    // afterwards.
    engine::ProjectReader reader(state);
    ASSERT_TRUE(reader.load(vbp, model));
    // A cstm_last of 0 means exactly one entry was stored, at index 0.
    ASSERT_EQ(state.project.cstm_last, 0);
    EXPECT_EQ(output::customEntryLine(state.project, 0), u"SAMPLE.OCX\t6B7E6392-850A-101B-AFC0-4210102A8DA7}#1.0#0"_s);
}

} // namespace
