/*
 * Tests the language server from outside by feeding JSON-RPC messages to an in-process lsp::Server
 * through Session, which records every outgoing message and log line, and then inspecting the
 * answers and the published diagnostics. Further tests cover MessageReader framing, TextDocument
 * positions and edits in UTF-16 units, and the built program run as a child process whose standard
 * output must hold only frames. Sources come from the fixture folder, the sample folder, or
 * temporary projects written in the CP932 code page. Every server test calls start() first,
 * because requests sent before initialize are refused with -32002.
 */
#include "lsp/protocol.h"
#include "lsp/server.h"
#include "lsp/textdocument.h"

#include "code/codereader.h"
#include "platform/codepage.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using kivra::lsp::Position;
using kivra::lsp::TextDocument;

namespace {

// The fixture folder with a trailing slash, so that relative names can be appended directly;
// KIVRA_FIXTURES_DIR is a string macro joined to "/" at compile time.
const QString kFixtures = QStringLiteral(KIVRA_FIXTURES_DIR "/");

// Canonical paths make these URIs equal to the ones the server builds from resolved files.
// QFileInfo::canonicalFilePath is empty for a file that does not exist, so such paths are used as
// given, as for the deleted or never-written files below.
QString uriOf(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath().isEmpty() ? path
                                                                             : QFileInfo(path).canonicalFilePath())
        .toString(QUrl::FullyEncoded);
}

// Compact JSON bytes, used both as request bodies and as readable text in failure messages.
QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A server and what it sent, driven message by message as a client would.
class Session
{
public:
    // The first callback receives each body the server sends, parsed and kept in order; the second
    // receives log lines. Members are built in declaration order and sent and log come before
    // server, so both exist before the server can call back.
    Session()
        : server([this](const QByteArray& body) { sent.append(QJsonDocument::fromJson(body).object()); },
                 [this](const QString& line) { log.append(line); })
    {
    }

    // Sends a request with the next id and returns the response that carries that id and no
    // method. Server-to-client requests also carry a method, so they are skipped. Only answers
    // sent before handle returns are found; otherwise the result is an empty object.
    QJsonObject request(const QString& method, const QJsonValue& params = QJsonObject())
    {
        // Ids start at 1; a test can set lastId to choose the next id, as the cancellation check
        // does.
        const int id = ++lastId;
        handle(json({{u"jsonrpc"_s, u"2.0"_s}, {u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}}));
        for (const QJsonObject& m : sent)
            if (m.contains(u"id"_s) && m[u"id"_s].toInt() == id && !m.contains(u"method"_s))
                return m;
        return {};
    }
    // Fails the test without stopping it when an error comes back, and still returns the result
    // member so the caller's own check runs.
    QJsonValue result(const QString& method, const QJsonValue& params)
    {
        const QJsonObject answer = request(method, params);
        EXPECT_FALSE(answer.contains(u"error"_s)) << json(answer).toStdString();
        return answer[u"result"_s];
    }
    // A notification has no id, so the server sends no answer to it.
    void notify(const QString& method, const QJsonValue& params = QJsonObject())
    {
        handle(json({{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}}));
    }
    // Raw bytes are passed on unchanged, so bodies that are not valid JSON can be sent too.
    void handle(const QByteArray& body) { server.handle(body.toStdString()); }

    // Runs the initialize/initialized handshake that every other request needs. The options become
    // initializationOptions; the tests use "project" to name one .vbp file and "config" to name a
    // settings file.
    void start(const QString& root, const QJsonObject& options = {})
    {
        request(u"initialize"_s, QJsonObject{{u"rootUri"_s, uriOf(root)},
                                             {u"capabilities"_s, QJsonObject()},
                                             {u"initializationOptions"_s, options}});
        notify(u"initialized"_s);
    }

    // The diagnostics last published for a file.
    QJsonArray diagnostics(const QString& path) const
    {
        const QString uri = uriOf(path);
        // The list is searched from the newest message back, so a file that was published again
        // after an edit gets its latest list. An empty array can mean that no findings exist or
        // that nothing was ever published.
        for (auto m = sent.rbegin(); m != sent.rend(); ++m)
            if ((*m)[u"method"_s] == u"textDocument/publishDiagnostics"_s && (*m)[u"params"_s][u"uri"_s] == uri)
                return (*m)[u"params"_s][u"diagnostics"_s].toArray();
        return {};
    }

    // Position parameters with a zero-based line and character, the form that definition, hover,
    // references and call hierarchy take.
    static QJsonObject at(const QString& path, int line, int character)
    {
        return {{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(path)}}},
                {u"position"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, character}}}};
    }

    // Every parsed message the server has sent, in order; it is never cleared, so searches run
    // over the whole session.
    QList<QJsonObject> sent;
    QStringList log;
    lsp::Server server;
    // The id of the last request; the next request uses lastId + 1.
    int lastId = 0;
};

