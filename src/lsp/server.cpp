/*
 * Answers a language client over JSON-RPC for Visual Basic projects. runServer reads framed
 * messages on a thread of its own and hands them in batches to Server, whose Impl parses each one,
 * answers requests, takes notifications and writes everything out through send. Open documents and
 * project files are kept in a Workspace: edits only mark paths dirty, refresh reads them again
 * before each request, and flush, run whenever no input waits, publishes the diagnostics that
 * changed. Requests about a place go through hitsAt, which finds in every project holding the file
 * what stands there, and the handlers turn those hits into locations, hovers, symbols, call items
 * or folds.
 */
#include "server.h"

#include "protocol.h"

#include "code/checksettings.h"
#include "code/lexer.h"
#include "engine/projectcodepage.h"
#include "engine/sourceparts.h"
#include "platform/codepage.h"
#include "platform/inifile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivra::lsp {

namespace {

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
// -32002 and -32800 are codes of the language server protocol; the other three are JSON-RPC's own.
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestCancelled = -32800;

using Value = rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// An absent or non-string value reads as an empty string, which the callers take as "not given".
QString textOf(const Value* v)
{
    return v && v->IsString() ? QString::fromUtf8(v->GetString(), v->GetStringLength()) : QString();
}

// Null when v is null or no object, so lookups can be chained: member(member(p, "a"), "b") is null
// as soon as any link is missing.
const Value* member(const Value* v, const char* name)
{
    if (!v || !v->IsObject())
        return nullptr;
    const auto it = v->FindMember(name);
    return it == v->MemberEnd() ? nullptr : &it->value;
}

// A value that is no int (a float, a number beyond int's range, a string) counts as absent.
std::optional<int> intOf(const Value* v)
{
    if (v && v->IsInt())
        return v->GetInt();
    return std::nullopt;
}

// The text is written as UTF-8 with its byte length, so the writer never measures it by a
// terminating zero.
void put(Writer& w, QStringView s)
{
    const QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
}

// Only file URIs give a path; any other scheme gives an empty one, which every caller takes as no
// document. The path goes through Workspace::normalPath, as rootPath does in initialize, so both
// are compared in one form.
QString pathOfUri(const QString& uri)
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    return Workspace::normalPath(url.toLocalFile());
}

// FullyEncoded percent-encodes the path, so a space or a non-ASCII letter goes out escaped.
QString uriOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// A range on one line, the protocol's way (0-based).
struct Range
{
    int line = 0;
    int start = 0;
    // endLine differs from line only in procedureRange's ranges; onLine always sets both to the
    // same line.
    int endLine = 0;
    int end = 0;
};

Range onLine(int line, int start, int length)
{
    return {line, start, line, start + std::max(length, 0)};
}

// Negative numbers are written as 0, so a target whose column is unknown (0, shifted to -1) still
// gives a valid position.
void putRange(Writer& w, const Range& r)
{
    w.StartObject();
    w.Key("start");
    w.StartObject();
    w.Key("line");
    w.Int(std::max(r.line, 0));
    w.Key("character");
    w.Int(std::max(r.start, 0));
    w.EndObject();
    w.Key("end");
    w.StartObject();
    w.Key("line");
    w.Int(std::max(r.endLine, 0));
    w.Key("character");
    w.Int(std::max(r.end, 0));
    w.EndObject();
    w.EndObject();
}

struct Location
{
    QString path;
    Range range;
    // All five numbers and the path must agree; the same declaration found through two projects
    // gives equal Locations, which the handlers use to send it once.
    friend bool operator==(const Location& a, const Location& b)
    {
        return a.path == b.path && a.range.line == b.range.line && a.range.start == b.range.start &&
               a.range.end == b.range.end && a.range.endLine == b.range.endLine;
    }
};

void putLocation(Writer& w, const Location& l)
{
    w.StartObject();
    w.Key("uri");
    put(w, uriOf(l.path));
    w.Key("range");
    putRange(w, l.range);
    w.EndObject();
}

// The protocol's symbol kinds.
int lspKind(code::SymbolKind kind)
{
    using K = code::SymbolKind;
    // The numbers are the protocol's SymbolKind values; a kind not listed here falls to 13
    // (Variable).
    switch (kind) {
    case K::Sub:
    case K::Function:
    case K::Declare:
        return 12; // Function
    case K::PropertyGet:
    case K::PropertyLet:
    case K::PropertySet:
        return 7; // Property
    case K::Event:
        return 24;
    case K::Variable:
        return 13;
    case K::Constant:
        return 14;
    case K::Type:
        return 23; // Struct
    case K::Enum:
        return 10;
    case K::EnumMember:
        return 22;
    case K::Control:
        return 19; // Object
    }
    return 13;
}

// What stands at a place of a file: the targets it names (a use, or a declaration itself), or a
// local of the procedure around it.
struct Hit
{
    // The file within one project; a file that several projects hold gives one Hit for each.
    FileRef ref;
    // Indexes into ref.project->code.targets; more than one when a use is resolved to several
    // targets.
    std::vector<int> targets;
    bool declaration = false; ///< the place is a target's own name
    // Set together with local by findLocal: the index of the procedure in the file's procedures.
    int procedure = -1;       ///< a local's procedure
    const code::LocalName* local = nullptr;
    int file = -1; ///< a file of the project named by itself ("frmSetting.Show")
    Range range;   ///< the name at the place
};

// What the call hierarchy shows: procedures, and the Declared ones of other libraries.
bool callable(code::SymbolKind kind)
{
    return code::isProcedureKind(kind) || kind == code::SymbolKind::Declare;
}

// The length of a target's name, taken as the length of every use of it: a use is marked as if it
// spelled the name in full.
int nameLength(const code::ProjectCode& code, int target)
{
    return int(code.targets[size_t(target)].name.size());
}

} // namespace

// The server's state and its handlers. handle is the only door for client messages; every answer
// leaves through message and send, on the thread that called handle or flush.
struct Server::Impl
{
    Server& server;
    Send send;
    Log log;
    Workspace workspace;
    // Set by initialize; until then every request but initialize gets kServerNotInitialized, and
    // every notification but exit is dropped.
    bool initialized = false;
    // Whether the client lets the server register file watchers, read from initialize's
    // capabilities and acted on in started.
    bool watchRegistration = false;
    // The ids, as their JSON text, of requests to answer with kRequestCancelled; an id is removed
    // when its request arrives, so it cancels one request only.
    QSet<QByteArray> cancelled;
    QSet<QString> dirty;               // files changed, not yet read again
    // A path's value is its findings' keys, each followed by a newline, compared in publish so
    // that nothing unchanged is sent; an empty value means an empty list was sent last.
    QHash<QString, QString> published; // the findings last sent (their keys), by path
    QSet<QString> unpublished;         // files whose findings may have changed since
    // Numbers the server's own requests "kivra-1", "kivra-2" and so on.
    int nextRequest = 1;
    // From the command line: when the client gives no codepage option, the code page is guessed
    // from the first project.
    bool guessCodePage = false;

    Impl(Server& s, Send sendTo, Log logTo, bool guess)
        : server(s), send(std::move(sendTo)), log(std::move(logTo)), guessCodePage(guess)
    {
    }

    // ---- messages ----

