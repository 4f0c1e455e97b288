#include "jsonexport.h"

#include "engine/projectmodel.h"

#include "platform/parallel.h"

#include <QStringEncoder>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

/// A JSON writer that takes the model's texts as they are (UTF-16) and streams the document
/// into one growing buffer. Escaping and number formatting are RapidJSON's; the texts are
/// turned into UTF-8 by Qt's encoder, which never gives invalid UTF-8 (a lone surrogate becomes
/// a replacement character), so the writer need not check them again.
///
/// Keys are written in the order of their bytes, object by object, as the document has always
/// had them.
class JsonOut
{
public:
    void key(std::string_view k) { m_writer.Key(k.data(), rapidjson::SizeType(k.size())); }
    void text(QStringView s)
    {
        // Room for the worst case: three UTF-8 bytes for each UTF-16 unit.
        const size_t room = size_t(s.size()) * 3;
        if (m_utf8.size() < room)
            m_utf8.resize(std::max(room, m_utf8.size() * 2));
        const char* end = m_encoder.appendToBuffer(m_utf8.data(), s);
        m_writer.String(m_utf8.data(), rapidjson::SizeType(end - m_utf8.data()));
    }
    void ascii(std::string_view s) { m_writer.String(s.data(), rapidjson::SizeType(s.size())); }
    void textOrNull(QStringView s)
    {
        if (s.isEmpty())
            m_writer.Null();
        else
            text(s);
    }
    void number(long long n) { m_writer.Int64(n); }
    /// Two decimals at most, as a spreadsheet shows a mean.
    void decimal(double d) { m_writer.Double(std::round(d * 100.0) / 100.0); }
    void boolean(bool b) { m_writer.Bool(b); }
    void null() { m_writer.Null(); }
    void beginObject() { m_writer.StartObject(); }
    void endObject()
    {
        m_writer.EndObject();
        if (m_sink && m_buffer.GetSize() >= kPiece)
            handOn();
    }
    void beginArray() { m_writer.StartArray(); }
    void endArray() { m_writer.EndArray(); }

    /// key and text in one call, for the many members that are plain texts.
    void member(std::string_view k, QStringView s)
    {
        key(k);
        text(s);
    }
    void memberNumber(std::string_view k, long long n)
    {
        key(k);
        number(n);
    }

    QByteArrayView view() const { return QByteArrayView(m_buffer.GetString(), qsizetype(m_buffer.GetSize())); }

    /// What was written goes to sink, and from now on all that is written goes there piece by
    /// piece, as objects end (the writer's place in the document stays as it is); false when
    /// the sink failed.
    bool handTo(const platform::TextWriter::ByteSink& sink)
    {
        handOn(sink);
        m_sink = &sink;
        return m_ok;
    }
    /// A value that goes straight to the sink, after flush(), where the writer waits for one.
    void valueWrittenElsewhere() { m_writer.RawValue("", 0, rapidjson::kArrayType); }
    /// What was written goes to the sink now; false when the sink failed.
    bool flush()
    {
        handOn();
        return m_ok;
    }
    /// What is left goes to the sink; false when the sink failed at any piece.
    bool finish()
    {
        handOn();
        return m_ok;
    }

private:
    void handOn() { handOn(*m_sink); }
    void handOn(const platform::TextWriter::ByteSink& sink)
    {
        if (m_ok && m_buffer.GetSize() > 0)
            m_ok = sink(view());
        m_buffer.Clear();
    }

    static constexpr size_t kPiece = 64 * 1024;
    const platform::TextWriter::ByteSink* m_sink = nullptr;
    bool m_ok = true;
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer{m_buffer};
    QStringEncoder m_encoder{QStringConverter::Utf8};
    std::vector<char> m_utf8;
};