// "file:line:character" of each location, file by its name.
QStringList places(const QJsonValue& locations)
{
    QStringList out;
    for (const QJsonValue& l : locations.toArray()) {
        const QJsonObject start = l[u"range"_s][u"start"_s].toObject();
        out.append(QFileInfo(QUrl(l[u"uri"_s].toString()).toLocalFile()).fileName() + u':' +
                   QString::number(start[u"line"_s].toInt()) + u':' + QString::number(start[u"character"_s].toInt()));
    }
    // Sorting makes the comparisons independent of the order the server returns.
    out.sort();
    return out;
}

} // namespace

TEST(LspMessages, FramesAreCutOutOfAnyStreamOfBytes)
{
    lsp::MessageReader reader;
    const QByteArray one = lsp::frame(R"({"a":1})");
    const QByteArray two = lsp::frame(R"({"b":"日本"})");
    // The stream holds a valid frame, a header block with no Content-Length, a length far above
    // any limit, a second valid frame, and a block with another field plus a lower-case,
    // space-padded Content-Length. Only the first three results are checked.
    const QByteArray all = one + "Garbage-Line\r\n\r\n" + "Content-Length: 99999999999\r\n\r\n" + two +
                           "Content-Type: x\r\ncontent-length:  7 \r\n\r\n{\"c\":3}";
    // Byte by byte and all at once alike.
    for (const int step : {1, 5, int(all.size())}) {
        SCOPED_TRACE(step);
        lsp::MessageReader r;
        // The last chunk is clipped with std::min, so a step that does not divide the size never
        // reads past the end.
        for (qsizetype i = 0; i < all.size(); i += step)
            r.feed(all.constData() + i, size_t(std::min<qsizetype>(step, all.size() - i)));
        QStringList got;
        // next() returns items until none is ready; an item with a non-empty error is recorded as
        // "error".
        while (auto item = r.next())
            got.append(item->error.isEmpty() ? QString::fromStdString(item->body) : u"error"_s);
        // The oversized length swallows what follows up to its end: the stream is not resynced
        // within it, and only the bytes after it are read again.
        EXPECT_EQ(got.first(), u"{\"a\":1}"_s);
        // QStringList::value returns an empty string for a missing index, so too few results fail
        // the comparison instead of crashing.
        EXPECT_EQ(got.value(1), u"error"_s);
        EXPECT_EQ(got.value(2), u"error"_s);
    }
    // A body too long is passed over as it comes, and the next message is read.
    lsp::MessageReader big;
    // The header claims one byte more than lsp::kMaxBody.
    const QByteArray header = "Content-Length: " + QByteArray::number(qint64(lsp::kMaxBody) + 1) + "\r\n\r\n";
    big.feed(header.constData(), size_t(header.size()));
    const QByteArray chunk(1 << 20, 'x');
    // Exactly kMaxBody + 1 bytes are fed in 1 MiB pieces, so the reader has to pass over the body
    // as it arrives rather than read it in one go.
    for (size_t left = lsp::kMaxBody + 1; left > 0;) {
        const size_t n = std::min(left, size_t(chunk.size()));
        big.feed(chunk.constData(), n);
        left -= n;
    }
    big.feed(one.constData(), size_t(one.size()));
    // The first item belongs to the oversized body; the frame after it must still be read intact.
    ASSERT_TRUE(big.next().has_value());
    const auto after = big.next();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->body, "{\"a\":1}");
    // A message cut short by the end of the input is an error.
    reader.feed("Content-Length: 10\r\n\r\n{\"a\"", 26);
    // finish() marks the end of input, so the partial body is reported as an error instead of
    // waiting for more bytes.
    reader.finish();
    const auto cut = reader.next();
    ASSERT_TRUE(cut.has_value());
    EXPECT_FALSE(cut->error.isEmpty());
}

TEST(LspDocument, LinesEndsAndEditsInUtf16Units)
{
    TextDocument doc(u"a\r\nb😀c\nd\re"_s);
    // \r\n, \n and a lone \r each end a line, which gives four lines.
    EXPECT_EQ(doc.lineCount(), 4);
    EXPECT_EQ(doc.line(1), u"b😀c"_s);
    EXPECT_EQ(doc.offset({1, 3}), 6); // the pair counts as two units
    EXPECT_FALSE(doc.offset({1, 5}).has_value());
    EXPECT_FALSE(doc.offset({4, 0}).has_value());
    // The range {1,1} to {1,3} covers exactly the two units of the emoji, which are replaced by
    // text that adds a line.
    doc.replace({1, 1}, {1, 3}, u"X\nY"_s);
    EXPECT_EQ(doc.text(), u"a\r\nbX\nYc\nd\re"_s);
    doc.replace({9, 0}, {9, 9}, u"!"_s); // past the end: at the end
    EXPECT_EQ(doc.text(), u"a\r\nbX\nYc\nd\re!"_s);
}

