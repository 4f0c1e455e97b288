/*
 * Tests how FormReader turns the control blocks of a form file into nodes of the model's tree and
 * rows of its grid. readBlock adds a top-level form node, then calls colect_ctl directly on a
 * LineCursor holding the lines after one Begin line, and reports the tree below that node, the
 * grid, and the line the cursor stops at. load reads a whole project from a temporary folder
 * through ProjectReader. The cases cover how the kind and image come from the type name, captions,
 * Index values, nesting, repeated keys, where a block ends, and the cap on nesting depth.
 */
#include "engine/formreader.h"
#include "engine/projectreader.h"

#include "support/dumps.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::test::dumpGrid;
using kivra::test::dumpTree;
using kivra::test::TempProject;

namespace {

// What one block leaves behind, as text dumps, so that cases compare plain strings.
struct BlockResult
{
    QString tree; // below the form node "F"
    // Dump of every grid row the block added, one line per row with columns joined by "|".
    QString grid;
    QString nextLine; // the line the file is positioned at afterwards ("<end>" at the end)
};

// Reads one control block of the form file /p/Form1.frm as the project reader hands it over:
// firstLine is the trimmed Begin line, rest the lines that follow it.
BlockResult readBlock(const QString& firstLine, const QString& rest)
{
    // A fresh model per call, so that no two cases share nodes or rows.
    engine::ProjectModel model;
    // The form node comes first, so the controls' keys, which start with /p/Form1.frm, hang below
    // it in the dump; its own line is removed before returning.
    model.tree.addTopLevel(u"/p/Form1.frm"_s, u"FORM1[]"_s, 3);
    platform::LineCursor file(rest);
    engine::FormReader reader(model);
    // The arguments are the form's file name, its folder, the form node's key, the form path that
    // becomes the grid's parent column, and the Begin line already taken from the file.
    reader.colect_ctl(file, u"Form1.frm"_s, u"/p/"_s, u"/p/Form1.frm"_s, u"/Form1.frm"_s, firstLine);
    QStringView next;
    BlockResult result{dumpTree(model.tree), dumpGrid(model.grid), u"<end>"_s};
    // Reading one more line shows where colect_ctl left the cursor; with nothing left, the "<end>"
    // default stays.
    if (file.next(next))
        result.nextLine = next.toString();
    // Leaves only what the block added, each line indented at least two blanks.
    result.tree.remove(u"/p/Form1.frm\tFORM1[]\t3\n"_s);
    return result;
}

// A project in a temporary folder as the main window loads it.
struct Loaded
{
    engine::ProjectModel model;
    QStringList warnings;
};
// Fails the test if ProjectReader::load reports failure; read_dir is the temporary folder, which
// the dumps show as @.
Loaded load(const TempProject& project, const QString& vbp)
{
    engine::ProjectState state;
    state.read_dir = project.dir();
    Loaded loaded;
    engine::ProjectReader reader(state);
    EXPECT_TRUE(reader.load(vbp, loaded.model));
    loaded.warnings = reader.warnings();
    return loaded;
}

} // namespace