std::string_view fileKind(const code::ReportFile& f)
{
    using M = engine::ProjectModel;
    const std::pair<const platform::UiText*, std::string_view> kinds[] = {
        {&M::kKindForm, "form"},
        {&M::kKindModule, "module"},
        {&M::kKindClass, "class"},
        {&M::kKindUserControl, "userControl"},
        {&M::kKindPropertyPage, "propertyPage"},
        {&M::kKindUserDocument, "userDocument"},
        {&M::kKindDesigner, "designer"},
    };
    for (const auto& [text, name] : kinds)
        if (f.kindText == text->text())
            return name;
    return engine::isFormImage(f.image) ? "form" : "module";
}

void writeControls(JsonOut& out, const code::ReportFile& f, std::span<const int> controls)
{
    out.beginArray();
    for (int ci : controls) {
        const code::ReportControl& c = f.controls[size_t(ci)];
        out.beginObject();
        out.member("caption", c.caption());
        out.key("children");
        writeControls(out, f, f.childrenOf(ci));
        out.key("events");
        out.beginArray();
        for (int p : f.eventsOf(ci))
            out.text(f.procedures()[size_t(p)].name);
        out.endArray();
        out.key("index");
        out.textOrNull(c.index());
        out.memberNumber("kind", c.image);
        out.member("kindText", c.kindText());
        out.member("name", c.name());
        out.endObject();
    }
    out.endArray();
}

void writeEvent(JsonOut& out, const code::Procedure& p)
{
    using Event = code::EventBound;
    std::string_view binding;
    switch (p.event) {
    case Event::None:
        out.null();
        return;
    case Event::Control:
        binding = "control";
        break;
    case Event::Self:
        binding = "self";
        break;
    case Event::WithEvents:
        binding = "withEvents";
        break;
    case Event::Orphan:
        binding = "orphan";
        break;
    }
    out.beginObject();
    out.key("binding");
    out.ascii(binding);
    out.member("event", p.eventName());
    out.key("indexed");
    out.boolean(p.indexed);
    out.key("known");
    out.boolean(p.knownEvent);
    out.member("object", p.eventObject());
    out.key("orphan");
    out.boolean(p.event == Event::Orphan);
    out.endObject();
}

// The calls of a procedure one way: the other end's file and procedure (null: the file's
// declarations) and the line of the call.
void writeCalls(JsonOut& out, const code::ProjectReport& report, const code::ProjectCode& code,
                const std::vector<code::CallEnd>& ends)
{
    out.beginArray();
    for (const code::CallEnd& end : ends) {
        out.beginObject();
        out.member("file", report.files[size_t(end.file)].shownPath());
        out.memberNumber("line", end.line);
        out.key("procedure");
        if (end.procedure < 0)
            out.null();
        else
            out.text(code.files[size_t(end.file)].code.procedures[size_t(end.procedure)].name);
        out.endObject();
    }
    out.endArray();
}

// The module-level declarations of a file with the number of their uses.
void writeDeclarations(JsonOut& out, const code::ProjectCode& code, const code::CodeFile& c, size_t file)
{
    out.beginArray();
    for (size_t i = 0; i < c.code.symbols.size(); ++i) {
        const code::ModuleSymbol& s = c.code.symbols[i];
        out.beginObject();
        out.member("kind", code::symbolKindText(s.kind));
        out.memberNumber("line", s.line);
        out.member("name", s.name);
        out.key("public");
        out.boolean(s.isPublic);
        out.memberNumber("uses", code.uses[size_t(code.symbolTargets[file][i])]);
        out.endObject();
    }
    out.endArray();
}

void writeTotals(JsonOut& out, const code::MetricTotals& totals)
{
    out.beginObject();
    out.memberNumber("commentLines", totals.commentLines);
    out.memberNumber("complexity", totals.complexity);
    out.memberNumber("maxComplexity", totals.maxComplexity);
    out.key("meanComplexity");
    out.decimal(totals.meanComplexity());
    out.memberNumber("procedures", totals.procedures);
    out.memberNumber("statements", totals.statements);
    out.endObject();
}

