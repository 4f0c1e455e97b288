#include "platform/keyedtree.h"
#include "platform/sheet.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;
using kivra::platform::KeyedTree;
using kivra::platform::Sheet;

namespace {

// One line per node in pre-order: two blanks per level, key, text, image.
QString dump(const KeyedTree& tree)
{
    QString out;
    tree.walk([&](int index, int depth) {
        const KeyedTree::Node& n = tree.node(index);
        out += QString(depth * 2, u' ') + n.key + u' ' + n.text + u' ' + QString::number(n.image) + u'\n';
    });
    return out;
}

// One line per row: cells joined by "|", a "*" in front of a separator row.
QString dump(const Sheet& sheet)
{
    QString out;
    for (int r = 0; r < sheet.rowCount(); ++r)
        out += (sheet.isSeparator(r) ? u"*"_s : QString()) + sheet.rowCells(r).join(u'|') + u'\n';
    return out;
}

} // namespace

TEST(KeyedTree, ADuplicateKeyIsRefusedWhereverItWouldGo)
{
    KeyedTree tree;
    ASSERT_NE(tree.addTopLevel(u"root"_s, u"P[T]"_s, 1), KeyedTree::kNone);
    ASSERT_NE(tree.addChild(u"root"_s, u"/p/A.frm"_s, u"A[]"_s, 3), KeyedTree::kNone);
    ASSERT_NE(tree.addChild(u"/p/A.frm"_s, u"/p/A.frm/lbl"_s, u"lbl[x]"_s, 14), KeyedTree::kNone);

    EXPECT_EQ(tree.addChild(u"/p/A.frm"_s, u"/p/A.frm/lbl"_s, u"lbl[y]"_s, 14), KeyedTree::kNone);
    EXPECT_EQ(tree.addChild(u"root"_s, u"/p/A.frm/lbl"_s, u"other"_s, 4), KeyedTree::kNone);
    EXPECT_EQ(tree.addTopLevel(u"root"_s, u"again"_s, 1), KeyedTree::kNone);
    // A parent that does not exist.
    EXPECT_EQ(tree.addChild(u"/p/B.frm"_s, u"/p/B.frm/x"_s, u"x[]"_s, 4), KeyedTree::kNone);
    EXPECT_EQ(tree.find(u"/p/B.frm/x"_s), KeyedTree::kNone);

    EXPECT_EQ(dump(tree), u"root P[T] 1\n"
                          "  /p/A.frm A[] 3\n"
                          "    /p/A.frm/lbl lbl[x] 14\n"_s);
    EXPECT_EQ(tree.size(), 3);
}

TEST(KeyedTree, RekeyKeepsThePlaceAmongSiblingsAndFreesTheOldKey)
{
    KeyedTree tree;
    tree.addTopLevel(u"root"_s, u"R"_s, 1);
    for (const QString& name : {u"a"_s, u"cmd"_s, u"z"_s})
        tree.addChild(u"root"_s, u"f/"_s + name, name + u"[]"_s, 5);
    const int cmd = tree.find(u"f/cmd"_s);
    const int rowBefore = tree.row(cmd);

    // The elements of a control array: each new block adds the plain key again.
    ASSERT_TRUE(tree.rekey(u"f/cmd"_s, u"f/cmd/00"_s));
    tree.setText(u"f/cmd/00"_s, u"cmd(00)[]"_s);
    EXPECT_EQ(tree.find(u"f/cmd"_s), KeyedTree::kNone);
    EXPECT_EQ(tree.find(u"f/cmd/00"_s), cmd);
    EXPECT_EQ(tree.row(cmd), rowBefore);
    ASSERT_NE(tree.addChild(u"root"_s, u"f/cmd"_s, u"cmd[]"_s, 5), KeyedTree::kNone);
    ASSERT_NE(tree.addChild(u"f/cmd/00"_s, u"f/cmd/00/inner"_s, u"inner[]"_s, 4), KeyedTree::kNone);

    EXPECT_FALSE(tree.rekey(u"f/a"_s, u"f/z"_s));      // the new key is taken
    EXPECT_FALSE(tree.rekey(u"f/none"_s, u"f/new"_s)); // the old key does not exist
    EXPECT_FALSE(tree.setText(u"f/none"_s, u"x"_s));

    EXPECT_EQ(dump(tree), u"root R 1\n"
                          "  f/a a[] 5\n"
                          "  f/cmd/00 cmd(00)[] 5\n"
                          "    f/cmd/00/inner inner[] 4\n"
                          "  f/z z[] 5\n"
                          "  f/cmd cmd[] 5\n"_s);
}