    // A message to the client: its members after "jsonrpc".
    void message(const std::function<void(Writer&)>& members)
    {
        // Every outgoing message is written here: the callback adds its members to the object
        // opened with "jsonrpc", and must leave each object and array it opens closed.
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        w.StartObject();
        w.Key("jsonrpc");
        w.String("2.0");
        members(w);
        w.EndObject();
        send(QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())));
    }

    void reply(const Value& id, const std::function<void(Writer&)>& result)
    {
        message([&](Writer& w) {
            w.Key("id");
            // The id goes back as it came, number or string, written from the request's own JSON
            // value.
            id.Accept(w);
            w.Key("result");
            result(w);
        });
    }

    void error(const Value* id, int code, const QString& text)
    {
        message([&](Writer& w) {
            w.Key("id");
            // A message that could not be read has no id to answer, and the reply then carries
            // null.
            if (id)
                id->Accept(w);
            else
                w.Null();
            w.Key("error");
            w.StartObject();
            w.Key("code");
            w.Int(code);
            w.Key("message");
            put(w, text);
            w.EndObject();
        });
    }

    void notify(const char* method, const std::function<void(Writer&)>& params)
    {
        message([&](Writer& w) {
            w.Key("method");
            w.String(method);
            w.Key("params");
            params(w);
        });
    }

    void request(const char* method, const std::function<void(Writer&)>& params)
    {
        message([&](Writer& w) {
            w.Key("id");
            // The id is a string with a prefix; the client's answer comes back with it and no
            // method, and handle passes it over.
            w.String(("kivra-" + std::to_string(nextRequest++)).c_str());
            w.Key("method");
            w.String(method);
            w.Key("params");
            params(w);
        });
    }

    // The checks run in this order: JSON object, method, notification, type of the id, cancelled,
    // initialize, initialized, shutting down; only then are the dirty files read again and the
    // request answered. So a cancelled request is answered as cancelled even before initialize.
    void handle(const std::string& body)
    {
        rapidjson::Document doc;
        doc.Parse(body.data(), body.size());
        if (doc.HasParseError() || !doc.IsObject()) {
            log(u"a message that is no JSON object was passed over"_s);
            error(nullptr, kParseError, u"the message is no JSON object"_s);
            return;
        }
        const Value* id = member(&doc, "id");
        const Value* methodValue = member(&doc, "method");
        if (!methodValue) {
            if (id) // an answer to one of the server's own requests
                return;
            error(nullptr, kInvalidRequest, u"a message without a method"_s);
            return;
        }
        if (!methodValue->IsString()) {
            error(id, kInvalidRequest, u"the method is no string"_s);
            return;
        }
        const std::string method(methodValue->GetString(), methodValue->GetStringLength());
        const Value* params = member(&doc, "params");
        if (!id) {
            notification(method, params);
            return;
        }
        // An id of another type (a fraction, a boolean, an object) cannot be echoed as an id, so
        // the error carries null.
        if (!id->IsInt() && !id->IsString() && !id->IsInt64() && !id->IsUint()) {
            error(nullptr, kInvalidRequest, u"the id is neither a number nor a string"_s);
            return;
        }
        // remove both tests and forgets the id. Ids are compared as JSON text, so 1 and "1" are
        // different requests.
        if (const QByteArray key = idText(*id); cancelled.remove(key)) {
            error(id, kRequestCancelled, u"the request was cancelled"_s);
            return;
        }
        if (method == "initialize") {
            initialize(*id, params);
            return;
        }
        if (!initialized) {
            error(id, kServerNotInitialized, u"initialize comes first"_s);
            return;
        }
        // After shutdown only shutdown itself is answered; exit, a notification, ends the loop in
        // runServer.
        if (server.m_shutdown && method != "shutdown") {
            error(id, kInvalidRequest, u"the server is shutting down"_s);
            return;
        }
        refresh(); // the answer is about the text the client sees now; diagnostics follow it
        if (method == "shutdown") {
            server.m_shutdown = true;
            // The reply is null; runServer keeps reading until exit comes.
            reply(*id, [](Writer& w) { w.Null(); });
        } else if (method == "textDocument/definition" || method == "textDocument/declaration") {
            definition(*id, params);
        } else if (method == "textDocument/references") {
            references(*id, params);
        } else if (method == "textDocument/documentHighlight") {
            highlights(*id, params);
        } else if (method == "textDocument/hover") {
            hover(*id, params);
        } else if (method == "textDocument/documentSymbol") {
            documentSymbols(*id, params);
        } else if (method == "workspace/symbol") {
            workspaceSymbols(*id, params);
        } else if (method == "textDocument/prepareCallHierarchy") {
            prepareCallHierarchy(*id, params);
        } else if (method == "callHierarchy/incomingCalls") {
            calls(*id, params, true);
        } else if (method == "callHierarchy/outgoingCalls") {
            calls(*id, params, false);
        } else if (method == "textDocument/foldingRange") {
            foldingRanges(*id, params);
        } else {
            error(id, kMethodNotFound, u"unknown method: %1"_s.arg(QString::fromStdString(method)));
        }
    }

    // The id as compact JSON text: 7 gives 7, "a" gives "a" with its quotes. Both the cancelled
    // set and Server::cancel use this form.
    static QByteArray idText(const Value& id)
    {
        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        id.Accept(w);
        return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
    }

    void notification(const std::string& method, const Value* params)
    {
        // exit is taken even before initialize; runServer stops as soon as it sees
        // server.exited().
        if (method == "exit") {
            server.m_exited = true;
            return;
        }
        if (!initialized)
            return; // notifications before initialize are dropped, as the protocol says
        if (method == "initialized") {
            started();
        } else if (method == "textDocument/didOpen") {
            const Value* doc = member(params, "textDocument");
            const QString path = pathOfUri(textOf(member(doc, "uri")));
            if (path.isEmpty()) {
                log(u"didOpen of a document that is no local file"_s);
                return;
            }
            // The open text is handed to the workspace; nothing is parsed here, the path is only
            // marked dirty below for refresh.
            workspace.open(path, textOf(member(doc, "text")));
            workspace.filesAt(path); // a file of no project gets one of its own
            // The next request, or the next moment without input, reads it again through refresh.
            dirty.insert(path);
        } else if (method == "textDocument/didChange") {
            const QString path = pathOfUri(textOf(member(member(params, "textDocument"), "uri")));
            TextDocument* doc = workspace.document(path);
            const Value* changes = member(params, "contentChanges");
            if (!doc || !changes || !changes->IsArray()) {
                log(u"didChange of a document not open: %1"_s.arg(path));
                return;
            }
            for (const Value& change : changes->GetArray()) {
                const Value* range = member(&change, "range");
                const QString text = textOf(member(&change, "text"));
                // A change without a range replaces the whole text. Changes apply in the order
                // given, each to the text the one before left.
                if (!range) {
                    doc->setText(text);
                    continue;
                }
                const auto from = position(member(range, "start"));
                const auto to = position(member(range, "end"));
                // An edit whose range is missing or negative is dropped; the changes after it
                // still apply.
                if (!from || !to) {
                    log(u"an edit without a valid range was passed over"_s);
                    continue;
                }
                doc->replace(*from, *to, text);
            }
            dirty.insert(path);
        } else if (method == "textDocument/didClose") {
            const QString path = pathOfUri(textOf(member(member(params, "textDocument"), "uri")));
            // Asked while the document is still open. A file held by a project with a .vbp is read
            // again from disk; a file held only by its own project gets an empty list of
            // diagnostics instead.
            const bool ofAProject = !workspace.filesAt(path).empty() && inAProject(path);
            workspace.close(path);
            if (ofAProject)
                dirty.insert(path); // its text on disk counts again
            else
                publishEmpty(path);
        } else if (method == "textDocument/didSave") {
            // The open text counts; a save changes nothing of it.
        } else if (method == "workspace/didChangeWatchedFiles") {
            const Value* changes = member(params, "changes");
            if (!changes || !changes->IsArray())
                return;
            for (const Value& change : changes->GetArray()) {
                const QString path = pathOfUri(textOf(member(&change, "uri")));
                if (path.isEmpty())
                    continue;
                // A changed .vbp reloads its project and publishes every file of it; any other
                // file matters only while it is not open, since the open text counts, and only
                // when the workspace holds it.
                if (path.endsWith(u".vbp"_s, Qt::CaseInsensitive)) {
                    QStringList lines;
                    workspace.reloadProject(path, lines);
                    for (const QString& l : lines)
                        log(l);
                    for (const auto& p : workspace.projects())
                        if (p->vbp == path)
                            publishProject(*p);
                } else if (!workspace.document(path) && workspace.holds(path)) {
                    dirty.insert(path);
                }
            }
        } else if (method == "$/cancelRequest") {
            // Noted for requests still to come; runServer also records the cancels of a batch
            // before it handles any message of it.
            if (const Value* id = member(params, "id"))
                cancelled.insert(idText(*id));
        }
        // Other notifications ($/setTrace, workspace/didChangeConfiguration, ...) ask nothing.
    }

    // True when some project holding the file was read from a .vbp; a file opened with no project
    // has a project of its own whose vbp is empty.
    bool inAProject(const QString& path)
    {
        for (const FileRef& r : workspace.filesAt(path))
            if (!r.project->vbp.isEmpty())
                return true;
        return false;
    }

    // A missing, non-integer or negative line or character gives nothing, and the request is
    // answered as if no place were named.
    static std::optional<Position> position(const Value* p)
    {
        const auto line = intOf(member(p, "line"));
        const auto character = intOf(member(p, "character"));
        if (!line || !character || *line < 0 || *character < 0)
            return std::nullopt;
        return Position{*line, *character};
    }

    // ---- initialize ----

    void initialize(const Value& id, const Value* params)
    {
        // A second initialize is refused and changes nothing of the first.
        if (initialized) {
            error(&id, kInvalidRequest, u"initialize came twice"_s);
            return;
        }
        // The roots in order of preference: workspaceFolders, else rootUri, else the older
        // rootPath, which is a plain path, not a URI.
        QStringList roots;
        if (const Value* folders = member(params, "workspaceFolders"); folders && folders->IsArray())
            for (const Value& f : folders->GetArray())
                if (const QString p = pathOfUri(textOf(member(&f, "uri"))); !p.isEmpty())
                    roots.append(p);
        if (roots.isEmpty())
            if (const QString p = pathOfUri(textOf(member(params, "rootUri"))); !p.isEmpty())
                roots.append(p);
        if (roots.isEmpty())
            if (const QString p = textOf(member(params, "rootPath")); !p.isEmpty())
                roots.append(Workspace::normalPath(p));
        const Value* options = member(params, "initializationOptions");
        QString project = textOf(member(options, "project"));
        // A relative project option is taken from the first root.
        if (!project.isEmpty() && !QFileInfo(project).isAbsolute() && !roots.isEmpty())
            project = QDir(roots.first()).absoluteFilePath(project);
        QStringList lines;
        // The projects are only found here; loadAll in started reads them once the client sends
        // initialized.
        workspace.discover(roots, project, lines, {});
        if (const QString config = textOf(member(options, "config")); !config.isEmpty()) {
            platform::IniFile ini(config);
            QString why;
            // A missing or unreadable settings file is logged, and initialize still succeeds with
            // the default checks.
            if (QFileInfo(config).isFile() && ini.load(&why))
                workspace.setSettings(code::checkSettingsFrom(ini));
            else
                lines.append(u"the settings file %1 cannot be read; the checks keep their defaults"_s.arg(config));
        }
        // The code page is chosen here, before loadAll reads any file of the projects.
        chooseCodePage(member(options, "codepage"), lines);
        for (const QString& l : lines)
            log(l);
        const Value* watch =
            member(member(member(member(params, "capabilities"), "workspace"), "didChangeWatchedFiles"),
                   "dynamicRegistration");
        // Only a literal true counts; the watchers are then asked for in started.
        watchRegistration = watch && watch->IsBool() && watch->GetBool();
        initialized = true;
        reply(id, [](Writer& w) {
            w.StartObject();
            w.Key("capabilities");
            w.StartObject();
            // Positions are counted in UTF-16 units, as QString counts, so a character of a
            // position is a QString index with no conversion (wordAt, findLocal).
            w.Key("positionEncoding");
            w.String("utf-16");
            w.Key("textDocumentSync");
            w.StartObject();
            w.Key("openClose");
            w.Bool(true);
            w.Key("change");
            w.Int(2); // incremental
            w.Key("save");
            w.StartObject();
            w.Key("includeText");
            w.Bool(false);
            w.EndObject();
            w.EndObject();
            // Each of these requests is answered below by the handler of the same name in handle.
            for (const char* provider : {"definitionProvider", "declarationProvider", "referencesProvider",
                                         "documentHighlightProvider", "hoverProvider", "documentSymbolProvider",
                                         "workspaceSymbolProvider", "callHierarchyProvider", "foldingRangeProvider"}) {
                w.Key(provider);
                w.Bool(true);
            }
            w.EndObject();
            w.Key("serverInfo");
            w.StartObject();
            w.Key("name");
            w.String("kivradoc");
            w.Key("version");
            w.String(KIVRA_VERSION_TEXT);
            w.EndObject();
            w.EndObject();
        });
    }

    // The code page the files are read in: the client's choice (a number or "auto"), else the
    // command line's (kept as it is, or "auto").
    void chooseCodePage(const Value* value, QStringList& lines)
    {
        // Starts from the active code page: with no option and no guessing, the page stays as it
        // is.
        int codePage = platform::CodePage::active();
        if (value && value->IsInt()) {
            codePage = value->GetInt();
        } else if (const QString text = textOf(value); text == u"auto"_s || (!value && guessCodePage)) {
            QString how;
            if (!workspace.projects().empty())
                codePage = engine::guessProjectCodePage(workspace.projects().front()->vbp, &how);
            lines.append(u"the files are read in code page %1 (%2)"_s.arg(codePage).arg(how));
        } else if (!text.isEmpty()) {
            bool ok = false;
            // A number given as text, such as "1252", is taken as that number.
            codePage = text.toInt(&ok);
            if (!ok) {
                codePage = 932;
                lines.append(u"the code page %1 is no number; 932 is used"_s.arg(text));
            }
        }
        // A page this machine cannot read falls back to 932, with a log line saying so.
        if (!platform::CodePage::setActive(codePage)) {
            lines.append(u"code page %1 cannot be read here; 932 is used"_s.arg(codePage));
            platform::CodePage::setActive(932);
        }
    }

    // The projects are read once the client is ready for their diagnostics.
    void started()
    {
        QStringList lines;
        // loadAll reads every project discover found; every file of each is then published, one
        // notification per file whose findings differ from the last sent.
        workspace.loadAll(lines);
        for (const QString& l : lines)
            log(l);
        log(u"%1 projects read"_s.arg(workspace.projects().size()));
        if (watchRegistration)
            request("client/registerCapability", [](Writer& w) {
                w.StartObject();
                w.Key("registrations");
                w.StartArray();
                w.StartObject();
                w.Key("id");
                w.String("kivra-watch");
                w.Key("method");
                w.String("workspace/didChangeWatchedFiles");
                w.Key("registerOptions");
                w.StartObject();
                w.Key("watchers");
                w.StartArray();
                w.StartObject();
                w.Key("globPattern");
                // The extensions in both lower and upper case, so either spelling is watched.
                w.String("**/*.{bas,cls,frm,ctl,dob,pag,dsr,vbp,vbg,BAS,CLS,FRM,CTL,DOB,PAG,DSR,VBP,VBG}");
                w.EndObject();
                w.EndArray();
                w.EndObject();
                w.EndObject();
                w.EndArray();
                w.EndObject();
            });
        for (const auto& p : workspace.projects())
            publishProject(*p);
    }

    // ---- diagnostics ----

    // The files changed since are read again and their projects resolved again; their
    // diagnostics wait for flush.
    void refresh()
    {
        // std::exchange empties dirty before the loop. Each path's update gives the projects it
        // touched, and every file of them waits in unpublished, since a change in one file can
        // change the findings of another.
        for (const QString& path : std::exchange(dirty, {})) {
            QStringList lines;
            for (const Project* p : workspace.update(path, lines))
                for (const QString& file : p->paths)
                    unpublished.insert(file);
            for (const QString& l : lines)
                log(l);
        }
    }

    // Runs when no input waits; requests only refresh, so diagnostics go out once per quiet moment
    // rather than after each message.
    void flush()
    {
        refresh();
        for (const QString& path : std::exchange(unpublished, {}))
            publish(path);
    }

    void publishEmpty(const QString& path)
    {
        // An empty list already sent is not sent again.
        if (const auto last = published.constFind(path); last != published.cend() && last->isEmpty())
            return;
        published.insert(path, QString());
        notify("textDocument/publishDiagnostics", [&](Writer& w) {
            w.StartObject();
            w.Key("uri");
            put(w, uriOf(path));
            w.Key("diagnostics");
            w.StartArray();
            w.EndArray();
            w.EndObject();
        });
    }

    // Every file of a project: the findings of each project that holds it, together, sent when
    // they differ from what was sent last.
    void publishProject(Project& project)
    {
        for (const QString& path : project.paths)
            publish(path);
    }

    // A file's findings: those of every project that holds it. A file shared by projects is
    // judged by each; a finding that one of them does not make (a procedure that another
    // project calls) is no finding, so nothing live is called dead.
    // What tells a finding from another without making its message: where, which rule, and what
    // fills its message.
    static QString findingKey(const code::Finding& f)
    {
        return u"%1:%2:%3:%4:%5:%6:%7"_s.arg(f.line)
            .arg(f.column)
            .arg(f.rule, f.symbol, f.text)
            .arg(f.numbers[0])
            .arg(f.numbers[1]);
    }

    void publish(const QString& path)
    {
        // One list per project that holds the file, each cut from its project's findings with
        // lower_bound, which needs the findings sorted by file.
        const std::vector<FileRef> refs = workspace.filesAt(path);
        std::vector<std::vector<std::pair<QString, const code::Finding*>>> made;
        for (const FileRef& ref : refs) {
            const code::ProjectCode& code = ref.project->code;
            auto& list = made.emplace_back();
            const auto first = std::lower_bound(code.findings.begin(), code.findings.end(), ref.file,
                                                [](const code::Finding& f, int file) { return f.file < file; });
            for (auto f = first; f != code.findings.end() && f->file == ref.file; ++f)
                list.emplace_back(findingKey(*f), &*f);
        }
        std::vector<QSet<QString>> others;
        // The keys of every project after the first; the first project's list is the one filtered
        // against them.
        for (size_t p = 1; p < made.size(); ++p) {
            QSet<QString>& keys = others.emplace_back();
            for (const auto& [key, f] : made[p])
                keys.insert(key);
        }
        std::vector<const code::Finding*> kept;
        QSet<QString> seen;
        QString keys; // all of them: the same as last time, nothing is sent
        for (const auto& entry :
             made.empty() ? std::vector<std::pair<QString, const code::Finding*>>{} : made.front()) {
            const QString& key = entry.first;
            // A key is kept once, and only when every other project makes it too: with findings a
            // and b in the first project and only a in the second, just a is sent.
            if (seen.contains(key) ||
                !std::all_of(others.begin(), others.end(), [&](const QSet<QString>& o) { return o.contains(key); }))
                continue;
            seen.insert(key);
            kept.push_back(entry.second);
            keys += key + u'\n';
        }
        // keys lists the kept findings in the order sent; the same list as last time sends
        // nothing, a different one replaces the file's diagnostics whole.
        if (const auto last = published.constFind(path); last != published.cend() && *last == keys)
            return;
        published.insert(path, keys);
        notify("textDocument/publishDiagnostics", [&](Writer& w) {
            w.StartObject();
            w.Key("uri");
            put(w, uriOf(path));
            w.Key("diagnostics");
            w.StartArray();
            for (const code::Finding* f : kept) {
                w.StartObject();
                w.Key("range");
                putRange(w, onLine(f->line - 1, std::max(f->column - 1, 0), std::max<int>(int(f->symbol.size()), 1)));
                w.Key("severity");
                // Error is 1, Warning 2, any other severity 3 (Information).
                w.Int(f->severity == code::Severity::Error ? 1 : f->severity == code::Severity::Warning ? 2 : 3);
                w.Key("code");
                put(w, f->rule);
                w.Key("source");
                w.String("kivra");
                w.Key("message");
                put(w, f->message());
                // Rules named "unused-..." carry the protocol's Unnecessary tag (1).
                if (f->rule.startsWith(u"unused-"_s)) {
                    w.Key("tags");
                    w.StartArray();
                    w.Int(1); // Unnecessary
                    w.EndArray();
                }
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        });
    }

    // ---- what stands at a place ----

    // The document and place a request names; nothing (and a log line) when it names none.
    struct Place
    {
        QString path;
        Position position;
    };
    // Any request that names a place comes through here; with no path or no valid position the
    // handlers answer with an empty or null result.
    std::optional<Place> placeOf(const Value* params)
    {
        const QString uri = textOf(member(member(params, "textDocument"), "uri"));
        const QString path = pathOfUri(uri);
        const auto p = position(member(params, "position"));
        if (path.isEmpty() || !p) {
            log(u"a request without a document and position: %1"_s.arg(uri));
            return std::nullopt;
        }
        return Place{path, *p};
    }

    // The text of a file's line n (0-based), from the open document or the disk.
    QString lineOf(const QString& path, int n)
    {
        // The open document first, else the text workspace.text gives for the path; an empty line
        // when there is neither.
        if (TextDocument* doc = workspace.document(path))
            return doc->line(n).toString();
        const auto text = workspace.text(path);
        if (!text)
            return {};
        return TextDocument(*text).line(n).toString();
    }

    std::vector<Hit> hitsAt(const Place& place)
    {
        std::vector<Hit> hits;
        const auto text = workspace.text(place.path);
        if (!text)
            return hits;
        const TextDocument doc(*text);
        const auto offset = doc.offset(place.position);
        if (!offset)
            return hits;                          // past the end of its line or of the file
        const int line = place.position.line + 1; // the code layer's lines count from 1
        const int character = place.position.character;
        // Each project holding the file is searched on its own, so a file shared by two projects
        // can give two hits, with targets numbered by each project.
        for (const FileRef& ref : workspace.filesAt(place.path)) {
            Hit hit{ref, {}, false, -1, nullptr, -1, {}};
            const code::ProjectCode& code = ref.project->code;
            // A use: every target the code layer resolved it to (a late-bound member: each one).
            const auto from = std::lower_bound(
                code.references.begin(), code.references.end(), std::pair(ref.file, line),
                [](const code::Reference& r, std::pair<int, int> key) { return std::pair(r.file, r.line) < key; });
            // References are sorted by file and line, so lower_bound finds the first of this line
            // and the loop stops after its last.
            for (auto r = from; r != code.references.end() && r->file == ref.file && r->line == line; ++r) {
                const int start = r->column - 1;
                const int length = nameLength(code, r->target);
                // A use covers its name and the place right after it: a reference at column 3
                // (start 2) with a name of 4 letters is hit at characters 2 to 6, so a cursor at
                // the word's end still finds it. The range kept is the last hit's.
                if (character >= start && character <= start + length &&
                    std::find(hit.targets.begin(), hit.targets.end(), r->target) == hit.targets.end()) {
                    hit.targets.push_back(r->target);
                    hit.range = onLine(line - 1, start, length);
                }
            }
            // A declaration's own name.
            if (hit.targets.empty()) {
                // Only when no use is under the cursor; the first target of this file whose
                // declared name covers the place wins, found by a pass over all the project's
                // targets.
                for (size_t t = 0; t < code.targets.size(); ++t) {
                    const code::Target& target = code.targets[t];
                    if (target.file != ref.file)
                        continue;
                    Range range;
                    // As for uses, the end of the name counts: a name at characters 4 to 9 is hit
                    // at 9 too.
                    if (!declarationRange(*ref.project, int(t), range) || range.line != line - 1 ||
                        character < range.start || character > range.end)
                        continue;
                    hit.targets.push_back(int(t));
                    hit.declaration = true;
                    hit.range = range;
                    break;
                }
            }
            // A local or parameter of the procedure around the place.
            if (hit.targets.empty())
                findLocal(doc, place.position, hit);
            // A file's name is tried last, so a target or a local of the same name wins over it.
            if (hit.targets.empty() && !hit.local)
                findFile(doc, place.position, hit);
            if (!hit.targets.empty() || hit.local || hit.file >= 0)
                hits.push_back(std::move(hit));
        }
        return hits;
    }

    // The word (a name) at a place of a text.
    static std::optional<Range> wordAt(const TextDocument& doc, Position p)
    {
        const QStringView line = doc.line(p.line);
        const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
        // The cursor may stand right after the word, and a character past the line's end is moved
        // to it. In "x = abc" at character 7, start goes back to 4 and end stays 7.
        qsizetype start = std::min<qsizetype>(p.character, line.size());
        qsizetype end = start;
        while (start > 0 && isWord(line[start - 1]))
            --start;
        while (end < line.size() && isWord(line[end]))
            ++end;
        // No letter, digit or underscore on either side of the place: no word.
        if (start == end)
            return std::nullopt;
        return onLine(p.line, int(start), int(end - start));
    }

    void findLocal(const TextDocument& doc, Position p, Hit& hit)
    {
        const code::FileCode& file = hit.ref.code().code;
        const int line = p.line + 1;
        const auto word = wordAt(doc, p);
        if (!word)
            return;
        // The text of the word, compared below with the names of parameters and locals.
        const QStringView name = doc.line(p.line).sliced(word->start, word->end - word->start);
        // Not a member ("x.Name").
        if (word->start > 0) {
            const QChar before = doc.line(p.line)[word->start - 1];
            if (before == u'.' || before == u'!')
                return;
        }
        for (size_t i = 0; i < file.procedures.size(); ++i) {
            const code::Procedure& proc = file.procedures[i];
            // The first procedure whose lines hold the place; its parameters are searched before
            // its locals, and names compare by code::sameName.
            if (line < proc.firstLine() || line > proc.lastLine)
                continue;
            for (const auto* list : {&proc.params, &proc.locals})
                for (const code::LocalName& l : *list)
                    if (code::sameName(l.name, name)) {
                        hit.procedure = int(i);
                        hit.local = &l;
                        hit.range = *word;
                        return;
                    }
        }
    }

    // A file of the project named by one of its names (a form, a class, a module), not as a member.
    void findFile(const TextDocument& doc, Position p, Hit& hit)
    {
        const auto word = wordAt(doc, p);
        if (!word || (word->start > 0 &&
                      (doc.line(p.line)[word->start - 1] == u'.' || doc.line(p.line)[word->start - 1] == u'!')))
            return;
        const QStringView name = doc.line(p.line).sliced(word->start, word->end - word->start);
        const auto& files = hit.ref.project->code.files;
        // The first file in code.files with a matching name wins.
        for (size_t f = 0; f < files.size(); ++f)
            for (const QString& n : files[f].names)
                if (code::sameName(n, name)) {
                    hit.file = int(f);
                    hit.range = *word;
                    return;
                }
    }

    // Where a target is declared: its name.
    bool declarationRange(const Project& project, int target, Range& range) const
    {
        const code::Target& t = project.code.targets[size_t(target)];
        // A control is declared by its Begin line on the form, kept in controls with lines and
        // columns already counted from 0; the first control of that name counts.
        if (t.kind == code::SymbolKind::Control) {
            for (const ControlPlace& c : project.controls[size_t(t.file)])
                if (code::sameName(c.name, t.name)) {
                    range = onLine(c.line, c.column, int(c.name.size()));
                    return true;
                }
            return false;
        }
        // A target with no line (0 or less) has no place: it gets no definition, and hover shows
        // its kind and name instead.
        if (t.line <= 0)
            return false;
        range = onLine(t.line - 1, t.column - 1, int(t.name.size()));
        return true;
    }

    std::optional<Location> declarationOf(const Project& project, int target) const
    {
        Range range;
        if (!declarationRange(project, target, range))
            return std::nullopt;
        // The path is the project's path of the target's own file, which may differ from the file
        // the request named.
        return Location{project.paths[size_t(project.code.targets[size_t(target)].file)], range};
    }

    // What the definition of a hit is: its targets' declarations; a handler's object (its control
    // or WithEvents variable); a local's declaration.
    std::vector<Location> definitions(const Hit& hit)
    {
        std::vector<Location> out;
        const Project& project = *hit.ref.project;
        const auto add = [&](const Location& l) {
            if (std::find(out.begin(), out.end(), l) == out.end())
                out.push_back(l);
        };
        // A local leads to its own declaration, a file named leads to its first line; neither
        // mixes with targets.
        if (hit.local) {
            add({project.paths[size_t(hit.ref.file)],
                 onLine(hit.local->line - 1, hit.local->column - 1, int(hit.local->name.size()))});
            return out;
        }
        if (hit.file >= 0) {
            add({project.paths[size_t(hit.file)], onLine(0, 0, 0)});
            return out;
        }
        for (int t : hit.targets) {
            const code::Target& target = project.code.targets[size_t(t)];
            // On an event procedure's own name, the definition is the object it handles: on
            // Command1_Click's name it is Command1's Begin line. Anywhere else it is the
            // procedure's declaration.
            if (hit.declaration && target.procedure >= 0) {
                const code::CodeFile& file = project.code.files[size_t(target.file)];
                const code::Procedure& p = file.code.procedures[size_t(target.procedure)];
                if (const auto object = handlerObject(project, target.file, p)) {
                    add(*object);
                    continue;
                }
            }
            if (const auto l = declarationOf(project, t))
                add(*l);
        }
        return out;
    }

    // An event procedure's object: its control's Begin line, or its WithEvents variable.
    std::optional<Location> handlerObject(const Project& project, int file, const code::Procedure& p) const
    {
        const QStringView object = p.eventObject();
        if (p.event == code::EventBound::Control) {
            // Control places are already counted from 0; module symbols count from 1 and are moved
            // back by one.
            for (const ControlPlace& c : project.controls[size_t(file)])
                if (code::sameName(c.name, object))
                    return Location{project.paths[size_t(file)], onLine(c.line, c.column, int(c.name.size()))};
        } else if (p.event == code::EventBound::WithEvents) {
            for (const code::ModuleSymbol& s : project.code.files[size_t(file)].code.symbols)
                if (s.withEvents && code::sameName(s.name, object))
                    return Location{project.paths[size_t(file)], onLine(s.line - 1, s.column - 1, int(s.name.size()))};
        }
        return std::nullopt;
    }

    // Every use of a hit's targets (or its local), and their declarations when asked for.
    std::vector<Location> uses(const Hit& hit, bool withDeclaration)
    {
        std::vector<Location> out;
        const Project& project = *hit.ref.project;
        const auto add = [&](const Location& l) {
            if (std::find(out.begin(), out.end(), l) == out.end())
                out.push_back(l);
        };
        if (hit.local) {
            const code::Procedure& p = hit.ref.code().code.procedures[size_t(hit.procedure)];
            const QString path = project.paths[size_t(hit.ref.file)];
            const auto text = workspace.text(path);
            if (!text)
                return out;
            const TextDocument doc(*text);
            // The procedure's names read again from its lines: a local's uses are not kept.
            QString body;
            for (int n = p.firstLine() - 1; n < p.lastLine && n < doc.lineCount(); ++n) {
                body += doc.line(n);
                body += u'\n';
            }
            // The lexer starts counting at firstLine, so its tokens carry the file's lines, the
            // same as the local's own line and column.
            code::Lexer lexer(body, p.firstLine());
            std::vector<code::Token> statement;
            while (lexer.next(statement)) {
                for (size_t k = 0; k < statement.size(); ++k) {
                    const code::Token& t = statement[k];
                    // A name after "." or "!" is a member of something else, not the local.
                    const bool member = k > 0 && (statement[k - 1].isOp(u'.') || statement[k - 1].isOp(u'!'));
                    if (t.kind != code::TokenKind::Identifier || member || !code::sameName(t.text, hit.local->name))
                        continue;
                    // The declaration is the one token standing exactly at the local's line and
                    // column.
                    const bool isDeclaration = t.line == hit.local->line && t.column == hit.local->column;
                    if (isDeclaration && !withDeclaration)
                        continue;
                    add({path, onLine(t.line - 1, t.column - 1, int(t.text.size()))});
                }
            }
            return out;
        }
        // The uses of targets come from callsTo, a list of reference indexes; each use is given
        // the target's name length.
        for (int t : hit.targets) {
            if (withDeclaration)
                if (const auto l = declarationOf(project, t))
                    add(*l);
            for (int r : project.code.callsTo(t)) {
                const code::Reference& ref = project.code.references[size_t(r)];
                add({project.paths[size_t(ref.file)],
                     onLine(ref.line - 1, ref.column - 1, nameLength(project.code, t))});
            }
        }
        return out;
    }

    // ---- requests ----

    void locations(const Value& id, const std::vector<Location>& list)
    {
        reply(id, [&](Writer& w) {
            w.StartArray();
            for (const Location& l : list)
                putLocation(w, l);
            w.EndArray();
        });
    }

    void definition(const Value& id, const Value* params)
    {
        std::vector<Location> out;
        // The definitions of every hit, from every project that holds the file, merged without
        // repeats in the order found.
        if (const auto place = placeOf(params))
            for (const Hit& hit : hitsAt(*place))
                for (const Location& l : definitions(hit))
                    if (std::find(out.begin(), out.end(), l) == out.end())
                        out.push_back(l);
        locations(id, out);
    }

    void references(const Value& id, const Value* params)
    {
        const Value* context = member(params, "context");
        const Value* include = member(context, "includeDeclaration");
        // The declarations are added only when the client sends a literal true.
        const bool withDeclaration = include && include->IsBool() && include->GetBool();
        std::vector<Location> out;
        if (const auto place = placeOf(params))
            for (const Hit& hit : hitsAt(*place))
                for (const Location& l : uses(hit, withDeclaration))
                    if (std::find(out.begin(), out.end(), l) == out.end())
                        out.push_back(l);
        // Sorted by path, line and character, so the client gets them in file order whichever
        // project found them first.
        std::sort(out.begin(), out.end(), [](const Location& a, const Location& b) {
            return std::tie(a.path, a.range.line, a.range.start) < std::tie(b.path, b.range.line, b.range.start);
        });
        locations(id, out);
    }

    void highlights(const Value& id, const Value* params)
    {
        std::vector<Location> out;
        const auto place = placeOf(params);
        if (place)
            for (const Hit& hit : hitsAt(*place))
                for (const Location& l : uses(hit, true))
                    if (l.path == place->path && std::find(out.begin(), out.end(), l) == out.end())
                        out.push_back(l);
        reply(id, [&](Writer& w) {
            w.StartArray();
            for (const Location& l : out) {
                w.StartObject();
                w.Key("range");
                putRange(w, l.range);
                w.Key("kind");
                w.Int(1); // Text
                w.EndObject();
            }
            w.EndArray();
        });
    }

    void hover(const Value& id, const Value* params)
    {
        const auto place = placeOf(params);
        std::vector<Hit> hits = place ? hitsAt(*place) : std::vector<Hit>{};
        if (hits.empty()) {
            reply(id, [](Writer& w) { w.Null(); });
            return;
        }
        // Only the first hit is shown, that of the first project holding the file.
        const Hit& hit = hits.front();
        const Project& project = *hit.ref.project;
        QStringList parts;
        if (hit.file >= 0) {
            const code::CodeFile& file = project.code.files[size_t(hit.file)];
            parts.append(u"```vb\n"_s + file.names.join(u", "_s) + u"\n```\n\n"_s + file.path);
        } else if (hit.local) {
            // A local shows its declaration line as it stands in the text, and how often its
            // procedure uses it.
            parts.append(u"```vb\n"_s + lineOf(project.paths[size_t(hit.ref.file)], hit.local->line - 1).trimmed() +
                         u"\n```"_s);
            parts.append(hit.local->uses == 0 ? u"not used in its procedure"_s
                                              : u"used %1 times in its procedure"_s.arg(hit.local->uses));
        } else {
            for (int t : hit.targets) {
                const code::Target& target = project.code.targets[size_t(t)];
                const auto where = declarationOf(project, t);
                QString text = u"```vb\n"_s;
                // The declaration's line as written, else its kind and name when the declaration
                // has no place.
                if (where)
                    text += lineOf(where->path, where->range.line).trimmed();
                else
                    text += code::symbolKindText(target.kind) + u' ' + target.name;
                text += u"\n```"_s;
                if (target.procedure >= 0) {
                    const code::CodeFile& file = project.code.files[size_t(target.file)];
                    const code::Procedure& p = file.code.procedures[size_t(target.procedure)];
                    QStringList comments;
                    for (const code::CommentLine& c : file.code.commentsOf(p))
                        comments.append(QString(std::max(c.level - 1, 0), u'　') + file.code.text(c).toString());
                    if (!comments.isEmpty())
                        text += u"\n\n"_s + comments.join(u"  \n"_s);
                }
                const bool live = project.code.live[size_t(t)] != 0;
                const bool exposed = project.code.exposed[size_t(t)] != 0;
                const int callers = int(project.code.callsTo(t).size());
                // Exposed comes before live and live before dead; a target with one caller reads
                // "exposed · 1 use · path".
                text += u"\n\n"_s +
                        (exposed ? u"exposed"_s
                         : live  ? u"live"_s
                                 : u"dead"_s) +
                        u" · "_s + (callers == 1 ? u"1 use"_s : u"%1 uses"_s.arg(callers)) + u" · "_s +
                        project.code.files[size_t(target.file)].path;
                parts.append(text);
            }
        }
        // Each of several targets gets its section, separated by Markdown horizontal rules.
        const QString value = parts.join(u"\n\n---\n\n"_s);
        reply(id, [&](Writer& w) {
            w.StartObject();
            w.Key("contents");
            w.StartObject();
            w.Key("kind");
            w.String("markdown");
            w.Key("value");
            put(w, value);
            w.EndObject();
            w.Key("range");
            putRange(w, hit.range);
            w.EndObject();
        });
    }

    static void putSymbol(Writer& w, const QString& name, const QString& detail, int kind, const Range& range,
                          const Range& selection, const std::function<void()>& children = {})
    {
        w.StartObject();
        w.Key("name");
        // The protocol asks for a name that is not empty.
        put(w, name.isEmpty() ? u"?"_s : name);
        if (!detail.isEmpty()) {
            w.Key("detail");
            put(w, detail);
        }
        w.Key("kind");
        w.Int(kind);
        w.Key("range");
        putRange(w, range);
        w.Key("selectionRange");
        putRange(w, selection);
        // A leaf has no children member; an empty array is written only when a callback is given
        // that writes nothing.
        if (children) {
            w.Key("children");
            w.StartArray();
            children();
            w.EndArray();
        }
        w.EndObject();
    }

    void documentSymbols(const Value& id, const Value* params)
    {
        const QString path = pathOfUri(textOf(member(member(params, "textDocument"), "uri")));
        const std::vector<FileRef> refs = path.isEmpty() ? std::vector<FileRef>{} : workspace.filesAt(path);
        if (refs.empty()) {
            reply(id, [](Writer& w) {
                w.StartArray();
                w.EndArray();
            });
            return;
        }
        // The first project holding the file answers alone.
        const FileRef& ref = refs.front();
        const code::FileCode& file = ref.code().code;
        const std::vector<ControlPlace>& controls = ref.project->controls[size_t(ref.file)];
        reply(id, [&](Writer& w) {
            w.StartArray();
            // The form's controls, nested as they are in frames and picture boxes.
            size_t c = 0;
            // The controls come in file order with their depths; nest writes the run at one depth
            // and, right after a control, the deeper run as its children. Depths 0, 1, 1, 0 give
            // two top controls, the first with two children.
            std::function<void(int)> nest = [&](int depth) {
                while (c < controls.size() && controls[c].depth == depth) {
                    const ControlPlace& control = controls[c++];
                    const Range at = onLine(control.line, control.column, int(control.name.size()));
                    const bool hasChildren = c < controls.size() && controls[c].depth > depth;
                    putSymbol(w, control.name, control.type, 19, at, at,
                              hasChildren ? std::function<void()>([&] { nest(depth + 1); }) : std::function<void()>());
                }
            };
            // A run that starts deeper than the run before it ended, say a first control at depth
            // 2, is written at the top level from its own depth.
            while (c < controls.size())
                nest(controls[c].depth);
            for (size_t s = 0; s < file.symbols.size(); ++s) {
                const code::ModuleSymbol& sym = file.symbols[s];
                if (sym.kind == code::SymbolKind::EnumMember)
                    continue; // inside its Enum
                const Range at = onLine(sym.line - 1, sym.column - 1, int(sym.name.size()));
                std::function<void()> children;
                // Enum members are written under their Enum: their enumIndex is the Enum's index
                // in symbols.
                if (sym.kind == code::SymbolKind::Enum)
                    children = [&] {
                        for (const code::ModuleSymbol& m : file.symbols)
                            if (m.kind == code::SymbolKind::EnumMember && m.enumIndex == int(s)) {
                                const Range r = onLine(m.line - 1, m.column - 1, int(m.name.size()));
                                putSymbol(w, m.name, {}, 22, r, r);
                            }
                    };
                else if (sym.kind == code::SymbolKind::Type)
                    children = [&] {
                        for (const code::FileCode::TypeMember& m : file.typeMembers)
                            if (m.typeIndex == int(s)) {
                                const Range r = onLine(m.line - 1, m.column - 1, int(m.name.size()));
                                putSymbol(w, m.name, {}, 8, r, r);
                            }
                    };
                putSymbol(w, sym.name, sym.type, lspKind(sym.kind), at, at, children);
            }
            // Procedures come last; their range is the whole procedure and their selection its
            // name.
            for (const code::Procedure& p : file.procedures) {
                const Range whole = procedureRange(p);
                const Range name = onLine(p.line - 1, p.column - 1, int(p.name.size()));
                putSymbol(w, p.name, code::scopeText(p.scope) + u' ' + code::symbolKindText(p.kind), lspKind(p.kind),
                          whole, name);
            }
            w.EndArray();
        });
    }

    // A procedure's lines, whole: up to the start of the line after its last.
    static Range procedureRange(const code::Procedure& p) { return {p.firstLine() - 1, 0, p.lastLine, 0}; }

    void workspaceSymbols(const Value& id, const Value* params)
    {
        const QString query = textOf(member(params, "query"));
        // At most 1000 symbols, counted across every project; the match is a substring test that
        // ignores case, so an empty query lists everything up to the limit.
        constexpr int kMost = 1000;
        int count = 0;
        reply(id, [&](Writer& w) {
            w.StartArray();
            std::vector<Location> seen;
            for (const auto* list : {&workspace.projects()}) {
                for (const auto& project : *list) {
                    const code::ProjectCode& code = project->code;
                    for (size_t t = 0; t < code.targets.size() && count < kMost; ++t) {
                        const code::Target& target = code.targets[t];
                        if (!target.name.contains(query, Qt::CaseInsensitive))
                            continue;
                        const auto where = declarationOf(*project, int(t));
                        // A target held by several projects, declared at one place, is listed
                        // once, by the first project.
                        if (!where || std::find(seen.begin(), seen.end(), *where) != seen.end())
                            continue;
                        seen.push_back(*where);
                        ++count;
                        w.StartObject();
                        w.Key("name");
                        put(w, target.name);
                        w.Key("kind");
                        w.Int(lspKind(target.kind));
                        w.Key("containerName");
                        put(w, code.files[size_t(target.file)].path);
                        w.Key("location");
                        putLocation(w, *where);
                        w.EndObject();
                    }
                }
            }
            w.EndArray();
        });
    }

    // ---- call hierarchy ----

    // An item for a procedure target; its data is the place of its name, found again when the
    // client asks for its calls (a change may have renumbered the targets meanwhile).
    void putItem(Writer& w, const Project& project, int target)
    {
        const code::Target& t = project.code.targets[size_t(target)];
        const QString path = project.paths[size_t(t.file)];
        Range name;
        declarationRange(project, target, name);
        Range whole = name;
        if (t.procedure >= 0) {
            const code::Procedure& p = project.code.files[size_t(t.file)].code.procedures[size_t(t.procedure)];
            whole = procedureRange(p);
        }
        w.StartObject();
        w.Key("name");
        put(w, t.name);
        w.Key("kind");
        w.Int(lspKind(t.kind));
        w.Key("detail");
        put(w, project.code.files[size_t(t.file)].path);
        w.Key("uri");
        put(w, uriOf(path));
        w.Key("range");
        putRange(w, whole);
        w.Key("selectionRange");
        putRange(w, name);
        w.Key("data");
        w.StartObject();
        w.Key("line");
        w.Int(name.line);
        w.Key("character");
        w.Int(name.start);
        w.EndObject();
        w.EndObject();
    }

    void prepareCallHierarchy(const Value& id, const Value* params)
    {
        const auto place = placeOf(params);
        std::vector<std::pair<const Project*, int>> items;
        std::vector<Location> seen; // one item for a procedure that several projects hold
        if (place)
            for (const Hit& hit : hitsAt(*place))
                for (int t : hit.targets) {
                    const auto where = declarationOf(*hit.ref.project, t);
                    // Only procedures and Declares with a declared place; the same declaration
                    // from several projects becomes one item, the first project's.
                    if (!callable(hit.ref.project->code.targets[size_t(t)].kind) || !where ||
                        std::find(seen.begin(), seen.end(), *where) != seen.end())
                        continue;
                    seen.push_back(*where);
                    items.emplace_back(hit.ref.project, t);
                }
        if (items.empty()) {
            // Null, not an empty array, when nothing callable stands at the place.
            reply(id, [](Writer& w) { w.Null(); });
            return;
        }
        reply(id, [&](Writer& w) {
            w.StartArray();
            for (const auto& [project, t] : items)
                putItem(w, *project, t);
            w.EndArray();
        });
    }

    void calls(const Value& id, const Value* params, bool incoming)
    {
        const Value* item = member(params, "item");
        const QString path = pathOfUri(textOf(member(item, "uri")));
        const Value* data = member(item, "data");
        // data first, the place putItem stored; without it, the start of the selection, which
        // putItem set to that same place.
        auto at = position(data);
        if (!at)
            at = position(member(member(item, "selectionRange"), "start"));
        std::vector<Hit> hits;
        if (!path.isEmpty() && at)
            hits = hitsAt({path, *at});
        // The calls, grouped by the procedure at their other end; a procedure that several
        // projects hold is one end, its calls those of any of them.
        struct End
        {
            const Project* project;
            int target;
            Location where;
            std::vector<Range> ranges;
        };
        std::vector<End> ends;
        for (const Hit& hit : hits) {
            const Project& project = *hit.ref.project;
            const code::ProjectCode& code = project.code;
            for (int t : hit.targets) {
                if (!callable(code.targets[size_t(t)].kind))
                    continue;
                // Incoming: every reference to the target, from anywhere in the project; outgoing:
                // the calls made inside the target's own procedure.
                for (int r : incoming ? std::vector<int>(code.callsTo(t).begin(), code.callsTo(t).end())
                                      : callsMadeBy(code, t)) {
                    const code::Reference& ref = code.references[size_t(r)];
                    // Incoming, the other end is the procedure around the reference; a reference
                    // outside any procedure (procedure -1) gives -1 and is dropped.
                    const int other = incoming
                                          ? (ref.procedure >= 0 ? code.procedureTarget(ref.file, ref.procedure) : -1)
                                          : ref.target;
                    const auto where = other < 0 ? std::nullopt : declarationOf(project, other);
                    if (!where)
                        continue; // a use in the declarations, not a call from a procedure
                    const Range range = onLine(ref.line - 1, ref.column - 1, nameLength(code, ref.target));
                    // Ends are told apart by their declaration's place, so the same caller seen
                    // through two projects is one end; its ranges are kept once per line and
                    // start.
                    auto found =
                        std::find_if(ends.begin(), ends.end(), [&](const End& e) { return e.where == *where; });
                    if (found == ends.end()) {
                        ends.push_back({&project, other, *where, {range}});
                    } else if (std::none_of(found->ranges.begin(), found->ranges.end(), [&](const Range& x) {
                                   return x.line == range.line && x.start == range.start;
                               })) {
                        found->ranges.push_back(range);
                    }
                }
            }
        }
        reply(id, [&](Writer& w) {
            w.StartArray();
            for (const End& e : ends) {
                w.StartObject();
                // fromRanges are the places of the calls: in the caller for incoming calls, in the
                // asked procedure for outgoing ones.
                w.Key(incoming ? "from" : "to");
                putItem(w, *e.project, e.target);
                w.Key("fromRanges");
                w.StartArray();
                for (const Range& r : e.ranges)
                    putRange(w, r);
                w.EndArray();
                w.EndObject();
            }
            w.EndArray();
        });
    }

    // The references a procedure makes to procedures, Declared ones among them, in their order.
    static std::vector<int> callsMadeBy(const code::ProjectCode& code, int target)
    {
        std::vector<int> out;
        const code::Target& t = code.targets[size_t(target)];
        if (t.procedure < 0)
            return out; // a Declare: its code is elsewhere
        // References must be sorted by file; all of the file's are scanned, and those of the
        // procedure that name a callable target kept.
        const auto from = std::lower_bound(code.references.begin(), code.references.end(), t.file,
                                           [](const code::Reference& r, int file) { return r.file < file; });
        for (auto r = from; r != code.references.end() && r->file == t.file; ++r) {
            const code::SymbolKind kind = code.targets[size_t(r->target)].kind;
            if (r->procedure == t.procedure && callable(kind))
                out.push_back(int(r - code.references.begin()));
        }
        return out;
    }

    // ---- folding ----

    void foldingRanges(const Value& id, const Value* params)
    {
        const QString path = pathOfUri(textOf(member(member(params, "textDocument"), "uri")));
        const auto text = path.isEmpty() ? std::nullopt : workspace.text(path);
        std::vector<std::pair<int, int>> ranges; // 0-based first and last line
        if (text) {
            // Blocks by the words that open and close them, procedures among them.
            const TextDocument doc(*text);
            // The form's design part is passed over; lexing starts after it, counting lines from
            // design.lines + 1 so that tokens carry the file's own line numbers.
            const engine::DesignPart design = engine::formDesignPart(*text);
            code::Lexer lexer(QStringView(*text).sliced(design.end), int(design.lines) + 1);
            std::vector<code::Token> statement;
            // A stack of the open blocks: the closing words each one waits for, and its first
            // line.
            std::vector<std::pair<QString, int>> open; // the closing word looked for, first line
            const auto opens = [](const std::vector<code::Token>& s) -> QString {
                size_t k = 0;
                // Leading labels are passed over, then the scope words before a declaration.
                while (k < s.size() && s[k].kind == code::TokenKind::Label)
                    ++k;
                while (k < s.size() && (s[k].isWord(u"Public") || s[k].isWord(u"Private") || s[k].isWord(u"Friend") ||
                                        s[k].isWord(u"Static") || s[k].isWord(u"Global")))
                    ++k;
                if (k >= s.size())
                    return {};
                const code::Token& t = s[k];
                if (t.isWord(u"Sub"))
                    return u"End Sub"_s;
                if (t.isWord(u"Function"))
                    return u"End Function"_s;
                if (t.isWord(u"Property"))
                    return u"End Property"_s;
                // Type opens a block only when a name follows it.
                if (t.isWord(u"Type") && k + 1 < s.size() && s[k + 1].kind == code::TokenKind::Identifier)
                    return u"End Type"_s;
                if (t.isWord(u"Enum"))
                    return u"End Enum"_s;
                if (t.isWord(u"Select"))
                    return u"End Select"_s;
                if (t.isWord(u"With"))
                    return u"End With"_s;
                if (t.isWord(u"For"))
                    return u"Next"_s;
                if (t.isWord(u"Do"))
                    return u"Loop"_s;
                if (t.isWord(u"While"))
                    return u"Wend"_s;
                // An If whose line ends in Then opens a block; a one-line If, with statements
                // after Then, opens nothing.
                if (t.isWord(u"If")) {
                    // A block If ends its line with Then.
                    size_t e = s.size();
                    while (e > k && s[e - 1].kind == code::TokenKind::End)
                        --e;
                    if (e > k && s[e - 1].isWord(u"Then"))
                        return u"End If"_s;
                }
                return {};
            };
            const auto closes = [](const std::vector<code::Token>& s) -> QString {
                size_t k = 0;
                while (k < s.size() && s[k].kind == code::TokenKind::Label)
                    ++k;
                if (k >= s.size())
                    return {};
                // End with a word after it names the block it closes ("End Sub", "End If"); a lone
                // End closes nothing.
                if (s[k].isWord(u"End") && k + 1 < s.size() && s[k + 1].kind == code::TokenKind::Identifier)
                    return u"End "_s + s[k + 1].text.toString();
                if (s[k].isWord(u"Next") || s[k].isWord(u"Loop") || s[k].isWord(u"Wend"))
                    return s[k].text.toString();
                return {};
            };
            while (lexer.next(statement)) {
                if (statement.empty())
                    continue;
                const int line = statement.front().line - 1;
                if (const QString close = closes(statement); !close.isEmpty()) {
                    // The innermost open block waiting for the same closing words is closed,
                    // compared ignoring case; blocks opened inside it and never closed are dropped
                    // with it.
                    for (auto o = open.rbegin(); o != open.rend(); ++o) {
                        if (o->first.compare(close, Qt::CaseInsensitive) == 0) {
                            const int lastLine = statement.back().line - 1;
                            // A block on a single line gives no range.
                            if (lastLine > o->second)
                                ranges.emplace_back(o->second, lastLine);
                            // std::next(o).base() is the matched entry as a forward iterator: it
                            // and every entry after it go.
                            open.erase(std::next(o).base(), open.end());
                            break;
                        }
                    }
                    // A closing statement never opens a block.
                    continue;
                }
                if (const QString close = opens(statement); !close.isEmpty())
                    open.emplace_back(close, line);
            }
        }
        // Sorted by first line, then last, the order the pairs compare in.
        std::sort(ranges.begin(), ranges.end());
        reply(id, [&](Writer& w) {
            w.StartArray();
            for (const auto& [first, last] : ranges) {
                w.StartObject();
                w.Key("startLine");
                w.Int(first);
                w.Key("endLine");
                w.Int(last);
                w.EndObject();
            }
            w.EndArray();
        });
    }
};

