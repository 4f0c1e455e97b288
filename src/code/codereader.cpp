#include "codereader.h"

#include "engine/formscan.h"
#include "engine/projectmodel.h"
#include "platform/fileerror.h"
#include "platform/parallel.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace kivra::code {

namespace {

// The names of a form's controls, from the one reader of control blocks; an array's elements
// share their name.
struct ControlNames
{
    QStringList names;
    QSet<QString> seen;

    void beginControl(const engine::ControlKind&, QStringView name)
    {
        const QString upper = platform::upperText(name);
        if (!name.isEmpty() && !seen.contains(upper)) {
            seen.insert(upper);
            names.append(name.toString());
        }
    }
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

bool readProjectCode(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code)
{
    if (!engine::listProjectFiles(vbpPath, report))
        return false;
    code.files.clear();
    for (const engine::ReportFile& f : report.files)
        code.files.push_back(codeFileOf(f));
    std::vector<QString> errors(report.files.size());
    // Each file is read once, on a worker: its controls, then its code.
    platform::forEachIndexInParallel(int(report.files.size()), platform::workerThreads(), [&](int i) {
        CodeFile& c = code.files[size_t(i)];
        const auto source = platform::TextFile::read(report.files[size_t(i)].path, &errors[size_t(i)]);
        if (!source)
            return;
        const QString& text = source->text();
        if (c.kind == FileKind::FormLike) {
            ControlNames controls;
            engine::scanForm(text, controls);
            c.context.controls = std::move(controls.names);
        }
        c.code = readFileCode(text, c.context);
        // The object's own name comes first: it is the one other code writes.
        if (!c.code.objectName.isEmpty())
            c.names.prepend(c.code.objectName);
    });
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
    analyzeProject(code, {report.values.proj_type, report.values.proj_startup, report.values.proj_name});
    return true;
}

} // namespace kivra::code