// Findings [from, to) as an array.
void writeFindings(JsonOut& out, const code::ProjectReport& report, const code::ProjectCode& code, size_t from,
                   size_t to)
{
    out.beginArray();
    for (size_t i = from; i < to; ++i) {
        const code::Finding& f = code.findings[i];
        out.beginObject();
        out.memberNumber("column", f.column);
        out.member("file", report.files[size_t(f.file)].shownPath());
        out.memberNumber("line", f.line);
        out.member("message", f.message());
        out.member("rule", f.rule);
        out.member("severity", code::severityText(f.severity));
        out.member("symbol", f.symbol);
        out.endObject();
    }
    out.endArray();
}

// A procedure's metrics, or null for a procedure whose code was not read.
void writeMetrics(JsonOut& out, const code::Procedure& p)
{
    out.beginObject();
    out.memberNumber("commentLines", p.metrics.commentLines);
    out.memberNumber("complexity", p.metrics.complexity);
    out.memberNumber("nesting", p.metrics.nesting);
    out.memberNumber("parameters", qsizetype(p.params.size()));
    out.memberNumber("statements", p.statements);
    out.endObject();
}

void writeFile(JsonOut& out, const code::ProjectReport& report, const code::ProjectCode& code, size_t index)
{
    const code::ReportFile& f = report.files[index];
    static const code::CodeFile kUnread;
    const code::CodeFile& c = index < code.files.size() ? code.files[index] : kUnread;
    out.beginObject();
    out.member("baseName", f.baseName);
    out.member("caption", f.caption);
    out.key("controls");
    writeControls(out, f, f.topControls);
    out.key("date");
    out.textOrNull(f.date);
    out.key("declarations");
    writeDeclarations(out, code, c, index);
    out.member("directory", f.shownDir);
    out.key("kind");
    out.ascii(fileKind(f));
    out.member("kindText", f.kindText);
    out.key("metrics");
    writeTotals(out, code::metricTotals(c));
    out.member("name", f.name);
    out.member("path", f.shownPath());
    out.memberNumber("procedureCount", f.procs);
    out.key("procedures");
    out.beginArray();
    for (size_t o = 0; o < f.procedures().size(); ++o) {
        const code::Procedure& p = f.procedures()[o];
        const int procedure = int(o);
        const int target = code.procedureTarget(int(index), procedure);
        out.beginObject();
        out.key("calledBy");
        writeCalls(out, report, code, code.callersOf(int(index), procedure));
        out.key("calls");
        writeCalls(out, report, code, code.calleesOf(int(index), procedure));
        out.key("comments");
        out.beginArray();
        for (const code::CommentLine& line : f.code->commentsOf(p)) {
            out.beginObject();
            out.memberNumber("level", line.level);
            out.member("text", f.code->text(line));
            out.endObject();
        }
        out.endArray();
        out.key("event");
        writeEvent(out, p);
        out.key("exposed");
        out.boolean(target >= 0 && code.exposed[size_t(target)]);
        out.memberNumber("firstLine", p.firstLine());
        out.member("kind", code::symbolKindText(p.kind));
        out.memberNumber("lastLine", p.lastLine);
        out.memberNumber("lineCount", p.lineCount());
        out.key("live");
        out.boolean(target < 0 || code.live[size_t(target)]);
        out.key("metrics");
        writeMetrics(out, p);
        out.member("name", p.name);
        out.member("scope", code::scopeText(p.scope));
        out.key("static");
        out.boolean(p.isStatic);
        out.endObject();
    }
    out.endArray();
    if (!f.readable)
        out.member("readError", f.readError);
    out.key("readable");
    out.boolean(f.readable);
    out.key("size");
    if (f.size >= 0)
        out.number(f.size);
    else
        out.null();
    out.memberNumber("steps", f.steps);
    out.endObject();
}

