#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace kivra::lsp {

/// The largest message body taken in; a longer one is passed over, never held.
constexpr std::size_t kMaxBody = std::size_t(64) * 1024 * 1024;

/// Takes the bytes of standard input as they come and cuts them into the bodies of the framed
/// messages ("Content-Length: N", other header lines, an empty line, N bytes). A header it cannot
/// read, or a body longer than kMaxBody, is passed over and told as an error; the messages after
/// it are read as usual.
class MessageReader
{
public:
    struct Item
    {
        std::string body; ///< a message's body, when error is empty
        QString error;    ///< what was wrong with the bytes passed over
    };

    void feed(const char* data, std::size_t size);
    /// The next message or error, in the order of the bytes; nothing while none is whole.
    std::optional<Item> next();
    /// What is left when the input ends: a message cut short is an error.
    void finish();

private:
    void parse();

    std::string m_buffer;                // bytes not yet taken
    std::size_t m_skip = 0;              // bytes of an oversized body still to pass over
    std::optional<std::size_t> m_length; // the body length of the header read, waiting for the body
    std::deque<Item> m_items;
};

/// A message framed for the client.
QByteArray frame(const QByteArray& body);

} // namespace kivra::lsp
