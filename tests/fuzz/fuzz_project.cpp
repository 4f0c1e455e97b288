// The project-file reader over any bytes as the .vbp. The project directory also holds a form,
// a form in a subdirectory and a module, so that Form= and Module= lines can name real files
// (written in another letter case or with "\" as on Windows) as well as missing files,
// directories and paths out of the project; the named forms are read for their controls.

#include "fuzzcommon.h"

#include "engine/projectreader.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

struct Project
{
    fuzz::TempDir dir;
    QString vbp = dir.path(u"Project.vbp"_s);

    Project()
    {
        dir.write(u"Form1.frm"_s, "VERSION 4.00\r\nBegin VB.Form Form1\r\n   Caption = \"Main\"\r\n"
                                  "   Begin VB.CommandButton cmdOk\r\n      Caption = \"OK\"\r\n   End\r\nEnd\r\n"_ba);
        FUZZ_CHECK(QDir(dir.dir()).mkdir(u"Forms"_s));
        dir.write(u"Forms/Form2.frm"_s,
                  "Begin VB.Form Form2\r\n   Begin VB.Timer tmr\r\n      Index = 3\r\n   End\r\nEnd\r\n"_ba);
        dir.write(u"Module1.bas"_s, "Attribute VB_Name = \"Module1\"\r\nPublic Sub Main()\r\nEnd Sub\r\n"_ba);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Project project;
    project.dir.write(u"Project.vbp"_s, data, size);

    engine::ProjectState state;
    state.read_dir = project.dir.dir();
    engine::ProjectModel model;
    engine::ProjectReader reader(state);
    // The project file is there and readable, whatever it holds.
    FUZZ_CHECK(reader.load(project.vbp, model));
    const int root = model.tree.find(engine::ProjectModel::kRootKey);
    FUZZ_CHECK(root != platform::KeyedTree::kNone);
    // Forms and modules beyond the first hundred of each are dropped, and so are "Object=" lines
    // beyond the table's end (its index is used unchecked by the windows).
    FUZZ_CHECK(model.tree.node(root).children.size() <= size_t(2 * engine::ProjectReader::kMaxFiles));
    FUZZ_CHECK(model.fileBox.size() <= 2 * engine::ProjectReader::kMaxFiles);
    FUZZ_CHECK(state.project.cstm_last >= -1 && state.project.cstm_last < engine::ProjectValues::kMaxCustomControls);

    // The reading of all items hides nothing, and shows exactly what the default one said it hid:
    // every file gets its entry in the file box, every "Object=" line its table entry.
    engine::ProjectState allState;
    allState.read_dir = state.read_dir;
    engine::ProjectModel all;
    engine::ProjectReader allReader(allState);
    allReader.setAllItems(true);
    FUZZ_CHECK(allReader.load(project.vbp, all));
    FUZZ_CHECK(!allReader.hidden().any());
    FUZZ_CHECK(all.fileBox.size() == model.fileBox.size() + reader.hidden().files);
    FUZZ_CHECK(allState.project.cstm_last + 1 == state.project.cstm_last + 1 + reader.hidden().customControls);
    FUZZ_CHECK(allState.project.cstm_ctl[0].size() == allState.project.cstm_last + 1);
    FUZZ_CHECK(allState.project.cstm_ctl[1].size() == allState.project.cstm_last + 1);
    return 0;
}