// A small form with the structures the reader deals with: a caption, a frame holding a check
// box, and one element of a command-button array; then the grid in its final order.
TEST(FormReader, FrameWithCheckBoxAndArrayElementRowByRow)
{
    TempProject project;
    const QString vbp = project.writeCp932(u"P.vbp"_s, u"Form=Form1.frm\n"_s);
    project.writeCp932(u"Form1.frm"_s, u"VERSION 4.00\n"
                                       "Begin VB.Form Form1\n"
                                       "   Caption = \"Main\"\n"
                                       "   Begin VB.Frame Frame1\n"
                                       "      Caption = \"Options\"\n"
                                       "      Begin VB.CheckBox chkA\n"
                                       "         Caption = \"A\"\n"
                                       "      End\n"
                                       "   End\n"
                                       "   Begin VB.CommandButton cmdGo\n"
                                       "      Caption = \"Go\"\n"
                                       "      Index = 0\n"
                                       "   End\n"
                                       "End\n"_s);
    const auto [model, warnings] = load(project, vbp);
    // Each tree line holds key, text and image; the array element's key gains /00 and its text
    // gains (00), and the form's text is its upper-cased name with its caption.
    EXPECT_EQ(dumpTree(model.tree, project.dir()), u"root\t[Unknown]\t1\n"
                                                   "  @/Form1.frm\tFORM1[Main]\t3\n"
                                                   "    @/Form1.frm/Frame1\tFrame1[Options]\t8\n"
                                                   "      @/Form1.frm/Frame1/chkA\tchkA[A]\t12\n"
                                                   "    @/Form1.frm/cmdGo/00\tcmdGo(00)[Go]\t5\n"_s);
    // After the final sort: the form's own row, then cmdGo, Frame1 and chkA.
    EXPECT_EQ(dumpGrid(model.grid, project.dir().toUpper()), u"FORM1.FRM|/|FORM1|MAIN|ﾌｫｰﾑﾓｼﾞｭｰﾙ|@/\n"
                                                             "FORM1.FRM|/FORM1.FRM|CMDGO(00)|GO|ｺﾏﾝﾄﾞﾎﾞﾀﾝ|@/\n"
                                                             "FORM1.FRM|/FORM1.FRM|FRAME1|OPTIONS|ﾌﾚｰﾑ|@/\n"
                                                             "FORM1.FRM|/FORM1.FRM/FRAME1|CHKA|A|ﾁｪｯｸﾎﾞｯｸｽ|@/\n"_s);
    // fileBox holds the form's file name once, upper-cased.
    EXPECT_EQ(model.fileBox, QStringList{u"FORM1.FRM"_s});
    EXPECT_TRUE(warnings.isEmpty());
}

