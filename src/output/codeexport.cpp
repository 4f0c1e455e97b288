/*
 * Turns an analysed project into text: metrics and cross-references as TAB-separated UTF-8 rows,
 * and findings as compiler-style lines, TAB-separated rows or a SARIF log. The row writers build
 * rows into a Rows buffer that hands each piece of at least 64 KiB to a ByteSink and stops feeding
 * it after the first failure. The functions returning a QByteArray run the same writers with a
 * sink that collects every piece into one array. SARIF is built whole in memory with rapidjson and
 * handed to the sink in one call.
 */
#include "codeexport.h"

#include <QUrl>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

void cell(QByteArray& out, const QString& text)
{
    out += text.toUtf8();
}

void cell(QByteArray& out, int number)
{
    // Numbers are written in decimal with no padding.
    out += QByteArray::number(number);
}

template <typename First, typename... Rest> void row(QByteArray& out, const First& first, const Rest&... rest)
{
    cell(out, first);
    ((out += '\t', cell(out, rest)), ...);
    out += '\n';
}

// A SARIF 2.1.0 log of one run: the tool with every rule, and each finding with its place
// relative to the project's folder.
class Sarif
{
public:
    // m_buffer keeps what was written, so each Sarif object makes one log; writeCheck uses a fresh
    // object each time.
    QByteArray make(const code::ProjectCode& project, const QString& projectDir)
    {
        m_out.StartObject();
        key("$schema");
        text(u"https://json.schemastore.org/sarif-2.1.0.json"_s);
        key("version");
        text(u"2.1.0"_s);
        key("runs");
        m_out.StartArray();
        m_out.StartObject();
        tool();
        key("originalUriBaseIds");
        m_out.StartObject();
        key("PROJECTROOT");
        m_out.StartObject();
        key("uri");
        // An empty projectDir falls back to "./"; every result's uri below is relative to this
        // PROJECTROOT base.
        text(QUrl::fromLocalFile(projectDir.isEmpty() ? u"./"_s : projectDir).toString(QUrl::FullyEncoded));
        m_out.EndObject();
        m_out.EndObject();
        key("columnKind");
        text(u"utf16CodeUnits"_s);
        // The invocations block is written only when incompleteNote gives text;
        // executionSuccessful stays true and the note goes out as a warning notification.
        if (const QString note = code::incompleteNote(project); !note.isEmpty()) {
            // Files left unread: the run is still a run, but what it says is not the whole truth.
            key("invocations");
            m_out.StartArray();
            m_out.StartObject();
            key("executionSuccessful");
            m_out.Bool(true);
            key("toolExecutionNotifications");
            m_out.StartArray();
            m_out.StartObject();
            key("level");
            text(u"warning"_s);
            message("message", note);
            m_out.EndObject();
            m_out.EndArray();
            m_out.EndObject();
            m_out.EndArray();
        }
        key("results");
        m_out.StartArray();
        for (const code::Finding& f : project.findings)
            result(project, f);
        m_out.EndArray();
        m_out.EndObject();
        m_out.EndArray();
        m_out.EndObject();
        // The JSON text is followed by one LF.
        return QByteArray(m_buffer.GetString(), qsizetype(m_buffer.GetSize())) + '\n';
    }

private:
    void key(const char* k) { m_out.Key(k); }
    void text(const QString& t)
    {
        const QByteArray utf8 = t.toUtf8();
        // The length is passed, so rapidjson takes the bytes as they are without searching for a
        // terminator.
        m_out.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
    }
    void message(const char* k, const QString& t)
    {
        key(k);
        m_out.StartObject();
        key("text");
        text(t);
        m_out.EndObject();
    }

    void tool()
    {
        key("tool");
        m_out.StartObject();
        key("driver");
        m_out.StartObject();
        key("name");
        text(u"Kivra"_s);
        key("version");
        // The version macro is concatenated between two literals into one string literal, so the u
        // prefix applies to all of it.
        text(u"" KIVRA_VERSION_TEXT ""_s);
        key("rules");
        m_out.StartArray();
        // The rules go in the order code::rules() gives; a result's ruleIndex is read in SARIF as
        // a position in this array.
        for (const code::Rule& rule : code::rules()) {
            m_out.StartObject();
            key("id");
            text(rule.id);
            message("shortDescription", rule.description());
            message("fullDescription", rule.fullDescription());
            key("defaultConfiguration");
            m_out.StartObject();
            key("level");
            text(code::severityText(rule.severity));
            m_out.EndObject();
            m_out.EndObject();
        }
        m_out.EndArray();
        m_out.EndObject();
        m_out.EndObject();
    }

    void result(const code::ProjectCode& project, const code::Finding& f)
    {
        m_out.StartObject();
        key("ruleId");
        text(f.rule);
        // A rule that code::ruleIndex does not find gets no ruleIndex, only its ruleId.
        if (const int r = code::ruleIndex(f.rule); r >= 0) {
            key("ruleIndex");
            m_out.Int(r);
        }
        key("level");
        text(code::severityText(f.severity));
        message("message", f.message());
        key("locations");
        m_out.StartArray();
        m_out.StartObject();
        key("physicalLocation");
        m_out.StartObject();
        key("artifactLocation");
        m_out.StartObject();
        key("uri");
        // A relative reference: each part of the path percent-encoded, "/" kept.
        text(QString::fromLatin1(QUrl::toPercentEncoding(project.files[size_t(f.file)].path, "/")));
        key("uriBaseId");
        text(u"PROJECTROOT"_s);
        m_out.EndObject();
        key("region");
        m_out.StartObject();
        key("startLine");
        // SARIF lines and columns start at 1, so a finding at 0 or below is written as 1.
        m_out.Int(std::max(1, f.line));
        key("startColumn");
        m_out.Int(std::max(1, f.column));
        m_out.EndObject();
        m_out.EndObject();
        m_out.EndObject();
        m_out.EndArray();
        m_out.EndObject();
    }

