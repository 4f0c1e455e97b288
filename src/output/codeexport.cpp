#include "codeexport.h"

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

void cell(QByteArray& out, const QString& text)
{
    out += text.toUtf8();
}

void cell(QByteArray& out, int number)
{
    out += QByteArray::number(number);
}

template <typename First, typename... Rest> void row(QByteArray& out, const First& first, const Rest&... rest)
{
    cell(out, first);
    ((out += '\t', cell(out, rest)), ...);
    out += '\n';
}

} // namespace

QByteArray xrefFile(const code::ProjectCode& project)
{
    QByteArray out = "file\tprocedure\tline\tcolumn\ttarget_file\ttarget\ttarget_kind\thow\n";
    for (const code::Reference& r : project.references) {
        const code::CodeFile& file = project.files[size_t(r.file)];
        const code::Target& t = project.targets[size_t(r.target)];
        const QString procedure = r.procedure < 0 ? QString() : file.code.procedures[size_t(r.procedure)].name;
        row(out, file.path, procedure, r.line, r.column, project.files[size_t(t.file)].path, t.name,
            code::symbolKindText(t.kind), code::howText(r.how));
    }
    return out;
}

QByteArray checkFile(const code::ProjectCode& project, CheckFormat format)
{
    QByteArray out;
    if (format == CheckFormat::Tsv)
        out = "file\tline\tcolumn\tseverity\trule\tsymbol\tmessage\n";
    for (const code::Finding& f : project.findings) {
        const QString& path = project.files[size_t(f.file)].path;
        if (format == CheckFormat::Tsv) {
            row(out, path, f.line, f.column, code::severityText(f.severity), f.rule, f.symbol, f.message);
        } else {
            out += (path + u':' + QString::number(f.line) + u':' + QString::number(f.column) + u": "_s +
                    code::severityText(f.severity) + u": "_s + f.message + u" ["_s + f.rule + u"]\n"_s)
                       .toUtf8();
        }
    }
    return out;
}

std::optional<code::Severity> mostSevere(const code::ProjectCode& project)
{
    std::optional<code::Severity> most;
    for (const code::Finding& f : project.findings)
        if (!most || f.severity < *most)
            most = f.severity;
    return most;
}

} // namespace kivra::output