TEST(KeyedTree, AGraftedBranchIsTheTreeBuiltInPlace)
{
    // The same controls added to the project's tree in place, and built apart and grafted on.
    const auto addControls = [](KeyedTree& tree) {
        tree.addChild(u"/p/A.frm"_s, u"/p/A.frm/fra"_s, u"fra[]"_s, 8);
        tree.addChild(u"/p/A.frm/fra"_s, u"/p/A.frm/fra/chk"_s, u"chk[]"_s, 12);
        tree.addChild(u"/p/A.frm"_s, u"/p/A.frm/cmd"_s, u"cmd[]"_s, 5);
        tree.rekey(u"/p/A.frm/cmd"_s, u"/p/A.frm/cmd/00"_s);
        tree.setText(u"/p/A.frm"_s, u"A[Caption]"_s);
    };
    const auto project = [](KeyedTree& tree) {
        tree.addTopLevel(u"root"_s, u"R"_s, 1);
        tree.addChild(u"root"_s, u"/p/A.frm"_s, u"A[]"_s, 3);
        tree.addChild(u"root"_s, u"/p/B.frm"_s, u"B[]"_s, 3);
        tree.addChild(u"root"_s, u"/p/M.bas"_s, u"M[]"_s, 2);
    };
    KeyedTree inPlace;
    project(inPlace);
    addControls(inPlace);

    KeyedTree grafted;
    project(grafted);
    KeyedTree branch;
    branch.addTopLevel(u"/p/A.frm"_s, u"A[]"_s, 3);
    addControls(branch);
    // A branch whose top is another node's, or that has two tops, is refused and changes nothing.
    const QString before = dump(grafted);
    EXPECT_FALSE(grafted.graft(grafted.find(u"/p/B.frm"_s), std::move(branch)));
    KeyedTree twoTops;
    twoTops.addTopLevel(u"/p/A.frm"_s, u"A[]"_s, 3);
    twoTops.addTopLevel(u"/p/A.frm2"_s, u"A2[]"_s, 3);
    EXPECT_FALSE(grafted.graft(grafted.find(u"/p/A.frm"_s), std::move(twoTops)));
    EXPECT_EQ(dump(grafted), before);
    EXPECT_TRUE(grafted.graft(grafted.find(u"/p/A.frm"_s), std::move(branch)));

    ASSERT_EQ(dump(grafted), dump(inPlace));
    for (int i = 0; i < inPlace.size(); ++i) {
        SCOPED_TRACE(inPlace.node(i).key.toStdString());
        EXPECT_EQ(grafted.find(inPlace.node(i).key), i);
        EXPECT_EQ(grafted.node(i).parent, inPlace.node(i).parent);
        EXPECT_EQ(grafted.row(i), inPlace.row(i));
    }
    EXPECT_EQ(grafted.find(u"/p/A.frm/cmd"_s), KeyedTree::kNone);
    EXPECT_EQ(grafted.find(u"/p/A.frm/none"_s), KeyedTree::kNone);
    EXPECT_EQ(grafted.find(u"/p/M.bas/x"_s), KeyedTree::kNone);

    // After the graft its keys are as taken as any: no second node, a rekey moves the key.
    EXPECT_EQ(grafted.addChild(u"/p/B.frm"_s, u"/p/A.frm/fra"_s, u"again"_s, 4), KeyedTree::kNone);
    const int chk = grafted.find(u"/p/A.frm/fra/chk"_s);
    ASSERT_TRUE(grafted.rekey(u"/p/A.frm/fra/chk"_s, u"/p/A.frm/fra/chk/01"_s));
    EXPECT_EQ(grafted.find(u"/p/A.frm/fra/chk"_s), KeyedTree::kNone);
    EXPECT_EQ(grafted.find(u"/p/A.frm/fra/chk/01"_s), chk);
    EXPECT_NE(grafted.addChild(u"/p/A.frm/fra"_s, u"/p/A.frm/fra/chk"_s, u"chk[]"_s, 12), KeyedTree::kNone);
}