TEST(LspServer, LifecycleAndBadRequests)
{
    Session s;
    // -32002 is the protocol's code for a request sent before initialize.
    EXPECT_EQ(s.request(u"textDocument/hover"_s)[u"error"_s][u"code"_s].toInt(), -32002);
    s.start(kFixtures + u"code"_s);
    // -32601: method not found. -32700, below, is the parse error for a body that is not JSON; it
    // is the latest message sent.
    EXPECT_EQ(s.request(u"no/such/method"_s)[u"error"_s][u"code"_s].toInt(), -32601);
    s.handle("{not json");
    EXPECT_EQ(s.sent.last()[u"error"_s][u"code"_s].toInt(), -32700);
    // A cancelled request is answered as such; the next one as usual.
    s.server.cancel("7");
    s.lastId = 6;
    EXPECT_EQ(s.request(u"workspace/symbol"_s, QJsonObject{{u"query"_s, u"x"_s}})[u"error"_s][u"code"_s].toInt(),
              -32800);
    EXPECT_TRUE(s.request(u"workspace/symbol"_s, QJsonObject{{u"query"_s, u"x"_s}})[u"result"_s].isArray());
    EXPECT_TRUE(s.request(u"shutdown"_s)[u"result"_s].isNull());
    s.notify(u"exit"_s);
    // exit after shutdown ends the server with code 0; exit without a prior shutdown, as in the
    // second session, gives 1.
    EXPECT_TRUE(s.server.exited());
    EXPECT_EQ(s.server.exitCode(), 0);

    Session abrupt;
    abrupt.start(kFixtures + u"code"_s);
    abrupt.notify(u"exit"_s);
    EXPECT_EQ(abrupt.server.exitCode(), 1);
}

// The findings of check, each where check puts it, with its rule as the code.
TEST(LspServer, DiagnosticsAreChecksFindings)
{
    Session s;
    // The project option limits this session to Code.vbp, so each file gets only that project's
    // findings. The second session names no project, so every project in the folder is read.
    s.start(kFixtures + u"code"_s, {{u"project"_s, u"Code.vbp"_s}});
    code::ProjectReport report;
    code::ProjectCode code;
    // Expected findings come from the same code reader the check command uses.
    ASSERT_TRUE(code::readProjectCode(kFixtures + u"code/Code.vbp"_s, report, code));
    // Both projects of the folder share every file: a file gets what both find in it.
    Session both;
    both.start(kFixtures + u"code"_s);
    code::ProjectReport dllReport;
    code::ProjectCode dll;
    ASSERT_TRUE(code::readProjectCode(kFixtures + u"code/CodeDll.vbp"_s, dllReport, dll));
    // Files are addressed by their index in Code.vbp's report, and the DLL project's findings are
    // matched through that same index f.
    for (size_t f = 0; f < code.files.size(); ++f) {
        const QString path = QFileInfo(report.files[f].path).canonicalFilePath();
        QStringList expected;
        QStringList shared;
        for (const code::Finding& finding : code.findings)
            if (finding.file == int(f)) {
                const QString key = u"%1:%2 %3"_s.arg(finding.line - 1).arg(finding.column - 1).arg(finding.rule);
                expected.append(key);
                // A finding counts as shared only if the DLL project reports the same rule at the
                // same place with the same message.
                if (std::any_of(dll.findings.begin(), dll.findings.end(), [&](const code::Finding& d) {
                        return d.file == int(f) && d.line == finding.line && d.column == finding.column &&
                               d.rule == finding.rule && d.message() == finding.message();
                    }))
                    shared.append(key);
            }
        QStringList sharedGot;
        for (const QJsonValue& d : both.diagnostics(path))
            sharedGot.append(u"%1:%2 %3"_s.arg(d[u"range"_s][u"start"_s][u"line"_s].toInt())
                                 .arg(d[u"range"_s][u"start"_s][u"character"_s].toInt())
                                 .arg(d[u"code"_s].toString()));
        // QStringList equality depends on order, so the server must publish the diagnostics in the
        // order the reader found them.
        EXPECT_EQ(sharedGot, shared) << path.toStdString();
        QStringList got;
        bool tagged = true;
        for (const QJsonValue& d : s.diagnostics(path)) {
            got.append(u"%1:%2 %3"_s.arg(d[u"range"_s][u"start"_s][u"line"_s].toInt())
                           .arg(d[u"range"_s][u"start"_s][u"character"_s].toInt())
                           .arg(d[u"code"_s].toString()));
            // Tag 1 is the protocol's "unnecessary" tag; every unused-* diagnostic must carry it.
            if (d[u"code"_s].toString().startsWith(u"unused-"_s))
                tagged = tagged && d[u"tags"_s].toArray().contains(1);
        }
        EXPECT_EQ(got, expected) << path.toStdString();
        EXPECT_TRUE(tagged);
    }
    // Makes sure at least one file was compared against a non-empty list, so the loop cannot pass
    // without checking anything.
    EXPECT_FALSE(s.diagnostics(kFixtures + u"code/modMain.bas"_s).isEmpty());
}

