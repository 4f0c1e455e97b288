#include "codereader.h"

#include "engine/projectmodel.h"
#include "platform/textrules.h"

#include <QSet>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace kivra::code {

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
    QSet<QString> seen; // an array's elements share their name
    for (const engine::ReportControl& control : f.controls)
        if (!seen.contains(platform::upperText(control.name))) {
            seen.insert(platform::upperText(control.name));
            c.context.controls.append(control.name);
        }
    // A module's or class's caption is the name the project file gives it; a form's is its caption.
    if (!f.isFormLike() && !f.caption.isEmpty())
        c.names.append(f.caption);
    c.names.append(f.baseName);
    return c;
}

bool readProjectCode(const QString& vbpPath, engine::ProjectReport& report, ProjectCode& code,
                     engine::ProjectModel* model)
{
    std::mutex mutex;
    std::vector<std::pair<size_t, FileCode>> read;
    const bool ok = engine::buildProjectReport(vbpPath, report, nullptr, model, [&](size_t i, QStringView text) {
        FileContext context = codeFileOf(report.files[i]).context;
        FileCode fileCode = readFileCode(text, context);
        std::lock_guard lock(mutex);
        read.emplace_back(i, std::move(fileCode));
    });
    if (!ok)
        return false;
    code.files.clear();
    for (const engine::ReportFile& f : report.files)
        code.files.push_back(codeFileOf(f));
    for (auto& [i, fileCode] : read) {
        CodeFile& c = code.files[i];
        c.code = std::move(fileCode);
        // The object's own name comes first: it is the one other code writes.
        if (!c.code.objectName.isEmpty())
            c.names.prepend(c.code.objectName);
    }
    analyzeProject(code, {report.values.proj_type, report.values.proj_startup});
    return true;
}

} // namespace kivra::code
