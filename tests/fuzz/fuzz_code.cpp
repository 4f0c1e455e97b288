// The code reader over any bytes: the lexer, one file's declarations and uses, and the project's
// resolution of a module, a class and a form that all hold the input. Nothing may crash or hang,
// every token lies inside its line, and every reference, edge and finding points at a
// declaration that exists.

#include "fuzzcommon.h"

#include "code/lexer.h"
#include "code/projectcode.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

void checkTokens(QStringView text)
{
    std::vector<QStringView> lines;
    platform::LineCursor cursor(text);
    QStringView line;
    while (cursor.next(line))
        lines.push_back(line);
    for (const code::Token& t : code::lex(text)) {
        FUZZ_CHECK(t.line >= 1 && size_t(t.line) <= lines.size());
        const QStringView of = lines[size_t(t.line - 1)];
        FUZZ_CHECK(t.column >= 1 && t.column <= of.size() + 1);
        // The token's text is a piece of the code, on its line or (a name in brackets) in it.
        FUZZ_CHECK(t.text.data() >= text.data() && t.text.data() + t.text.size() <= text.data() + text.size());
        if (t.kind != code::TokenKind::End)
            FUZZ_CHECK(t.text.data() >= of.data() && t.text.data() + t.text.size() <= of.data() + of.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = platform::CodePage::decodeFile(reinterpret_cast<const char*>(data), qsizetype(size));
    checkTokens(text);

    code::ProjectCode project;
    const code::FileKind kinds[] = {code::FileKind::Module, code::FileKind::Class, code::FileKind::FormLike};
    for (const code::FileKind kind : kinds) {
        code::CodeFile f;
        f.kind = kind;
        f.path = u"F"_s + QString::number(int(kind));
        f.names = {f.path};
        f.context = {kind, {u"cmd"_s, u"txt_Name"_s}, false};
        f.code = code::readFileCode(text, f.context);
        FUZZ_CHECK(f.code.bindings.size() == f.code.procedures.size());
        for (const code::Procedure& p : f.code.procedures)
            FUZZ_CHECK(p.line >= 1 && p.lastLine >= p.line - 1);
        for (const code::Use& u : f.code.uses)
            FUZZ_CHECK(u.procedure < int(f.code.procedures.size()) && !u.name.isEmpty());
        project.files.push_back(std::move(f));
    }
    for (const char* type : {"Exe", "OleDll"}) {
        code::analyzeProject(project, {QString::fromLatin1(type), QString(), QString()});
        const size_t targets = project.targets.size();
        FUZZ_CHECK(project.live.size() == targets && project.exposed.size() == targets &&
                   project.uses.size() == targets);
        for (const code::Target& t : project.targets) {
            FUZZ_CHECK(t.file >= 0 && size_t(t.file) < project.files.size());
            const code::FileCode& c = project.files[size_t(t.file)].code;
            FUZZ_CHECK(code::isProcedureKind(t.kind)         ? size_t(t.procedure) < c.procedures.size()
                       : t.kind == code::SymbolKind::Control ? true
                                                             : size_t(t.symbol) < c.symbols.size());
        }
        for (const code::Reference& r : project.references) {
            FUZZ_CHECK(r.target >= 0 && size_t(r.target) < targets);
            FUZZ_CHECK(r.file >= 0 && size_t(r.file) < project.files.size());
            FUZZ_CHECK(r.procedure < int(project.files[size_t(r.file)].code.procedures.size()));
        }
        for (const code::Finding& f : project.findings)
            FUZZ_CHECK(f.file >= 0 && size_t(f.file) < project.files.size() && !f.rule.isEmpty());
    }
    return 0;
}