TEST(LspServer, DefinitionsOfEveryKind)
{
    Session s;
    s.start(kFixtures + u"code"_s);
    const QString mod = kFixtures + u"code/modMain.bas"_s;
    const QString frm = kFixtures + u"code/frmMain.frm"_s;
    // Each case gives a zero-based position and the sorted places expected. A form named by itself
    // leads to the start of its file, a late-bound member lists every candidate, and blanks or
    // positions beyond the line or file give an empty list rather than an error.
    const struct
    {
        const char* what;
        QString path;
        int line;
        int character;
        QStringList expected;
    } cases[] = {
        {"a procedure", mod, 32, 5, {u"modMain.bas:39:12"_s}},
        {"a Declare", mod, 30, 14, {u"modMain.bas:3:24"_s}},
        {"a constant in a declaration", mod, 6, 22, {u"modMain.bas:5:13"_s}},
        {"an enum member", mod, 31, 10, {u"modMain.bas:18:4"_s}},
        {"a control", frm, 21, 6, {u"frmMain.frm:6:20"_s}},
        {"a control's event handler", frm, 25, 14, {u"frmMain.frm:3:26"_s}},
        {"a WithEvents handler", frm, 36, 14, {u"frmMain.frm:17:19"_s}},
        {"a late-bound member: every candidate", mod, 45, 7, {u"clsDoc.cls:27:11"_s}},
        {"a form named by itself", mod, 36, 6, {u"frmMain.frm:0:0"_s}},
        {"a local", mod, 41, 5, {u"modMain.bas:40:8"_s}},
        {"a parameter", mod, 41, 13, {u"modMain.bas:39:25"_s}},
        {"a blank", mod, 32, 0, {}},
        {"past the end of the line", mod, 32, 400, {}},
        {"past the end of the file", mod, 4000, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // result() also fails on an error reply, so the out-of-range cases must come back as empty
        // results.
        EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(c.path, c.line, c.character))), c.expected);
    }
    EXPECT_EQ(places(s.result(u"textDocument/declaration"_s, Session::at(mod, 32, 5))),
              QStringList{u"modMain.bas:39:12"_s});
}

TEST(LspServer, ReferencesHighlightsAndHover)
{
    Session s;
    s.start(kFixtures + u"code"_s);
    const QString mod = kFixtures + u"code/modMain.bas"_s;
    QJsonObject params = Session::at(mod, 39, 13); // Helper's own name
    params[u"context"_s] = QJsonObject{{u"includeDeclaration"_s, true}};
    EXPECT_EQ(places(s.result(u"textDocument/references"_s, params)),
              (QStringList{u"modMain.bas:32:4"_s, u"modMain.bas:39:12"_s}));
    params[u"context"_s] = QJsonObject{{u"includeDeclaration"_s, false}};
    EXPECT_EQ(places(s.result(u"textDocument/references"_s, params)), QStringList{u"modMain.bas:32:4"_s});
    // A local's uses are its procedure's only: Main's gCount is not Helper's.
    QJsonObject local = Session::at(mod, 41, 5);
    local[u"context"_s] = QJsonObject{{u"includeDeclaration"_s, true}};
    EXPECT_EQ(places(s.result(u"textDocument/references"_s, local)),
              (QStringList{u"modMain.bas:40:8"_s, u"modMain.bas:41:4"_s}));
    // A highlight at the call site returns two ranges; only the count is checked.
    EXPECT_EQ(s.result(u"textDocument/documentHighlight"_s, Session::at(mod, 32, 5)).toArray().size(), 2);

    // The hover is read as contents.value and must show the declaration's signature and a live/use
    // summary.
    const QString hover =
        s.result(u"textDocument/hover"_s, Session::at(mod, 32, 5))[u"contents"_s][u"value"_s].toString();
    EXPECT_TRUE(hover.contains(u"Private Sub Helper(ByVal a As Long"_s)) << hover.toStdString();
    EXPECT_TRUE(hover.contains(u"live · 1 use"_s)) << hover.toStdString();
    const QString dead =
        s.result(u"textDocument/hover"_s, Session::at(mod, 49, 13))[u"contents"_s][u"value"_s].toString();
    EXPECT_TRUE(dead.contains(u"互いに呼ぶだけ"_s)) << dead.toStdString(); // the comment above it
    EXPECT_TRUE(dead.contains(u"dead"_s)) << dead.toStdString();
    EXPECT_TRUE(s.result(u"textDocument/hover"_s, Session::at(mod, 24, 0)).isNull());
}