    rapidjson::StringBuffer m_buffer;
    // The writer is bound to m_buffer, which is declared before it and so already exists when it
    // is built.
    rapidjson::PrettyWriter<rapidjson::StringBuffer> m_out{m_buffer};
};

} // namespace

namespace {

// Rows handed to a sink in pieces as they are made, so that a long list never stands whole in
// memory.
class Rows
{
public:
    // The header is the start of the first piece, so it reaches the sink before any row.
    explicit Rows(const ByteSink& sink, QByteArray header) : m_sink(sink), m_out(std::move(header)) {}
    QByteArray& out() { return m_out; }
    /// After each row: the piece goes once it is big enough.
    void rowDone()
    {
        // The test comes only after a whole row, so a row is never split between two pieces and a
        // piece can exceed kPiece by one row.
        if (m_out.size() >= kPiece)
            handOn();
    }
    bool finish()
    {
        // Hands on whatever is left, even a piece shorter than kPiece.
        handOn();
        return m_ok;
    }

private:
    void handOn()
    {
        // After the sink fails once, rows are still built but never handed on, and finish reports
        // false.
        if (m_ok && !m_out.isEmpty())
            m_ok = m_sink(m_out);
        m_out.truncate(0); // its room serves the next piece
    }

    static constexpr qsizetype kPiece = 64 * 1024;
    // Only a reference is held, so a Rows must not outlive the sink it was given.
    const ByteSink& m_sink;
    QByteArray m_out;
    bool m_ok = true;
};

// What a writer hands its sink, in one array.
QByteArray collected(const std::function<bool(const ByteSink&)>& write)
{
    QByteArray all;
    // This sink always accepts, so the writer's own result is dropped and the array holds
    // everything.
    write([&](QByteArrayView piece) {
        all += piece;
        return true;
    });
    return all;
}

} // namespace

bool writeMetrics(const code::ProjectCode& project, const ByteSink& sink)
{
    Rows rows(sink, "file\tprocedure\tkind\tfirst_line\tlast_line\tlines\tstatements\tcomplexity\tnesting\t"
                    "parameters\tcomment_lines\n");
    for (const code::CodeFile& file : project.files) {
        for (const code::Procedure& p : file.code.procedures) {
            row(rows.out(), file.path, p.name, code::symbolKindText(p.kind), p.metrics.firstLine, p.lastLine,
                p.lastLine - p.metrics.firstLine + 1, p.statements, p.metrics.complexity, p.metrics.nesting,
                int(p.params.size()), p.metrics.commentLines);
            rows.rowDone();
        }
    }
    return rows.finish();
}

QByteArray metricsFile(const code::ProjectCode& project)
{
    return collected([&](const ByteSink& sink) { return writeMetrics(project, sink); });
}

bool writeXref(const code::ProjectCode& project, const ByteSink& sink)
{
    Rows rows(sink, "file\tprocedure\tline\tcolumn\ttarget_file\ttarget\ttarget_kind\thow\n");
    for (const code::Reference& r : project.references) {
        const code::CodeFile& file = project.files[size_t(r.file)];
        const code::Target& t = project.targets[size_t(r.target)];
        // A negative procedure marks a reference outside every procedure, written as an empty
        // cell.
        const QString procedure = r.procedure < 0 ? QString() : file.code.procedures[size_t(r.procedure)].name;
        // target_file is the file of the target, which may differ from the file the reference is
        // in.
        row(rows.out(), file.path, procedure, r.line, r.column, project.files[size_t(t.file)].path, t.name,
            code::symbolKindText(t.kind), code::howText(r.how));
        rows.rowDone();
    }
    return rows.finish();
}

QByteArray xrefFile(const code::ProjectCode& project)
{
    return collected([&](const ByteSink& sink) { return writeXref(project, sink); });
}

bool writeCheck(const code::ProjectCode& project, CheckFormat format, const QString& projectDir, const ByteSink& sink)
{
    if (format == CheckFormat::Sarif)
        return sink(Sarif().make(project, projectDir));
    QByteArray header;
    if (format == CheckFormat::Tsv)
        header = "file\tline\tcolumn\tseverity\trule\tsymbol\tmessage\n";
    else if (const QString note = code::incompleteNote(project); !note.isEmpty())
        header = (u"note: "_s + note + u'\n').toUtf8();
    Rows rows(sink, std::move(header));
    for (const code::Finding& f : project.findings) {
        const QString& path = project.files[size_t(f.file)].path;
        if (format == CheckFormat::Tsv) {
            row(rows.out(), path, f.line, f.column, code::severityText(f.severity), f.rule, f.symbol, f.message());
        } else {
            rows.out() += (path + u':' + QString::number(f.line) + u':' + QString::number(f.column) + u": "_s +
                           code::severityText(f.severity) + u": "_s + f.message() + u" ["_s + f.rule + u"]\n"_s)
                              .toUtf8();
        }
        rows.rowDone();
    }
    return rows.finish();
}

QByteArray checkFile(const code::ProjectCode& project, CheckFormat format, const QString& projectDir)
{
    return collected([&](const ByteSink& sink) { return writeCheck(project, format, projectDir, sink); });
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
