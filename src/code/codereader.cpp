#include "codereader.h"

#include "engine/formscan.h"
#include "engine/projectmodel.h"
#include "engine/sourceparts.h"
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

CodeFile codeFileOf(const ReportFile& f)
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

void reportReadErrors(const std::vector<QString>& errors, ProjectReport& report)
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

// The links between a file's event procedures and its controls: the elements of a control
// array share one name, so a procedure handles the events of each of them.
void linkEvents(ReportFile& f, const FileCode& code)
{
    std::vector<std::pair<NameKey, int>> byName; // the controls by name, in their order within a name
    byName.reserve(f.controls.size());
    for (size_t c = 0; c < f.controls.size(); ++c)
        byName.emplace_back(nameKey(f.controls[c].name()), int(c));
    std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    f.procedureControl.assign(code.procedures.size(), -1);
    std::vector<std::pair<int, int>> events; // (control, procedure)
    for (size_t p = 0; p < code.procedures.size(); ++p) {
        const Procedure& proc = code.procedures[p];
        if (proc.event != EventBound::Control)
            continue;
        const NameKey key = nameKey(proc.eventObject());
        auto it = std::lower_bound(byName.begin(), byName.end(), key,
                                   [](const std::pair<NameKey, int>& entry, NameKey k) { return entry.first < k; });
        for (; it != byName.end() && it->first == key; ++it) {
            if (f.procedureControl[p] < 0)
                f.procedureControl[p] = it->second;
            events.emplace_back(it->second, int(p));
        }
    }
    f.setEvents(events);
}

// The events a WithEvents variable's handlers name are known when its type is a class or form of
// the project that raises them (its Event lines; a form's own events too); for any other type
// (a library's), when they are accepted event names, as the file's reading found.
void knowWithEventsEvents(const ProjectReport& report, ProjectCode& code)
{
    // The class-like files by name: their VB_Name first, and a file's base name only where no
    // object is so named.
    std::unordered_map<NameKey, size_t, NameKeyHash> byName;
    for (const bool objectNames : {true, false}) {
        for (size_t i = 0; i < report.files.size(); ++i) {
            const ReportFile& f = report.files[i];
            const QString& name = objectNames ? code.files[i].code.objectName : f.baseName;
            if (f.readable && (f.isFormLike() || f.image == engine::kImageClass) && !name.isEmpty())
                byName.try_emplace(nameKey(name), i);
        }
    }
    for (CodeFile& c : code.files) {
        for (Procedure& p : c.code.procedures) {
            if (p.event != EventBound::WithEvents)
                continue;
            for (const ModuleSymbol& v : c.code.symbols) {
                if (!v.withEvents || !sameName(v.name, p.eventObject()))
                    continue;
                // "Project1.Class1" and "Class1" alike.
                const auto at = byName.find(nameKey(QStringView(v.type).sliced(v.type.lastIndexOf(u'.') + 1)));
                if (at == byName.end())
                    break;
                const bool formLike = report.files[at->second].isFormLike();
                bool raised = formLike && engine::isAcceptedEventName(p.eventName());
                for (const ModuleSymbol& e : code.files[at->second].code.symbols)
                    raised = raised || (e.kind == SymbolKind::Event && sameName(e.name, p.eventName()));
                p.knownEvent = raised;
                break;
            }
        }
    }
}

} // namespace

ProjectKind projectKind(const ProjectReport& report)
{
    return {report.values.proj_type, report.values.proj_startup, report.values.proj_name};
}

void readCodeFile(CodeFile& c, QStringView text)
{
    if (c.kind == FileKind::FormLike) {
        ControlNames controls;
        engine::scanForm(text, controls);
        c.context.controls = std::move(controls.names);
    }
    readCode(c, text);
}

bool buildCodeReport(const QString& vbpPath, ProjectReport& report, ProjectCode& code, engine::ProgressSink* progress,
                     engine::ProjectModel* model, const CheckSettings& settings)
{
    code.files.clear();
    std::once_flag sized;
    // The code of each file is read on the thread that read the file for the report.
    const auto reading = [&](size_t i, QStringView text) {
        std::call_once(sized, [&] { code.files.resize(report.files.size()); });
        const ReportFile& f = report.files[i];
        CodeFile c = codeFileOf(f);
        ControlNames controls;
        for (const ReportControl& control : f.controls)
            controls.add(control.name());
        c.context.controls = std::move(controls.names);
        c.context.forReport = true;
        readCode(c, text);
        linkEvents(report.files[i], c.code);
        code.files[i] = std::move(c);
    };
    if (!buildProjectReport(vbpPath, report, progress, model, reading))
        return false;
    code.files.resize(report.files.size());
    for (size_t i = 0; i < report.files.size(); ++i)
        if (!report.files[i].readable) {
            code.files[i] = codeFileOf(report.files[i]);
            code.files[i].readable = false;
        }
    knowWithEventsEvents(report, code);
    for (size_t i = 0; i < report.files.size(); ++i)
        report.files[i].code = &code.files[i].code;
    analyzeProject(code, projectKind(report), settings);
    return true;
}

bool readProjectCode(const QString& vbpPath, ProjectReport& report, ProjectCode& code, const CheckSettings& settings,
                     engine::ProgressSink* progress)
{
    if (!listProjectFiles(vbpPath, report))
        return false;
    code.files.clear();
    for (const ReportFile& f : report.files)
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
            readCodeFile(c, source->text());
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