TEST(LspServer, SymbolsFoldingAndCallHierarchy)
{
    Session s;
    s.start(kFixtures + u"code"_s);
    const QString mod = kFixtures + u"code/modMain.bas"_s;
    const QString frm = kFixtures + u"code/frmMain.frm"_s;
    const QJsonObject modDoc{{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(mod)}}}};
    // Each top-level symbol is written as name(children) when it has children; for example, a type
    // with members X and Y becomes "Point(X,Y)". Only presence is checked, not order.
    QStringList outline;
    for (const QJsonValue& sym : s.result(u"textDocument/documentSymbol"_s, modDoc).toArray()) {
        QStringList children;
        for (const QJsonValue& c : sym[u"children"_s].toArray())
            children.append(c[u"name"_s].toString());
        outline.append(sym[u"name"_s].toString() +
                       (children.isEmpty() ? QString() : u"("_s + children.join(u',') + u")"_s));
    }
    for (const QString& expected : {u"Point(X,Y)"_s, u"Color(Red,Green)"_s, u"Shape(Circle)"_s, u"Main"_s,
                                    u"GetTickCount"_s, u"MAX_ITEMS"_s, u"Recursive"_s})
        EXPECT_TRUE(outline.contains(expected)) << expected.toStdString() << " in " << outline.join(u' ').toStdString();
    QStringList controls;
    for (const QJsonValue& sym : s.result(u"textDocument/documentSymbol"_s,
                                          QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(frm)}}}})
                                     .toArray())
        if (sym[u"kind"_s].toInt() == 19)
            controls.append(sym[u"name"_s].toString());
    EXPECT_EQ(controls, (QStringList{u"cmdOK"_s, u"txtName"_s, u"optMode"_s, u"optMode"_s}));

    QStringList found;
    // The query "dead" finds names that start with "Dead", so matching ignores case at least here;
    // the names are sorted because the server's order is free.
    for (const QJsonValue& sym : s.result(u"workspace/symbol"_s, QJsonObject{{u"query"_s, u"dead"_s}}).toArray())
        found.append(sym[u"name"_s].toString());
    found.sort();
    EXPECT_EQ(found, (QStringList{u"DeadA"_s, u"DeadB"_s, u"DeadFromOrphan"_s}));

    QStringList folds;
    // Each fold is written as startLine-endLine, and only the listed folds must be present.
    for (const QJsonValue& f : s.result(u"textDocument/foldingRange"_s, modDoc).toArray())
        folds.append(u"%1-%2"_s.arg(f[u"startLine"_s].toInt()).arg(f[u"endLine"_s].toInt()));
    for (const QString& expected : {u"10-13"_s, u"17-20"_s, u"26-37"_s, u"60-62"_s})
        EXPECT_TRUE(folds.contains(expected)) << expected.toStdString() << " in " << folds.join(u' ').toStdString();

    const QJsonArray items = s.result(u"textDocument/prepareCallHierarchy"_s, Session::at(mod, 26, 5)).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][u"name"_s].toString(), u"Main"_s);
    QStringList callees;
    for (const QJsonValue& c : s.result(u"callHierarchy/outgoingCalls"_s, QJsonObject{{u"item"_s, items[0]}}).toArray())
        callees.append(c[u"to"_s][u"name"_s].toString());
    for (const QString& expected : {u"GetTickCount"_s, u"Helper"_s, u"UseLate"_s})
        EXPECT_TRUE(callees.contains(expected)) << expected.toStdString() << " in " << callees.join(u' ').toStdString();
    const QJsonArray helper = s.result(u"textDocument/prepareCallHierarchy"_s, Session::at(mod, 39, 13)).toArray();
    ASSERT_EQ(helper.size(), 1);
    const QJsonArray callers =
        s.result(u"callHierarchy/incomingCalls"_s, QJsonObject{{u"item"_s, helper[0]}}).toArray();
    ASSERT_EQ(callers.size(), 1);
    EXPECT_EQ(callers[0][u"from"_s][u"name"_s].toString(), u"Main"_s);
    EXPECT_EQ(callers[0][u"fromRanges"_s][0][u"start"_s][u"line"_s].toInt(), 32);
}