// The rows of one of the public lists: the file each stands in, then its cells under the given
// names, the members in the order of their names.
void writePublicRows(JsonOut& out, const code::ProjectReport& report, int list,
                     const std::vector<std::string_view>& names)
{
    std::vector<std::pair<std::string_view, int>> members{{"file", -1}};
    for (size_t c = 0; c < names.size(); ++c)
        members.emplace_back(names[c], engine::kInfoColFile + 1 + int(c));
    std::sort(members.begin(), members.end());
    const platform::Sheet& sheet = report.info.lists[size_t(list)];
    out.beginArray();
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (sheet.cell(r, engine::kInfoColFile).isEmpty())
            continue;
        out.beginObject();
        for (const auto& [name, column] : members)
            out.member(name, column < 0 ? report.shownFileOfInfoRow(list, r) : sheet.cell(r, column));
        out.endObject();
    }
    out.endArray();
}

// The user-defined types with their members: a type's own row starts it, member rows follow.
void writeTypes(JsonOut& out, const code::ProjectReport& report)
{
    const platform::Sheet& sheet = report.info.lists[engine::kInfoTypes];
    out.beginArray();
    int typeRow = -1; // the row of the type being written, -1 before the first
    const auto endType = [&] {
        if (typeRow < 0)
            return;
        out.endArray();
        out.member("name", sheet.cell(typeRow, engine::kTypeColName));
        out.endObject();
    };
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (sheet.cell(r, engine::kInfoColFile).isEmpty())
            continue;
        const QString member = sheet.cell(r, engine::kTypeColMember);
        if (member.isEmpty()) {
            endType();
            typeRow = r;
            out.beginObject();
            out.member("comment", sheet.cell(r, engine::kTypeColComment));
            out.member("file", report.shownFileOfInfoRow(engine::kInfoTypes, r));
            out.key("members");
            out.beginArray();
            continue;
        }
        if (typeRow < 0)
            continue; // a member before any type: no type to hold it
        out.beginObject();
        out.member("comment", sheet.cell(r, engine::kTypeColComment));
        out.member("name", member);
        out.member("type", sheet.cell(r, engine::kTypeColType));
        out.endObject();
    }
    endType();
    out.endArray();
}

// The project's own values: its files' names, its title, its version block.
void writeProject(JsonOut& out, const code::ProjectReport& report)
{
    const engine::ProjectValues& v = report.values;
    out.beginObject();
    out.member("exeName", code::unquotedValue(v.proj_exename));
    out.member("file", report.projectFile);
    out.member("name", report.name);
    out.member("title", report.title);
    out.key("version");
    out.beginObject();
    out.memberNumber("major", v.ver_major);
    out.memberNumber("minor", v.ver_minor);
    out.memberNumber("revision", v.ver_revision);
    out.member("text", v.versionText());
    out.endObject();
    out.key("versionInfo");
    out.beginObject();
    out.member("comments", code::unquotedValue(v.ver_comments));
    out.member("companyName", code::unquotedValue(v.ver_company));
    out.member("fileDescription", code::unquotedValue(v.ver_filedesc));
    out.member("legalCopyright", code::unquotedValue(v.ver_copyright));
    out.member("legalTrademarks", code::unquotedValue(v.ver_trademarks));
    out.member("productName", code::unquotedValue(v.ver_product));
    out.endObject();
    out.endObject();
}

void writeReferences(JsonOut& out, const code::ProjectReport& report)
{
    out.beginArray();
    for (const code::ProjectReference& r : report.references) {
        out.beginObject();
        out.member("description", r.description);
        out.member("file", r.file);
        out.member("guid", r.guid);
        out.member("version", r.version);
        out.endObject();
    }
    out.endArray();
}

} // namespace

