// The project information analysis over any bytes as the one module of a fixed project, then
// the project information file. Type blocks without End Type, declarations without "As" or "="
// and procedure lines of every kind come from here.

#include "fuzzcommon.h"

#include "engine/projectinfo.h"
#include "engine/projectreader.h"
#include "output/projectinfoexport.h"
#include "platform/textfile.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

struct Project
{
    fuzz::TempDir dir;
    QString vbp = dir.write(u"Project.vbp"_s, "Module=Module1; Module1.bas\r\nName=\"Fuzz\"\r\n"_ba);
};

qsizetype lineCount(QStringView text)
{
    platform::LineCursor lines(text);
    QStringView line;
    qsizetype n = 0;
    while (lines.next(line))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Project project;
    const QString module = project.dir.write(u"Module1.bas"_s, data, size);

    // As the information command loads a project: the files only, not the controls.
    engine::ProjectState state;
    state.read_dir = project.dir.dir();
    engine::ProjectModel model;
    engine::ProjectReader reader(state);
    reader.setReadFormContents(false);
    FUZZ_CHECK(reader.load(project.vbp, model));

    engine::ProjectInfo info;
    QStringList warnings;
    FUZZ_CHECK(engine::ProjectInfoAnalyzer::analyze(model.tree, state.project, info, nullptr, &warnings));
    FUZZ_CHECK(warnings.isEmpty());
    FUZZ_CHECK(info.fileBox.size() == 1);
    // Every line is a step, the lines inside a Type block included.
    const auto text = platform::TextFile::read(module);
    FUZZ_CHECK(text.has_value());
    FUZZ_CHECK(info.stepTotal == lineCount(text->text()));

    output::TabTextSink out(output::kProjectInfoLeading);
    output::writeProjectInfo(out, info);
    // One line per row and per header, and a heading and an empty line before each of the first
    // five lists: no cell may hold a line end.
    qsizetype expected = 2 + info.lists[engine::kInfoOther].rowCount() + info.lists[engine::kInfoFiles].rowCount();
    for (int list = engine::kInfoFiles; list <= engine::kInfoTypes; ++list)
        expected += 3 + info.lists[size_t(list)].rowCount();
    FUZZ_CHECK(out.bytes().count('\n') == expected);
    return 0;
}