// An edit makes code live or dead at once, in the file and wherever it is used; the positions are
// UTF-16 units after Japanese text; a qualified name reaches the module's member.
TEST(LspServer, EditsQualifiedNamesAndJapaneseColumns)
{
    test::TempProject p;
    // Zero-based lines: Main at 2, the call line at 4, Helper at 6, Spare at 9. The module's
    // VB_Name is Module1 while the file is M.bas, so Module1.Helper must resolve through the
    // attribute.
    p.writeCp932(u"M.bas"_s, u"Attribute VB_Name = \"Module1\"\nOption Explicit\n"
                             u"Sub Main()\n    Dim s As String\n    s = \"日本語の文字\": Module1.Helper\nEnd Sub\n"
                             u"Private Sub Helper()\n    Beep\nEnd Sub\nPrivate Sub Spare()\n    Beep\nEnd Sub\n"_s);
    p.writeCp932(u"P.vbp"_s, u"Type=Exe\nModule=Module1; M.bas\nStartup=\"Sub Main\"\n"_s);
    Session s;
    s.start(p.dir());
    const QString path = p.path(u"M.bas"_s);
    const auto rules = [&] {
        QStringList out;
        for (const QJsonValue& d : s.diagnostics(path))
            out.append(d[u"code"_s].toString() + u'@' + QString::number(d[u"range"_s][u"start"_s][u"line"_s].toInt()));
        return out;
    };
    // Only Spare is unused at first; Helper is reached through the qualified call.
    EXPECT_EQ(rules(), QStringList{u"unused-procedure@9"_s});
    const QString line = u"    s = \"日本語の文字\": Module1.Helper"_s;
    // QString indexes count UTF-16 units and each of these Japanese characters is one unit, so the
    // column matches what the server expects. Adding 2 lands inside "Helper", and 12 is the length
    // of "Private Sub ".
    const int column = int(line.indexOf(u"Helper"_s));
    EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(path, 4, column + 2))),
              QStringList{u"M.bas:6:12"_s});

    // Open, then call Spare from Main: it is live, and its references say where.
    const auto bytes = test::readBytes(path);
    s.notify(u"textDocument/didOpen"_s,
             QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(path)},
                                                         {u"languageId"_s, u"vb6"_s},
                                                         {u"version"_s, 1},
                                                         {u"text"_s, platform::CodePage::decode(bytes)}}}});
    // Each change inserts text at one point, using a range whose start equals its end. The server
    // is flushed after every change so the diagnostics read next reflect it.
    const auto edit = [&](int line, int character, const QString& text) {
        const QJsonObject at{{u"line"_s, line}, {u"character"_s, character}};
        s.notify(u"textDocument/didChange"_s,
                 QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(path)}, {u"version"_s, 2}}},
                             {u"contentChanges"_s,
                              QJsonArray{QJsonObject{{u"range"_s, QJsonObject{{u"start"_s, at}, {u"end"_s, at}}},
                                                     {u"text"_s, text}}}}});
        s.server.flush();
    };
    edit(5, 0, u"    Spare\r\n"_s);
    EXPECT_TRUE(rules().isEmpty()) << rules().join(u' ').toStdString();
    QJsonObject refs = Session::at(path, 10, 13);
    refs[u"context"_s] = QJsonObject{{u"includeDeclaration"_s, false}};
    EXPECT_EQ(places(s.result(u"textDocument/references"_s, refs)), QStringList{u"M.bas:5:4"_s});
    edit(5, 4, u"'"_s); // commented out again
    EXPECT_EQ(rules(), QStringList{u"unused-procedure@10"_s});
    // Closed, the file on disk counts again.
    s.notify(u"textDocument/didClose"_s, QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, uriOf(path)}}}});
    s.server.flush();
    EXPECT_EQ(rules(), QStringList{u"unused-procedure@9"_s});
}

