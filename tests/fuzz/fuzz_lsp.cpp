// The language server's input: the bytes are cut into framed messages by the message reader,
// whole or in two pieces, and each message goes to a server over a small project; the same bytes
// also drive edits of a document. Nothing may crash or hang, every answer is one JSON object,
// and a document's lines never hold a line end.

#include "fuzzcommon.h"

#include "lsp/protocol.h"
#include "lsp/server.h"
#include "lsp/textdocument.h"
#include "platform/codepage.h"

#include <QJsonDocument>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

const QString& projectDir()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        const auto write = [](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        return write(u"P.vbp"_s, "Type=Exe\r\nModule=M; M.bas\r\nStartup=\"Sub Main\"\r\n") &&
               write(u"M.bas"_s,
                     "Attribute VB_Name = \"M\"\r\nSub Main()\r\n    Helper 1\r\nEnd Sub\r\n"
                     "Private Sub Helper(ByVal n As Long)\r\n    Dim x As Long\r\n    x = n\r\nEnd Sub\r\n");
    }();
    FUZZ_CHECK(written);
    static const QString path = dir.path();
    return path;
}

QByteArray message(const QByteArray& json)
{
    return lsp::frame(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString root = projectDir();
    const QByteArray uri = QUrl::fromLocalFile(root + u"/M.bas"_s).toEncoded();
    lsp::Server server([](const QByteArray& body) { FUZZ_CHECK(QJsonDocument::fromJson(body).isObject()); },
                       [](const QString&) {});
    const QByteArray start =
        message(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":")" +
                QUrl::fromLocalFile(root).toEncoded() + R"(","capabilities":{}}})") +
        message(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
        message(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
                R"(","languageId":"vb6","version":1,"text":"Sub Main()\r\n    Helper\r\nEnd Sub\r\n"}}})");
    lsp::MessageReader reader;
    reader.feed(start.constData(), size_t(start.size()));
    const std::size_t half = size / 2;
    reader.feed(reinterpret_cast<const char*>(data), half);
    reader.feed(reinterpret_cast<const char*>(data) + half, size - half);
    reader.finish();
    while (auto item = reader.next()) {
        if (item->error.isEmpty())
            server.handle(item->body);
        if (server.exited())
            break;
    }
    server.flush();

    // Edits: five bytes give a range, the text is what follows up to a zero byte.
    lsp::TextDocument doc(u"Sub A()\r\n    B\r\nEnd Sub\r\n"_s);
    std::size_t at = 0;
    while (at + 5 <= size && at < 4096) {
        const lsp::Position from{data[at] % 8, data[at + 1] % 16};
        const lsp::Position to{data[at + 2] % 8, data[at + 3] % 16};
        std::size_t end = at + 5;
        while (end < size && data[end] != 0 && end - at < 40)
            ++end;
        doc.replace(from, to,
                    platform::CodePage::decode(reinterpret_cast<const char*>(data) + at + 5, qsizetype(end - at - 5)));
        at = end + 1;
    }
    for (int n = 0; n < doc.lineCount(); ++n) {
        const QStringView line = doc.line(n);
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'));
        FUZZ_CHECK(doc.offset({n, int(line.size())}).has_value());
    }
    return 0;
}