TEST(KeyedTree, TheFileOfAControlIsItsAncestorBelowTheRoot)
{
    // A file key may itself contain "/", so the file is found by the tree, not by the key.
    KeyedTree tree;
    tree.addTopLevel(u"root"_s, u"R"_s, 1);
    tree.addChild(u"root"_s, u"/p/Forms/A.frm"_s, u"A[]"_s, 3);
    tree.addChild(u"/p/Forms/A.frm"_s, u"/p/Forms/A.frm/fra"_s, u"fra[]"_s, 8);
    tree.addChild(u"/p/Forms/A.frm/fra"_s, u"/p/Forms/A.frm/fra/chk"_s, u"chk[]"_s, 12);
    const int file = tree.find(u"/p/Forms/A.frm"_s);
    EXPECT_EQ(tree.ancestorBelowTop(tree.find(u"/p/Forms/A.frm/fra/chk"_s)), file);
    EXPECT_EQ(tree.ancestorBelowTop(tree.find(u"/p/Forms/A.frm/fra"_s)), file);
    EXPECT_EQ(tree.ancestorBelowTop(file), file);
    EXPECT_EQ(tree.ancestorBelowTop(tree.find(u"root"_s)), KeyedTree::kNone);

    tree.clear();
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.find(u"root"_s), KeyedTree::kNone);
    EXPECT_NE(tree.addTopLevel(u"root"_s, u"R"_s, 1), KeyedTree::kNone);
}

TEST(Sheet, SortsByThreeKeysOnCodePage932BytesAndIsStable)
{
    // Columns: key 1, key 2, key 3, original position.
    Sheet sheet(4);
    const QStringList rows[] = {
        {u"漢"_s, u"b"_s, u"x"_s, u"0"_s},  {u"ｱ"_s, u"a"_s, u"x"_s, u"1"_s},     {u"A"_s, u"b"_s, u"y"_s, u"2"_s},
        {u"あ"_s, u"a"_s, u"x"_s, u"3"_s},  {u"A"_s, u"b"_s, u"x"_s, u"4"_s},     {u"Ａ"_s, u"a"_s, u"x"_s, u"5"_s},
        {u"A"_s, u"a"_s, u"z"_s, u"6"_s},   {u"A"_s, u"b"_s, u"x"_s, u"7"_s},     {u"AB"_s, u"a"_s, u"a"_s, u"8"_s},
        {u"z"_s, u"a"_s, u"a"_s, u"9"_s},   {u"A"_s, QString(), u"x"_s, u"10"_s}, {u"ﾝ"_s, u"a"_s, u"a"_s, u"11"_s},
        {u"漾"_s, u"a"_s, u"a"_s, u"12"_s},
    };
    for (const QStringList& row : rows)
        sheet.appendRow(row);
    sheet.setSeparator(4, true); // row "4" carries the mark
    sheet.setSeparator(6, true); // row "6" too
    sheet.sortRows({0, 1, 2});

    // Byte order, not UTF-16 order: ASCII; full-width letters, hiragana and first-level kanji
    // (lead bytes 0x81-0x9F); half-width katakana (single bytes 0xA1-0xDF); second-level
    // kanji from lead byte 0xE0. An empty cell first; equal keys keep their first order.
    EXPECT_EQ(dump(sheet), u"A||x|10\n"
                           "*A|a|z|6\n"
                           "*A|b|x|4\n"
                           "A|b|x|7\n"
                           "A|b|y|2\n"
                           "AB|a|a|8\n"
                           "z|a|a|9\n"
                           "Ａ|a|x|5\n"
                           "あ|a|x|3\n"
                           "漢|b|x|0\n"
                           "ｱ|a|x|1\n"
                           "ﾝ|a|a|11\n"
                           "漾|a|a|12\n"_s);
}

TEST(Sheet, ManyEqualKeysKeepTheirOrder)
{
    // Enough rows that a sort which is only stable on short runs would show it.
    Sheet sheet(4);
    QString expectedB, expectedA;
    for (int i = 0; i < 200; ++i) {
        const QString key = (i * 7) % 3 == 0 ? u"B"_s : u"A"_s;
        sheet.appendRow({key, u"同"_s, u"同"_s, QString::number(i)});
        (key == u"A"_s ? expectedA : expectedB) += QString::number(i) + u' ';
    }
    sheet.sortRows({0, 1, 2});
    QString a, b;
    for (int r = 0; r < sheet.rowCount(); ++r)
        (sheet.cell(r, 0) == u"A"_s ? a : b) += sheet.cell(r, 3) + u' ';
    EXPECT_EQ(sheet.cell(0, 0), u"A"_s);
    EXPECT_EQ(sheet.cell(199, 0), u"B"_s);
    EXPECT_EQ(a, expectedA);
    EXPECT_EQ(b, expectedB);
}