// What no project holds is read on its own; a document that is no file, a project or a file that
// cannot be read and a file deleted while open are told in the log, and the server goes on.
TEST(LspServer, FilesOfNoProjectAndBadInput)
{
    test::TempProject p;
    // The project lists a file that does not exist; reading the folder logs this and carries on.
    p.writeCp932(u"P.vbp"_s, u"Type=Exe\nModule=Gone; Gone.bas\n"_s);
    // Loose.bas is in the folder but not in any project, so it is read on its own.
    const QString loose = p.writeCp932(u"Loose.bas"_s, u"Sub A()\n    B\nEnd Sub\nSub B()\nEnd Sub\n"_s);
    Session s;
    s.start(p.dir());
    EXPECT_TRUE(s.log.join(u'\n').contains(u"Gone.bas cannot be read"_s)) << s.log.join(u'\n').toStdString();
    s.notify(u"textDocument/didOpen"_s,
             QJsonObject{{u"textDocument"_s,
                          QJsonObject{{u"uri"_s, uriOf(loose)},
                                      {u"languageId"_s, u"vb6"_s},
                                      {u"version"_s, 1},
                                      {u"text"_s, u"Sub A()\r\n    B\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n"_s}}}});
    EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(loose, 1, 4))),
              QStringList{u"Loose.bas:3:4"_s});
    // A URI that is not a file answers definition with an empty array and no error.
    EXPECT_TRUE(s.result(u"textDocument/definition"_s,
                         QJsonObject{{u"textDocument"_s, QJsonObject{{u"uri"_s, u"untitled:1"_s}}},
                                     {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 0}}}})
                    .toArray()
                    .isEmpty());
    // The temporary project lasts only for this expression and nothing is written to it, so the
    // path names a file that does not exist; uriOf then uses the path as given.
    const QString outside = test::TempProject().dir() + u"/Gone.bas"_s;
    EXPECT_TRUE(s.result(u"textDocument/hover"_s, Session::at(outside, 0, 0)).isNull());
    // The loose file deleted while open: its open text still counts.
    ASSERT_TRUE(QFile::remove(loose));
    // Change type 3 is a deletion; the server still answers from the text that is open.
    s.notify(u"workspace/didChangeWatchedFiles"_s,
             QJsonObject{{u"changes"_s, QJsonArray{QJsonObject{{u"uri"_s, uriOf(loose)}, {u"type"_s, 3}}}}});
    EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(loose, 1, 4))),
              QStringList{u"Loose.bas:3:4"_s});
    // shutdown is still answered normally after all the bad input above.
    EXPECT_TRUE(s.request(u"shutdown"_s)[u"result"_s].isNull());

    Session missing;
    // A project option naming a missing file is logged, and workspace/symbol, even with an empty
    // query, still returns an array.
    missing.start(p.dir(), {{u"project"_s, u"Missing.vbp"_s}});
    EXPECT_TRUE(missing.log.join(u'\n').contains(u"Missing.vbp cannot be read"_s))
        << missing.log.join(u'\n').toStdString();
    EXPECT_TRUE(missing.request(u"workspace/symbol"_s, QJsonObject{{u"query"_s, u""_s}})[u"result"_s].isArray());
}

