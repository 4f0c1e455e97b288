/*
 * Checks that the control list written from ControlRows, filled while the project is read as
 * bytes, equals byte for byte the list written from the model's grid, and that both reads give the
 * same warnings. bothLists reads one project three times, each time with a fresh state, model and
 * reader. The first pass writes from the grid. The second hands the reader a ControlRows through
 * setControlRows and writes from it. The third uses setControlsInGrid(false) and must still give
 * the same tree, with only the grid rows whose parent column is "/".
 */
#include "engine/controlrows.h"
#include "engine/projectreader.h"

#include "output/controllist.h"

#include "support/dumps.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::test::TempProject;

namespace {

// The control list of a project as the windows write it (from the grid of the whole model) and
// as kivradoc writes it (from the rows made as bytes).
struct Lists
{
    // Bytes written by writeControlList from model.grid in the first pass.
    QByteArray fromGrid;
    // Bytes written from ControlRows in the second pass; the test expects them to equal fromGrid.
    QByteArray fromRows;
    // Reader warnings of each pass, compared so that collecting rows as bytes adds or loses no
    // warning.
    QStringList warningsOfGrid;
    QStringList warningsOfRows;
    QString tree;            // of the whole model
    QString treeWithoutRows; // of the model read without the controls' grid rows
    // Grid dump of the third pass, which the test expects to equal fileRows.
    QString fileRowsWithoutControls;
    QString fileRows; // the whole grid's rows of files (parent "/")
};

// Copies, in grid order, only the rows whose kColParent cell is exactly "/" into a sheet with the
// grid's column count, so its dump matches the layout of the third pass's grid dump.
QString fileRowsOf(const platform::Sheet& grid)
{
    platform::Sheet files(grid.columnCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cell(r, engine::kColParent) == u"/"_s)
            files.appendRow(grid.rowCells(r));
    return test::dumpGrid(files);
}

// Uses a new ProjectState, model and reader for each read so that nothing read earlier carries
// over; tree and fileRows come from the grid pass only.
Lists bothLists(const TempProject& project, const QString& vbp)
{
    Lists lists;
    // false writes the list from the grid, true from the rows the reader filled.
    for (const bool asBytes : {false, true}) {
        engine::ProjectState state;
        state.read_dir = project.path(QString());
        engine::ProjectModel model;
        engine::ControlRows rows;
        engine::ProjectReader reader(state);
        if (asBytes)
            reader.setControlRows(&rows);
        reader.load(vbp, model);
        // Both passes write through a sink of the same kind with the same leading, so any byte
        // difference comes from the rows themselves.
        output::TabTextSink sink(output::kControlListLeading);
        if (asBytes)
            output::writeControlList(sink, u"T"_s, rows);
        else
            output::writeControlList(sink, u"T"_s, model.grid);
        (asBytes ? lists.fromRows : lists.fromGrid) = sink.bytes();
        (asBytes ? lists.warningsOfRows : lists.warningsOfGrid) = reader.warnings();
        if (!asBytes) {
            lists.tree = test::dumpTree(model.tree);
            lists.fileRows = fileRowsOf(model.grid);
        }
    }
    // Third read, with controls kept out of the grid, for its tree and grid alone.
    engine::ProjectState state;
    state.read_dir = project.path(QString());
    engine::ProjectModel model;
    engine::ProjectReader reader(state);
    reader.setControlsInGrid(false);
    reader.load(vbp, model);
    lists.treeWithoutRows = test::dumpTree(model.tree);
    lists.fileRowsWithoutControls = test::dumpGrid(model.grid);
    return lists;
}

} // namespace