// The grid of a load is appended form after form, the order of each form's rows found on a
// worker; sorting it run by run must give the order of one stable sort: equal first keys in several runs
// (a file name in two folders), texts that are other strings with the same bytes (characters
// without a code, written "?"; two codes of one character), an unsorted head, empty runs.
TEST(Sheet, SortingRunsSortedAlreadyGivesTheOrderOfOneSort)
{
    const QString pool[] = {u"A.FRM"_s, u"B.FRM"_s, u"\u2600"_s, u"\u2601"_s, u"?"_s,
                            u"≒"_s,     u"a"_s,     QString(),   u"漢"_s};
    const std::vector<int> keys{0, 1, 2};
    std::mt19937 random(1997);
    for (int round = 0; round < 300; ++round) {
        Sheet whole(4);
        std::vector<Sheet::SortedRun> runs;
        int number = 0;
        const auto addRows = [&](Sheet& to, int count) {
            // Within a run the first key is mostly one shared text, as a form's file name is.
            const QString& first = pool[random() % std::size(pool)];
            for (int i = 0; i < count; ++i) {
                // Otherwise a text of its own (an equal one, not the very same).
                const QString& other = pool[random() % std::size(pool)];
                const QString key = random() % 4 ? first : QString(other.constData(), other.size());
                to.appendRow({key, pool[random() % std::size(pool)], pool[random() % 3], QString::number(number++)});
                to.setSeparator(to.rowCount() - 1, random() % 5 == 0);
            }
        };
        addRows(whole, int(random() % 6));
        for (int run = int(random() % 6); run > 0; --run) {
            Sheet part(4);
            addRows(part, int(random() % 8));
            runs.push_back({whole.rowCount(), part.sortedOrder(keys)});
            whole.appendRows(part);
        }
        Sheet byRuns = whole;
        whole.sortRows(keys);
        byRuns.sortRows(keys, runs);
        ASSERT_EQ(dump(byRuns), dump(whole)) << "round " << round;
    }

    // Runs that do not tile the rows with an order of each are not trusted: the rows are sorted
    // as they stand (and the sort ends).
    Sheet five(4);
    for (const char16_t* key : {u"e", u"d", u"c", u"b", u"a"})
        five.appendRow({QString::fromUtf16(key), QString(), QString(), QString()});
    const std::vector<std::vector<Sheet::SortedRun>> untrusted = {
        {{1, {0, 1}}},              // the last row in no run
        {{1, {0, 1, 2, 3, 4}}},     // more order than rows
        {{0, {0, 0, 1, 2, 3}}},     // a row twice
        {{2, {0, 1, 2}}, {1, {0}}}, // not one after the other
        {{-1, {0, 1, 2, 3, 4, 5}}}, // before the first row
        {{0, {0, 1, 2, 3, 7}}},     // a row beyond the run
    };
    for (const auto& runs : untrusted) {
        Sheet sheet = five;
        sheet.sortRows(keys, runs);
        EXPECT_EQ(dump(sheet), u"a|||\nb|||\nc|||\nd|||\ne|||\n"_s);
    }
}

TEST(Sheet, RowsAndColumnsKeepTheirCells)
{
    Sheet sheet(3);
    sheet.appendRow({u"a"_s, u"b"_s, u"c"_s, u"dropped"_s});
    sheet.appendRow({u"d"_s});
    sheet.setCell(1, 2, u"f"_s);
    EXPECT_EQ(dump(sheet), u"a|b|c\nd||f\n"_s);

    sheet.setColumnCount(2);
    sheet.setRowCount(3);
    EXPECT_EQ(dump(sheet), u"a|b\nd|\n|\n"_s);
    sheet.setColumnCount(3);
    EXPECT_EQ(dump(sheet), u"a|b|\nd||\n||\n"_s);
    sheet.clear();
    EXPECT_EQ(sheet.rowCount(), 0);
}
