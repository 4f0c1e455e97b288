// A whole form file through the project load: the input is the only form of a fixed project,
// read past its own Begin line and then block by block through colect_ctl. Truncated and
// nested blocks, Begin lines without a name and Index lines of every kind come from here.

#include "fuzzcommon.h"

#include "engine/controlrows.h"
#include "engine/formbranches.h"
#include "engine/formreader.h"
#include "engine/projectreader.h"
#include "output/controllist.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

struct Project
{
    fuzz::TempDir dir;
    QString vbp = dir.write(u"Project.vbp"_s, "Form=Form1.frm\r\n"_ba);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Project project;
    const QString form = project.dir.write(u"Form1.frm"_s, data, size);

    engine::ProjectState state;
    state.read_dir = project.dir.dir();
    engine::ProjectModel model;
    engine::ProjectReader reader(state);
    FUZZ_CHECK(reader.load(project.vbp, model));
    FUZZ_CHECK(reader.warnings().isEmpty());
    FUZZ_CHECK(model.tree.find(form) != platform::KeyedTree::kNone);

    // Every control has its grid row even when its key is taken, so the tree (root and form
    // node aside) never has more nodes than the grid has rows (the form's own row included).
    FUZZ_CHECK(model.tree.size() - 1 <= model.grid.rowCount());
    // Blocks nested deeper than the bound are passed over: below the root and the form, no
    // control stands deeper than that.
    int deepest = 0;
    model.tree.walk([&](int, int depth) { deepest = std::max(deepest, depth); });
    FUZZ_CHECK(deepest <= engine::FormReader::kMaxDepth + 1);

    // The control list made as bytes, without the model, is the list the grid gives; read as the
    // main window reads it, its cells give back the grid's texts, and the form's controls read
    // for the tree afterwards are the model's.
    engine::ControlRows rows;
    rows.setKeepsTexts(true);
    engine::FormBranches later;
    engine::ProjectModel bare;
    engine::ProjectReader rowReader(state);
    rowReader.setControlRows(&rows);
    rowReader.setFormBranchesLater(&later);
    FUZZ_CHECK(rowReader.load(project.vbp, bare));
    output::TabTextSink fromGrid(output::kControlListLeading);
    output::writeControlList(fromGrid, QString(), model.grid);
    output::TabTextSink fromRows(output::kControlListLeading);
    output::writeControlList(fromRows, QString(), rows);
    FUZZ_CHECK(fromGrid.bytes() == fromRows.bytes());
    FUZZ_CHECK(rows.rowCount() == model.grid.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < engine::kControlColumns; ++c)
            FUZZ_CHECK(rows.text(r, c) == model.grid.cell(r, c));
    const int formNode = bare.tree.find(form);
    FUZZ_CHECK(formNode != platform::KeyedTree::kNone);
    FUZZ_CHECK(later.waits(formNode) == (model.tree.node(model.tree.find(form)).children.size() > 0));
    later.grow(formNode, bare.tree);
    const auto dump = [](const platform::KeyedTree& tree) {
        QStringList lines;
        tree.walk([&](int node, int depth) {
            const auto& n = tree.node(node);
            lines.append(QString::number(depth) + u' ' + QString::number(n.image) + u' ' + n.key + u' ' + n.text);
        });
        return lines;
    };
    FUZZ_CHECK(dump(bare.tree) == dump(model.tree));
    return 0;
}