Server::Server(Send send, Log log, bool guessCodePage)
    : m(std::make_unique<Impl>(*this, std::move(send), std::move(log), guessCodePage))
{
}
Server::~Server() = default;

void Server::handle(const std::string& body)
{
    m->handle(body);
}

// Called by runServer before a batch is handled, so a cancel that comes in the same batch as its
// request still finds it.
void Server::cancel(const QByteArray& id)
{
    m->cancelled.insert(id);
}

void Server::flush()
{
    m->flush();
}

int runServer(int in, int out, bool guessCodePage)
{
    // Standard output carries the protocol's messages and nothing else.
    const auto send = [out](const QByteArray& body) {
        // Writes the whole framed message, going on after a signal or a short write, and stopping
        // quietly when the output fails.
        const QByteArray message = frame(body);
        qsizetype done = 0;
        while (done < message.size()) {
            const ssize_t n = ::write(out, message.constData() + done, size_t(message.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // the client went away; the end of the input follows
            done += n;
        }
    };
    const auto log = [](const QString& line) {
        // The log goes to standard error, flushed line by line, so that it never mixes with the
        // protocol on standard output.
        const QByteArray text = "kivradoc lsp: " + line.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
    };
    Server server(send, log, guessCodePage);

    // A thread reads the input, so that a cancel that arrives while a request is handled is
    // seen before the requests after it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MessageReader::Item> items;
    bool ended = false;
    // The reader thread owns its MessageReader: it hands whole items over under the mutex and
    // returns at the end of input or on a read error, after finish.
    std::thread reader([&] {
        MessageReader messages;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                messages.finish();
            else
                messages.feed(buffer, size_t(n));
            std::lock_guard lock(mutex);
            while (auto item = messages.next())
                items.push_back(std::move(*item));
            if (n <= 0)
                ended = true;
            arrived.notify_one();
            if (n <= 0)
                return;
        }
    });
    for (;;) {
        std::deque<MessageReader::Item> batch;
        {
            std::unique_lock lock(mutex);
            // Before sleeping, flush runs with the lock released, so the reader can keep queuing
            // while diagnostics go out.
            if (items.empty() && !ended) {
                lock.unlock();
                server.flush(); // nothing waits: the files changed meanwhile are read now
                lock.lock();
            }
            // wait tests the condition first, so items that came during flush are taken at once.
            arrived.wait(lock, [&] { return !items.empty() || ended; });
            if (items.empty() && ended)
                break;
            // The whole queue is taken at once, so the cancels in it are found before any request
            // of it is handled.
            batch.swap(items);
        }
        // The cancels of the batch first: they may name requests before them.
        for (const MessageReader::Item& item : batch) {
            // A quick text search first; only bodies that hold the method's name are parsed. The
            // id goes to cancel as its JSON text, the same form idText makes.
            if (!item.error.isEmpty() || item.body.find("$/cancelRequest") == std::string::npos)
                continue;
            rapidjson::Document doc;
            doc.Parse(item.body.data(), item.body.size());
            if (doc.IsObject() && doc.HasMember("params") && doc["params"].IsObject() &&
                doc["params"].HasMember("id")) {
                rapidjson::StringBuffer buffer;
                Writer w(buffer);
                doc["params"]["id"].Accept(w);
                server.cancel(QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())));
            }
        }
        for (const MessageReader::Item& item : batch) {
            if (!item.error.isEmpty()) {
                log(item.error);
                continue;
            }
            server.handle(item.body);
            // Messages after exit in the same batch are not handled.
            if (server.exited())
                break;
        }
        if (server.exited())
            break;
    }
    // The reader may wait for input that never comes: the process ends without it.
    reader.detach();
    // The server's exitCode after exit; input that ends without exit gives 1.
    return server.exited() ? server.exitCode() : 1;
}

} // namespace kivra::lsp