// The grid's kind and the tree's image depend on the Begin line's type name alone, never on the
// library prefix or the control name; each case reads an empty block.
TEST(FormReader, KindComesFromTheTypeNameAlone)
{
    const struct
    {
        QString beginLine;
        QString kind;
        // Expected image number; 4 goes with the kind 不明, shown for every type here that maps to
        // no other kind.
        int image;
    } cases[] = {
        {u"Begin VB.CommandButton Command1"_s, u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ"_s, 5},
        {u"Begin Threed.SSCommand cmd3d"_s, u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ"_s, 5},
        {u"Begin MSDBGrid.DBGrid grdData"_s, u"DBｺﾝﾄﾛｰﾙ"_s, 6}, // a DB grid is no plain grid
        {u"Begin VB.Timer Timer1"_s, u"ﾀｲﾏｰ"_s, 7},             // although it contains TIME
        {u"Begin VB.Frame Frame1"_s, u"ﾌﾚｰﾑ"_s, 8},
        {u"Begin VB.TextBox Text1"_s, u"ﾃｷｽﾄ(入力)"_s, 9},
        {u"Begin MSMask.DateBox d"_s, u"ﾃｷｽﾄ(入力)"_s, 9},
        {u"Begin VB.ListBox List1"_s, u"ﾘｽﾄﾎﾞｯｸｽ"_s, 10},
        {u"Begin VB.DriveListBox Drive1"_s, u"ﾘｽﾄﾎﾞｯｸｽ"_s, 10},
        {u"Begin VB.DirListBox Dir1"_s, u"ﾘｽﾄﾎﾞｯｸｽ"_s, 10},
        {u"Begin VB.FileListBox File1"_s, u"ﾘｽﾄﾎﾞｯｸｽ"_s, 10},
        {u"Begin VB.OptionButton Option1"_s, u"ｵﾌﾟｼｮﾝ"_s, 11},
        {u"Begin VB.CheckBox Check1"_s, u"ﾁｪｯｸﾎﾞｯｸｽ"_s, 12},
        {u"Begin VB.ComboBox Combo1"_s, u"ｺﾝﾎﾞﾎﾞｯｸｽ"_s, 13},
        {u"Begin VB.Label cmdX"_s, u"ﾗﾍﾞﾙ"_s, 14}, // the name plays no part
        {u"Begin MSComDlg.CommonDialog dlg"_s, u"ｺﾓﾝﾀﾞｲｱﾛｸﾞ"_s, 15},
        {u"Begin MSGrid.Grid Grid1"_s, u"ｸﾞﾘｯﾄﾞ"_s, 16},
        {u"Begin FPSpread.vaSpread vaSpread1"_s, u"ｸﾞﾘｯﾄﾞ"_s, 16},
        {u"Begin Lib.アプリ表 x"_s, u"ｸﾞﾘｯﾄﾞ"_s, 16},
        {u"Begin VB.PictureBox Picture1"_s, u"ﾋﾟｸﾁｬｰ"_s, 17},
        {u"Begin VB.Menu mnuFile"_s, u"ﾒﾆｭｰ"_s, 18},
        {u"Begin VB.Image Image1"_s, u"不明"_s, 4},
        {u"Begin VB.Shape Shape1"_s, u"不明"_s, 4},
        {u"Begin VB.Line Line1"_s, u"不明"_s, 4},
        {u"Begin VB.HScrollBar HScroll1"_s, u"不明"_s, 4},
        {u"Begin ComctlLib.TreeView tvw"_s, u"不明"_s, 4},
        {u"Begin VB.Data Data1"_s, u"不明"_s, 4},
        // The type name is what follows the first "." of the first word, in any letter case.
        {u"begin vb.timer t"_s, u"ﾀｲﾏｰ"_s, 7},
        {u"Begin CommandButton c"_s, u"ｺﾏﾝﾄﾞﾎﾞﾀﾝ"_s, 5},
        {u"Begin A.B.Timer t"_s, u"ﾀｲﾏｰ"_s, 7},
        {u"Begin Menu.Label l"_s, u"ﾗﾍﾞﾙ"_s, 14}, // the library prefix does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beginLine.toStdString());
        // An empty block: only its End line follows the Begin line.
        const BlockResult r = readBlock(c.beginLine, u"End\r\n"_s);
        // section(' ', 2) takes the third blank-separated word, the control name, which serves as
        // both the last part of the key and the text.
        const QString name = c.beginLine.section(u' ', 2);
        // Without a Caption line the text ends in [].
        EXPECT_EQ(r.tree, u"  /p/Form1.frm/"_s + name + u'\t' + name + u"[]\t"_s + QString::number(c.image) + u'\n');
        // Grid columns: file, parent, name, caption, kind and folder, with names, captions and
        // paths upper-cased.
        EXPECT_EQ(r.grid, u"FORM1.FRM|/FORM1.FRM|"_s + name.toUpper() + u"||"_s + c.kind + u"|/P/\n"_s);
    }
}

// Each case reads one block and compares the tree below the form node and the grid. An Index
// re-keys the node to name/NN and its text to name(NN), in two digits with a sign when negative:
// 1.5 gives 02, a non-number gives 00, and 40000 is passed over. Captions are trimmed, read as the
// file name of a .frx reference, or left empty without a closing quote. Nested blocks hang below
// the parent's current key.
TEST(FormReader, CaptionsIndexesAndNesting)
{
    const struct
    {
        const char* what;
        QString beginLine;
        // Lines after the Begin line, fed to the cursor.
        QString rest;
        // Expected tree below the form node.
        QString tree;
        // Expected grid dump.
        QString grid;
    } cases[] = {
        {"array element: index re-keys the node and names it", u"Begin VB.CommandButton cmdOK"_s,
         u"Caption = \"OK\"\nIndex = 3\nEnd\n"_s, u"  /p/Form1.frm/cmdOK/03\tcmdOK(03)[OK]\t5\n"_s,
         u"FORM1.FRM|/FORM1.FRM|CMDOK(03)|OK|ｺﾏﾝﾄﾞﾎﾞﾀﾝ|/P/\n"_s},
        {"index before caption", u"Begin VB.CommandButton cmdOK"_s, u"Index = 12\nCaption = \"ok\"\nEnd\n"_s,
         u"  /p/Form1.frm/cmdOK/12\tcmdOK(12)[ok]\t5\n"_s, u"FORM1.FRM|/FORM1.FRM|CMDOK(12)|OK|ｺﾏﾝﾄﾞﾎﾞﾀﾝ|/P/\n"_s},
        {"negative index", u"Begin VB.Label lbl"_s, u"Index = -7\nEnd\n"_s,
         u"  /p/Form1.frm/lbl/-07\tlbl(-07)[]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL(-07)||ﾗﾍﾞﾙ|/P/\n"_s},
        {"index 1.5", u"Begin VB.Label lbl"_s, u"Index           =   1.5\nEnd\n"_s,
         u"  /p/Form1.frm/lbl/02\tlbl(02)[]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL(02)||ﾗﾍﾞﾙ|/P/\n"_s},
        {"index that is no number", u"Begin VB.Label lbl"_s, u"Index = abc\nEnd\n"_s,
         u"  /p/Form1.frm/lbl/00\tlbl(00)[]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL(00)||ﾗﾍﾞﾙ|/P/\n"_s},
        {"index beyond 16 bits is passed over", u"Begin VB.Label lbl"_s, u"Index = 40000\nCaption = \"x\"\nEnd\n"_s,
         u"  /p/Form1.frm/lbl\tlbl[x]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL|X|ﾗﾍﾞﾙ|/P/\n"_s},
        {"caption kept in the companion data file", u"Begin VB.Label lbl"_s, u"Caption = $\"Form1.frx\":0000\nEnd\n"_s,
         u"  /p/Form1.frm/lbl\tlbl[Form1.frx]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL|FORM1.FRX|ﾗﾍﾞﾙ|/P/\n"_s},
        {"caption without closing quote", u"Begin VB.Label lbl"_s, u"Caption = \"Open\nEnd\n"_s,
         u"  /p/Form1.frm/lbl\tlbl[]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL||ﾗﾍﾞﾙ|/P/\n"_s},
        {"caption trimmed, Japanese, upper-cased in the grid only", u"Begin VB.Label lblName"_s,
         u"Caption = \"\u3000 得意先 name \"\nEnd\n"_s, u"  /p/Form1.frm/lblName\tlblName[得意先 name]\t14\n"_s,
         u"FORM1.FRM|/FORM1.FRM|LBLNAME|得意先 NAME|ﾗﾍﾞﾙ|/P/\n"_s},
        {"only a Caption line with a blank after the word counts", u"Begin VB.Label lbl"_s,
         u"Caption=\"no\"\nCaptionX = \"no\"\nToolTipText = \"no\"\nEnd\n"_s, u"  /p/Form1.frm/lbl\tlbl[]\t14\n"_s,
         u"FORM1.FRM|/FORM1.FRM|LBL||ﾗﾍﾞﾙ|/P/\n"_s},
        {"property groups do not end the block", u"Begin VB.Label lbl"_s,
         u"BeginProperty Font\nname = \"ＭＳ ゴシック\"\nEndProperty\nCaption = \"a\"\n  end  \nCaption = \"after\"\n"_s,
         u"  /p/Form1.frm/lbl\tlbl[a]\t14\n"_s, u"FORM1.FRM|/FORM1.FRM|LBL|A|ﾗﾍﾞﾙ|/P/\n"_s},
        {"nested controls carry their parent's path", u"Begin VB.Frame Frame1"_s,
         u"Caption = \"f\"\nBegin VB.PictureBox pic\nBegin VB.CheckBox chk\nCaption = \"c\"\nEnd\nEnd\n"
         "Begin VB.Label lbl\nEnd\nEnd\n"_s,
         u"  /p/Form1.frm/Frame1\tFrame1[f]\t8\n"
         "    /p/Form1.frm/Frame1/pic\tpic[]\t17\n"
         "      /p/Form1.frm/Frame1/pic/chk\tchk[c]\t12\n"
         "    /p/Form1.frm/Frame1/lbl\tlbl[]\t14\n"_s,
         u"FORM1.FRM|/FORM1.FRM|FRAME1|F|ﾌﾚｰﾑ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRAME1|PIC||ﾋﾟｸﾁｬｰ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRAME1/PIC|CHK|C|ﾁｪｯｸﾎﾞｯｸｽ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRAME1|LBL||ﾗﾍﾞﾙ|/P/\n"_s},
        {"controls inside an array element hang below the element's new key", u"Begin VB.Frame fra"_s,
         u"Index = 1\nBegin VB.OptionButton opt\nEnd\nEnd\n"_s,
         u"  /p/Form1.frm/fra/01\tfra(01)[]\t8\n"
         "    /p/Form1.frm/fra/01/opt\topt[]\t11\n"_s,
         u"FORM1.FRM|/FORM1.FRM|FRA(01)||ﾌﾚｰﾑ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRA(01)|OPT||ｵﾌﾟｼｮﾝ|/P/\n"_s},
        {"a Begin line without a blank has no type and no name", u"Begin VB.CommandButton"_s,
         u"Caption = \"x\"\nEnd\n"_s, u"  /p/Form1.frm/\t[x]\t4\n"_s, u"FORM1.FRM|/FORM1.FRM||X|不明|/P/\n"_s},
        {"a truncated file ends every open block", u"Begin VB.Frame fra"_s,
         u"Begin VB.Menu mnu\nBegin VB.Menu mnuSub\nCaption = \"最後\"\n"_s,
         u"  /p/Form1.frm/fra\tfra[]\t8\n"
         "    /p/Form1.frm/fra/mnu\tmnu[]\t18\n"
         "      /p/Form1.frm/fra/mnu/mnuSub\tmnuSub[最後]\t18\n"_s,
         u"FORM1.FRM|/FORM1.FRM|FRA||ﾌﾚｰﾑ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRA|MNU||ﾒﾆｭｰ|/P/\n"
         "FORM1.FRM|/FORM1.FRM/FRA/MNU|MNUSUB|最後|ﾒﾆｭｰ|/P/\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads with its own model.
        const BlockResult r = readBlock(c.beginLine, c.rest);
        EXPECT_EQ(r.tree, c.tree);
        EXPECT_EQ(r.grid, c.grid);
    }
}

// After the block's own End the cursor stands at the line that follows it, with its CR removed; a
// block without End reads to the end of the text.
TEST(FormReader, TheBlockEndsAtItsOwnEndLine)
{
    // The first End closes only the inner Label and the second closes the frame, so the cursor
    // stops at the next Label's Begin line.
    const BlockResult r =
        readBlock(u"Begin VB.Frame fra"_s, u"Begin VB.Label a\nEnd\nEnd\nBegin VB.Label next\r\nEnd\r\n"_s);
    EXPECT_EQ(r.nextLine, u"Begin VB.Label next"_s);
    EXPECT_EQ(readBlock(u"Begin VB.Label a"_s, u"Caption = \"x\"\n"_s).nextLine, u"<end>"_s);
}

// Two blocks named lbl without Index share the key /p/Form1.frm/lbl, so the tree has one node
// whose caption ends as B, while each block adds its own grid row carrying its own caption, A and
// then B.
TEST(FormReader, DuplicateNamesWithoutIndexAddOneNodeButEveryRow)
{
    engine::ProjectModel model;
    model.tree.addTopLevel(u"/p/Form1.frm"_s, u"FORM1[]"_s, 3);
    engine::FormReader reader(model);
    // The second block's Caption acts on the node the first block added.
    platform::LineCursor file(u"Caption = \"A\"\nEnd\nCaption = \"B\"\nEnd\n"_s);
    // Each call reads one block from the shared cursor, up to and including its End.
    for (int i = 0; i < 2; ++i)
        reader.colect_ctl(file, u"Form1.frm"_s, u"/p/"_s, u"/p/Form1.frm"_s, u"/Form1.frm"_s, u"Begin VB.Label lbl"_s);
    EXPECT_EQ(dumpTree(model.tree), u"/p/Form1.frm\tFORM1[]\t3\n"
                                    "  /p/Form1.frm/lbl\tlbl[B]\t14\n"_s);
    EXPECT_EQ(dumpGrid(model.grid), u"FORM1.FRM|/FORM1.FRM|LBL|A|ﾗﾍﾞﾙ|/P/\n"
                                    "FORM1.FRM|/FORM1.FRM|LBL|B|ﾗﾍﾞﾙ|/P/\n"_s);
}

// Three blocks named cmd with Index 0, 1 and 2 are re-keyed to F/cmd/00, F/cmd/01 and F/cmd/02, so
// each keeps its own caption, and each adds a grid row.
TEST(FormReader, ElementsOfAControlArrayBecomeDistinctNodes)
{
    engine::ProjectModel model;
    model.tree.addTopLevel(u"F"_s, u"F[]"_s, 3);
    engine::FormReader reader(model);
    platform::LineCursor file(u"Caption = \"登録\"\nIndex = 0\nEnd\n"
                              "Caption = \"取消\"\nIndex = 1\nEnd\n"
                              "Caption = \"終了\"\nIndex = 2\nEnd\n"_s);
    for (int i = 0; i < 3; ++i)
        reader.colect_ctl(file, u"F.frm"_s, u"/p/"_s, u"F"_s, u"/F.frm"_s, u"Begin VB.CommandButton cmd"_s);
    EXPECT_EQ(dumpTree(model.tree), u"F\tF[]\t3\n"
                                    "  F/cmd/00\tcmd(00)[登録]\t5\n"
                                    "  F/cmd/01\tcmd(01)[取消]\t5\n"
                                    "  F/cmd/02\tcmd(02)[終了]\t5\n"_s);
    EXPECT_EQ(model.grid.rowCount(), 3);
}

// A chain of 100000 Begin lines with no End: the reader adds nodes only down to kMaxDepth levels,
// yet still reads the text to its end.
TEST(FormReader, AHostileNestingDepthDoesNotExhaustTheStack)
{
    const int depth = 100000;
    QString text;
    for (int i = 0; i < depth; ++i)
        text += u"Begin VB.Frame f\n"_s;
    engine::ProjectModel model;
    model.tree.addTopLevel(u"F"_s, u"F[]"_s, 3);
    engine::FormReader reader(model);
    platform::LineCursor file(text);
    reader.colect_ctl(file, u"F.frm"_s, u"/p/"_s, u"F"_s, u"/F.frm"_s, u"Begin VB.Frame f"_s);
    // The lines below the depth limit are still read, so the cursor reaches the end.
    EXPECT_TRUE(file.atEnd());
    // kMaxDepth control nodes plus the form node F.
    EXPECT_EQ(model.tree.size(), engine::FormReader::kMaxDepth + 1);
    // One grid row for each control node that was added; the form node has none.
    EXPECT_EQ(model.grid.rowCount(), engine::FormReader::kMaxDepth);
}

// Names taken twice, an Index whose key is taken already, a name that is itself another's key,
// captions before and after the Index line and a block cut off by the end of the file: each
// node's text is the name and caption of the last block that had that node.
TEST(FormReader, KeysTakenTwiceGiveTheTextsOfTheLastBlock)
{
    TempProject project;
    const QString vbp = project.writeCp932(u"P.vbp"_s, u"Form=A.frm\n"_s);
    // The form's last block and the frame inside it have no End, so the end of the file closes
    // both.
    project.writeCp932(u"A.frm"_s, u"Begin VB.Form A\n"
                                   " Begin VB.Label a\n  Caption = \"one\"\n  Index = 1\n  Caption = \"two\"\n End\n"
                                   " Begin VB.Label a\n  Caption = \"three\"\n  Index = 1\n  Caption = \"four\"\n"
                                   "  Begin VB.Label b\n   Caption = \"in\"\n  End\n  Index = 2\n End\n"
                                   " Begin VB.Label a/01\n Caption = \"y\"\n End\n"
                                   " Begin VB.Label a\n Index = 1\n Caption = \"z\"\n"
                                   " Begin VB.Frame q\n Caption = \"open\"\n"_s);
    // In the expected tree, the second a puts three on a new node a; its Index 1 meets the key
    // a/01 the first block took, so four, the child b and Index 2 land on that node, now a/01/02.
    // The name a/01 then takes the freed key a/01, and the last a, with Index 1, gives that node
    // the text a(01)[z] and hangs q below it.
    EXPECT_EQ(dumpTree(load(project, vbp).model.tree, project.dir()), u"root\t[Unknown]\t1\n"
                                                                      "  @/A.frm\tA[]\t3\n"
                                                                      "    @/A.frm/a/01/02\ta(01)(02)[four]\t14\n"
                                                                      "      @/A.frm/a/01/b\tb[in]\t14\n"
                                                                      "    @/A.frm/a\ta[three]\t14\n"
                                                                      "    @/A.frm/a/01\ta(01)[z]\t14\n"
                                                                      "      @/A.frm/a/01/q\tq[open]\t8\n"_s);
}