TEST(LspProcess, OnlyFramedMessagesOnStandardOutput)
{
    // A message is a request only when id is greater than 0; with the default of 0 it is a
    // notification.
    const auto message = [](const QString& method, int id = 0, const QJsonObject& params = {}) {
        QJsonObject o{{u"jsonrpc"_s, u"2.0"_s}, {u"method"_s, method}, {u"params"_s, params}};
        if (id > 0)
            o[u"id"_s] = id;
        return lsp::frame(json(o));
    };
    // Here initialize carries only rootUri and no capabilities.
    const QByteArray start =
        message(u"initialize"_s, 1, {{u"rootUri"_s, uriOf(kFixtures + u"code"_s)}}) + message(u"initialized"_s);
    const struct
    {
        const char* what;
        QByteArray input;
        int exitCode;
    } cases[] = {
        {"shutdown, then exit", start + message(u"shutdown"_s, 2) + message(u"exit"_s), 0},
        {"exit without shutdown", start + message(u"exit"_s), 1},
        {"bad messages, then the input ends",
         lsp::frame("{]") + "Content-Length: x\r\n\r\n" + start + "Content-Length: 999999999999\r\n\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess kivradoc;
        // KIVRADOC_PATH is the built program, run with the "lsp" argument.
        kivradoc.start(QStringLiteral(KIVRADOC_PATH), {u"lsp"_s});
        ASSERT_TRUE(kivradoc.waitForStarted());
        kivradoc.write(c.input);
        // Closing standard input is the end of input; in the third case it is the only thing that
        // ends the run.
        kivradoc.closeWriteChannel();
        ASSERT_TRUE(kivradoc.waitForFinished(60000));
        EXPECT_EQ(kivradoc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kivradoc.exitCode(), c.exitCode);
        QByteArray out = kivradoc.readAllStandardOutput();
        int messages = 0;
        // Standard output must consist of frames and nothing else. Each frame starts with
        // "Content-Length: " (16 bytes, hence mid(16)) and ends its header at the first blank
        // line, and its body must be exactly that many bytes of a JSON object. Any stray text
        // breaks this parse and fails the test.
        while (!out.isEmpty()) {
            const qsizetype end = out.indexOf("\r\n\r\n");
            ASSERT_TRUE(out.startsWith("Content-Length: ") && end > 0) << out.left(80).toStdString();
            const qsizetype length = out.mid(16, end - 16).toLongLong();
            const QByteArray body = out.mid(end + 4, length);
            ASSERT_EQ(body.size(), length);
            EXPECT_TRUE(QJsonDocument::fromJson(body).isObject()) << body.left(80).toStdString();
            out.remove(0, end + 4 + length);
            ++messages;
        }
        EXPECT_GE(messages, 2); // the answer to initialize, diagnostics
    }
}

// The checks' settings of a --config file and kivra-ignore comments hold as in check; a project
// file changed on disk is read again with its new files.
TEST(LspServer, SettingsIgnoresAndAChangedProjectFile)
{
    test::TempProject p;
    // Zero-based lines: the empty Main at 2, Unused at 4, and Ignored at 8 below its kivra-ignore
    // comment, so only the first two are reported.
    p.writeCp932(
        u"A.bas"_s,
        u"Attribute VB_Name = \"A\"\nOption Explicit\nSub Main()\nEnd Sub\nPrivate Sub Unused()\n    Beep\nEnd Sub\n"
        u"' kivra-ignore unused-procedure\nPrivate Sub Ignored()\n    Beep\nEnd Sub\n"_s);
    p.writeCp932(u"B.bas"_s, u"Attribute VB_Name = \"B\"\nOption Explicit\nPublic Sub FromB()\n    Beep\nEnd Sub\n"_s);
    const QString vbp = p.writeCp932(u"P.vbp"_s, u"Type=Exe\nModule=A; A.bas\nStartup=\"Sub Main\"\n"_s);
    // The settings file disables empty-procedure, so the configured session reports only the
    // unused procedure.
    const QString ini = p.writeCp932(u"checks.ini"_s, u"[CHECKS]\nDisabled=empty-procedure\n"_s);
    const auto rules = [](const Session& s, const QString& path) {
        QStringList out;
        for (const QJsonValue& d : s.diagnostics(path))
            out.append(d[u"code"_s].toString() + u'@' + QString::number(d[u"range"_s][u"start"_s][u"line"_s].toInt()));
        return out;
    };
    Session plain;
    plain.start(p.dir());
    EXPECT_EQ(rules(plain, p.path(u"A.bas"_s)), (QStringList{u"empty-procedure@2"_s, u"unused-procedure@4"_s}));
    Session configured;
    configured.start(p.dir(), {{u"config"_s, ini}});
    EXPECT_EQ(rules(configured, p.path(u"A.bas"_s)), QStringList{u"unused-procedure@4"_s});

    // B joins the project: Main's call to FromB is resolved now.
    p.writeCp932(u"A.bas"_s, u"Attribute VB_Name = \"A\"\nOption Explicit\nSub Main()\n    FromB\nEnd Sub\n"_s);
    p.writeCp932(u"P.vbp"_s, u"Type=Exe\nModule=A; A.bas\nModule=B; B.bas\nStartup=\"Sub Main\"\n"_s);
    plain.notify(u"workspace/didChangeWatchedFiles"_s,
                 QJsonObject{{u"changes"_s, QJsonArray{QJsonObject{{u"uri"_s, uriOf(vbp)}, {u"type"_s, 2}}}}});
    EXPECT_EQ(places(plain.result(u"textDocument/definition"_s, Session::at(p.path(u"A.bas"_s), 3, 5))),
              QStringList{u"B.bas:2:11"_s});
    // With a body in Main and Unused removed, A.bas has no findings left.
    EXPECT_TRUE(rules(plain, p.path(u"A.bas"_s)).isEmpty());
}

// The bundled sample project: a control, a procedure other handlers call, and a form named by
// itself.
TEST(LspServer, TheSampleProject)
{
    // The sample folder macro has no trailing slash, so each name below is joined with "/".
    const QString samples = QStringLiteral(KIVRA_SAMPLES_DIR);
    const QString frm = samples + u"/frmMain.frm"_s;
    Session s;
    s.start(samples);
    EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(frm, 163, 10))),
              QStringList{u"frmMain.frm:29:23"_s});
    EXPECT_EQ(places(s.result(u"textDocument/definition"_s, Session::at(frm, 201, 6))),
              QStringList{u"frmSetting.frm:0:0"_s});
    QJsonObject refs = Session::at(frm, 182, 14);
    refs[u"context"_s] = QJsonObject{{u"includeDeclaration"_s, false}};
    EXPECT_EQ(places(s.result(u"textDocument/references"_s, refs)),
              (QStringList{u"frmMain.frm:150:4"_s, u"frmMain.frm:160:12"_s}));
    EXPECT_FALSE(s.diagnostics(samples + u"/modCommon.bas"_s).isEmpty());
}