bool writeProjectJson(const code::ProjectReport& report, const code::ProjectCode& code,
                      const platform::TextWriter::ByteSink& sink)
{
    const engine::ProjectValues& v = report.values;

    // What stands before the files, then the files, then what follows them, each handed on as
    // it is made.
    JsonOut out;
    out.beginObject();
    out.key("customControls");
    out.beginArray();
    for (int i = 0; i <= v.cstm_last; ++i) {
        out.beginObject();
        out.member("classId", v.cstm_ctl[0].value(i));
        out.member("file", v.cstm_ctl[1].value(i));
        out.endObject();
    }
    out.endArray();
    out.key("files");
    out.beginArray();
    if (!out.handTo(sink))
        return false;
    // The files are the bulk of the document, and the findings follow them: each file, and each
    // run of findings, is written on a worker and handed on in order as soon as it is done, so
    // that only a few stand in memory at once and the findings are made while files still are.
    constexpr size_t kFindingsAtOnce = 2000;
    const size_t files = report.files.size();
    const size_t runs = (code.findings.size() + kFindingsAtOnce - 1) / kFindingsAtOnce;
    bool sunk = true;
    bool findingsOpen = false;
    const auto openFindings = [&] {
        out.endArray();
        out.key("findings");
        out.valueWrittenElsewhere(); // (its ":" is the writer's)
        findingsOpen = true;
        return out.flush() && sink("[");
    };
    platform::forEachInOrder<std::unique_ptr<JsonOut>>(
        files + runs, platform::workerThreads(),
        [&](size_t i, std::unique_ptr<JsonOut>& part) {
            part = std::make_unique<JsonOut>();
            if (i < files) {
                writeFile(*part, report, code, i);
            } else {
                const size_t from = (i - files) * kFindingsAtOnce;
                writeFindings(*part, report, code, from, std::min(from + kFindingsAtOnce, code.findings.size()));
            }
        },
        [&](size_t i, std::unique_ptr<JsonOut>& part) {
            if (i < files) {
                sunk = (i == 0 || sink(",")) && sink(part->view());
            } else {
                // A run is an array of its own: its elements go on the findings' array.
                const QByteArrayView run = part->view().sliced(1).chopped(1);
                sunk = (i == files ? openFindings() : sink(",")) && sink(run);
            }
            return sunk;
        });
    if (!sunk || (!findingsOpen && !openFindings()) || !sink("]"))
        return false;
    out.memberNumber("formatVersion", 2);
    out.member("generator", u"Kivra " KIVRA_VERSION_TEXT ""_s);
    // Only where files were left unread: the findings and "live" leave alone what they may use.
    if (const QString note = code::incompleteNote(code); !note.isEmpty())
        out.member("incompleteAnalysis", note);
    out.key("metrics");
    writeTotals(out, code::metricTotals(code));

    out.key("project");
    writeProject(out, report);

    out.key("publicConstants");
    writePublicRows(out, report, engine::kInfoConstants, {"name", "value", "comment"});
    out.key("publicProcedures");
    writePublicRows(out, report, engine::kInfoProcedures, {"kind", "name"});
    out.key("publicVariables");
    writePublicRows(out, report, engine::kInfoVariables, {"name", "type", "comment"});
    out.key("references");
    writeReferences(out, report);
    out.key("totals");
    out.beginObject();
    out.memberNumber("files", qsizetype(report.files.size()));
    out.memberNumber("procedures", report.info.procTotal);
    out.memberNumber("publicProcedures", report.publicProcedureCount());
    out.memberNumber("steps", report.info.stepTotal);
    out.endObject();
    out.key("userDefinedTypes");
    writeTypes(out, report);
    out.key("warnings");
    out.beginArray();
    for (const QString& warning : report.warnings)
        out.text(warning);
    out.endArray();
    out.endObject();
    return out.finish() && sink("\n");
}

QByteArray projectJson(const code::ProjectReport& report, const code::ProjectCode& code)
{
    QByteArray whole;
    writeProjectJson(report, code, [&](QByteArrayView bytes) {
        whole.append(bytes);
        return true;
    });
    return whole;
}

} // namespace kivra::output