// The rows made as bytes are the grid's rows, byte for byte and in the grid's order, whatever
// the forms hold; each case is one project.
TEST(ControlRows, TheListFromBytesIsTheListFromTheGrid)
{
    // One project: a label for the trace, the project file's text, and the files written beside it
    // unchanged as bytes.
    struct Case
    {
        const char* what;
        QString vbp;
        std::vector<std::pair<QString, QByteArray>> files;
    };
    // One form reused by several cases: mixed letter case in keywords, repeated control names,
    // array indexes out of order, nested blocks, bytes outside ASCII in captions and names, and
    // extra bytes around the last Begin and End lines.
    const QByteArray form =
        "VERSION 4.00\r\nBegin VB.Form frmMain\r\n   Caption = \"  Main window \"\r\n"
        "   Begin VB.Frame fraA\r\n      Caption = \"\x82\xa0\x82\xa2 \x83\x41\"\r\n"
        "      Begin VB.CommandButton cmd\r\n         Index = 1\r\n         Caption = \"ok\"\r\n"
        "      End\r\n      Begin VB.CommandButton cmd\r\n         Index = 0\r\n"
        "         Begin VB.Label lbl\r\n            Caption = \"in\"\r\n         End\r\n      End\r\n"
        "   End\r\n   Begin VB.Label lbl\r\n   End\r\n   Begin VB.Label lbl\r\n"
        "      Caption = \"\x82\x81\x82\x82 \x83\xbf \x84\x70\"\r\n   End\r\n"
        "   begin vb.textbox Txt\r\n      caption = \"bad \x82 \xff \x80 end\"\r\n   end\r\n"
        "   Begin MSComctlLib.TreeView \x8a\xbf\x8e\x9a\r\n   End\r\n"
        "\x81\x40"
        "Begin VB.Timer tmr\x81\x40\r\n   End\x81\x40\r\nEnd\r\n"_ba;
    // Missing.frm is never written, so that form cannot be read; the other cases share names,
    // repeat a form or end a form inside an open block.
    const std::vector<Case> cases = {
        {"forms, a module, an unreadable form",
         u"Form=A.frm\r\nForm=b.frm\r\nModule=M; M.bas\r\nForm=Missing.frm\r\n"_s,
         {{u"A.frm"_s, form}, {u"b.frm"_s, form}, {u"M.bas"_s, "Attribute VB_Name = \"M\"\r\n"_ba}}},
        {"the same file name in two folders: their rows are merged",
         u"Form=One/Same.frm\r\nForm=Two/Same.frm\r\nModule=Same; Same.bas\r\n"_s,
         {{u"One/Same.frm"_s, form},
          {u"Two/Same.frm"_s, "Begin VB.Form f\r\nBegin VB.Label aaa\r\nEnd\r\nEnd\r\n"_ba},
          {u"Same.bas"_s, ""_ba}}},
        {"a form named twice: read into the model in turn", u"Form=A.frm\r\nForm=A.frm\r\n"_s, {{u"A.frm"_s, form}}},
        {"a form cut off inside a block",
         u"Form=A.frm\r\n"_s,
         {{u"A.frm"_s,
           "Begin VB.Form f\r\nCaption = \"c\"\r\nBegin VB.Frame x\r\nBegin VB.Label y\r\nIndex = 40000\r\n"_ba}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProject project;
        // The project file goes through writeCp932, while the listed files are written as raw
        // bytes.
        const QString vbp = project.writeCp932(u"P.vbp"_s, c.vbp);
        for (const auto& [name, bytes] : c.files)
            project.writeBytes(name, bytes);
        const Lists lists = bothLists(project, vbp);
        // More than two lines rules out both lists being equal only because both are nearly empty.
        EXPECT_GT(lists.fromGrid.count('\n'), 2);
        EXPECT_EQ(lists.fromRows, lists.fromGrid);
        EXPECT_EQ(lists.warningsOfRows, lists.warningsOfGrid);
        // Read for the tree alone: the same tree, and the files' rows only.
        EXPECT_EQ(lists.treeWithoutRows, lists.tree);
        EXPECT_EQ(lists.fileRowsWithoutControls, lists.fileRows);
    }
}
