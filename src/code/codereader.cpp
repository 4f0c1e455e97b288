#include "codereader.h"

#include "engine/formscan.h"
#include "engine/projectmodel.h"
#include "platform/fileerror.h"
#include "platform/parallel.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kivra::code {

namespace {

// The names of a form's controls, each once: an array's elements share their name.
struct ControlNames
{
    QStringList names;
    std::unordered_map<NameKey, qsizetype, NameKeyHash> seen; // the first name of each key

    // Each name once (an array's elements share it). Two names of one key are both kept: a
    // control left out would make its event procedures look orphaned.
    void add(QStringView name)
    {
        if (name.isEmpty())
            return;
        const auto [at, added] = seen.try_emplace(nameKey(name), names.size());
        if (added || !sameName(names[at->second], name))
            names.append(name.toString());
    }

    // As the one reader of control blocks hands them.
    void beginControl(const engine::ControlKind&, QStringView name) { add(name); }
    void caption(QStringView) {}
    void index(std::int16_t) {}
    void endControl() {}
    void formCaption(QStringView) {}
};

} // namespace

CodeFile codeFileOf(const engine::ReportFile& f)
{
    using M = engine::ProjectModel;
    CodeFile c;
    c.path = f.shownPath();
    c.kind = f.image == engine::kImageModule  ? FileKind::Module
             : f.image == engine::kImageClass ? FileKind::Class
                                              : FileKind::FormLike;
    c.userControl = f.kindText == M::kKindUserControl || f.kindText == M::kKindUserDocument;
    c.context.kind = c.kind;
    c.context.designer = f.kindText == M::kKindDesigner;
    // A module's or class's caption is the name the project file gives it; a form's is its caption.
    if (!f.isFormLike() && !f.caption.isEmpty())
        c.names.append(f.caption);
    c.names.append(f.baseName);
    return c;
}

namespace {

// Reads the code of a file whose controls are known; the object's own name comes first among
// the names other code calls it by, as the one other code writes.
void readCode(CodeFile& c, QStringView text)
{
    c.code = readFileCode(text, c.context);
    if (!c.code.objectName.isEmpty())
        c.names.prepend(c.code.objectName);
}

void reportReadErrors(const std::vector<QString>& errors, engine::ProjectReport& report)
{
    for (size_t i = 0; i < errors.size(); ++i) {
        if (errors[i].isEmpty())
            continue;
        QString warning = platform::fileErrorMessage(report.files[i].path, errors[i]);
        // Named relative to the project, as the report names them.
        if (warning.startsWith(report.projectDir))
            warning.remove(0, report.projectDir.size());
        if (!report.warnings.contains(warning))
            report.warnings.append(warning);
    }
}

ProjectKind projectKind(const engine::ProjectReport& report)
{
    return {report.values.proj_type, report.values.proj_startup, report.values.proj_name};
}

// The code's procedures and the outline's are found by two readings of the same headers: each
// outline procedure is the code procedure of the same name that starts within its lines.
void linkOutline(CodeFile& c, const engine::SourceOutline& outline)
{
    const std::vector<Procedure>& procedures = c.code.procedures;
    c.outline.assign(procedures.size(), -1);
    c.ofOutline.assign(outline.procedures.size(), -1);
    size_t k = 0;
    for (size_t o = 0; o < outline.procedures.size(); ++o) {
        const engine::ProcedureOutline& p = outline.procedures[o];
        while (k < procedures.size() && procedures[k].line < p.firstLine)
            ++k;
        for (size_t j = k; j < procedures.size() && procedures[j].line <= p.lastLine; ++j) {
            if (c.outline[j] < 0 && procedures[j].name.compare(p.name, Qt::CaseInsensitive) == 0) {
                c.outline[j] = int(o);
                c.ofOutline[o] = int(j);
                break;
            }
        }
    }
}

} // namespace

bool buildCodeReport(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code,
                     engine::ProgressSink* progress, engine::ProjectModel* model, const CheckSettings& settings)
{
    code.files.clear();
    std::once_flag sized;
    // The code of each file is read on the thread that read the file for the report.
    const auto reading = [&](size_t i, QStringView text) {
        std::call_once(sized, [&] { code.files.resize(report.files.size()); });
        const engine::ReportFile& f = report.files[i];
        CodeFile c = codeFileOf(f);
        ControlNames controls;
        for (const engine::ReportControl& control : f.controls)
            controls.add(control.name);
        c.context.controls = std::move(controls.names);
        readCode(c, text);
        linkOutline(c, f.outline);
        code.files[i] = std::move(c);
    };
    if (!engine::buildProjectReport(vbpPath, report, progress, model, reading))
        return false;
    code.files.resize(report.files.size());
    for (size_t i = 0; i < report.files.size(); ++i)
        if (!report.files[i].readable) {
            code.files[i] = codeFileOf(report.files[i]);
            code.files[i].readable = false;
        }
    analyzeProject(code, projectKind(report), settings);
    return true;
}

bool readProjectCode(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code,
                     const CheckSettings& settings, engine::ProgressSink* progress)
{
    if (!engine::listProjectFiles(vbpPath, report))
        return false;
    code.files.clear();
    for (const engine::ReportFile& f : report.files)
        code.files.push_back(codeFileOf(f));
    std::vector<QString> errors(report.files.size());
    // Each file is read once, on a worker: its controls, then its code. The progress window,
    // when there is one, is told from this thread, file by file.
    platform::forEachInOrder<char>(
        report.files.size(), platform::workerThreads(),
        [&](size_t i, char&) {
            CodeFile& c = code.files[i];
            const auto source = platform::TextFile::read(report.files[i].path, &errors[i]);
            if (!source) {
                c.readable = false;
                return;
            }
            const QString& text = source->text();
            if (c.kind == FileKind::FormLike) {
                ControlNames controls;
                engine::scanForm(text, controls);
                c.context.controls = std::move(controls.names);
            }
            readCode(c, text);
        },
        [&](size_t i, char&) {
            if (progress) {
                progress->setCount(int(i) + 1, int(report.files.size()));
                progress->setFile(report.files[i].path);
            }
            return true;
        });
    reportReadErrors(errors, report);
    analyzeProject(code, projectKind(report), settings);
    return true;
}

} // namespace kivra::code
