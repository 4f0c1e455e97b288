#pragma once

#include "workspace.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <string>

namespace kivra::lsp {

/// The language server: takes the bodies of the client's messages one by one and sends its
/// answers and notifications through send (a body each, framing is the caller's). Log lines go
/// to log, never to the client's stream.
class Server
{
public:
    using Send = std::function<void(const QByteArray& body)>;
    using Log = std::function<void(const QString& line)>;
    /// guessCodePage: as runServer's.
    Server(Send send, Log log, bool guessCodePage = false);
    ~Server();

    /// One message from the client.
    void handle(const std::string& body);
    /// A request the client gave up ($/cancelRequest) before it was handled: its answer is the
    /// protocol's RequestCancelled error. id: the request's id as JSON text.
    void cancel(const QByteArray& id);
    /// Files changed while messages were waiting are read and resolved now, and their
    /// diagnostics sent (the message loop calls it when no message waits).
    void flush();

    bool exited() const { return m_exited; }
    /// 0 after shutdown, 1 when exit came without it.
    int exitCode() const { return m_shutdown ? 0 : 1; }

    struct Impl;

private:
    std::unique_ptr<Impl> m;
    bool m_exited = false;
    bool m_shutdown = false;
};

/// Runs the server on two file descriptors (standard input and output) until exit or the end of
/// the input; returns the process's exit code. Log lines go to standard error. guessCodePage:
/// the code page is guessed from the first project's files unless the client names one.
int runServer(int in, int out, bool guessCodePage = false);

} // namespace kivra::lsp
