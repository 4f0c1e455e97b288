/*
 * Cuts the bytes of standard input into message bodies and frames the bodies going out. feed
 * appends each chunk to m_buffer and calls parse, which takes a header, then waits for its body,
 * and queues each body or error as an Item; next hands the Items out in the order of the bytes.
 * m_skip and m_length carry a half-read message from one feed to the next, and finish turns what
 * is left when the input ends into one error.
 */
#include "protocol.h"

#include <algorithm>
#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace kivra::lsp {

void MessageReader::feed(const char* data, std::size_t size)
{
    // Bytes of an oversized body are dropped here, before they are appended, so a body longer than
    // kMaxBody never sits in m_buffer; whatever follows it in the same chunk is kept.
    if (m_skip > 0) {
        const std::size_t passed = std::min(m_skip, size);
        m_skip -= passed;
        data += passed;
        size -= passed;
    }
    m_buffer.append(data, size);
    parse();
}

std::optional<MessageReader::Item> MessageReader::next()
{
    if (m_items.empty())
        return std::nullopt;
    Item item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

void MessageReader::finish()
{
    // Whitespace alone is no message: a stray "\r\n" after the last body ends quietly, while a
    // waiting length, an unfinished skip or any other byte left over gives one error.
    if (m_skip > 0 || m_length || m_buffer.find_first_not_of("\r\n \t") != std::string::npos)
        m_items.push_back({{}, u"the input ended inside a message"_s});
    m_buffer.clear();
    m_skip = 0;
    m_length.reset();
}

void MessageReader::parse()
{
    for (;;) {
        // The same skip as in feed, for the bytes that were already in m_buffer when the oversized
        // header was read.
        if (m_skip > 0) { // an oversized body: its bytes go as they come
            const std::size_t passed = std::min(m_skip, m_buffer.size());
            m_buffer.erase(0, passed);
            m_skip -= passed;
            if (m_skip > 0)
                return;
        }
        if (m_length) {
            if (m_buffer.size() < *m_length)
                return;
            m_items.push_back({m_buffer.substr(0, *m_length), {}});
            m_buffer.erase(0, *m_length);
            m_length.reset();
            continue;
        }
        const std::size_t end = m_buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            // A header is a few dozen bytes; this much without its end is no header at all.
            if (m_buffer.size() > 64 * 1024) {
                m_items.push_back({{}, u"a header without its end was passed over"_s});
                // Three bytes are kept because they may be the first three of a "\r\n\r\n" whose
                // last byte has not come yet; a buffer of 70000 bytes ending in "\r\n\r" keeps
                // just those three.
                m_buffer.erase(0, m_buffer.size() - 3);
            }
            return;
        }
        const std::string header = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 4);
        std::optional<std::size_t> length;
        bool bad = false;
        std::size_t at = 0;
        // The test is <= so that the last line, which has no "\r\n" after it, is read too; an
        // empty header is one empty line without a colon, and so bad.
        while (at <= header.size()) {
            std::size_t lineEnd = header.find("\r\n", at);
            if (lineEnd == std::string::npos)
                lineEnd = header.size();
            const std::string_view line(header.data() + at, lineEnd - at);
            at = lineEnd + 2;
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                bad = true;
                continue;
            }
            std::string name(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            if (name == "content-length") {
                std::size_t n = 0;
                // from_chars takes digits only: a sign, a word after the number, an empty value or
                // a number too large for size_t makes the header bad; a later valid Content-Length
                // line replaces an earlier one.
                const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || ptr != value.data() + value.size() || value.empty())
                    bad = true;
                else
                    length = n;
            }
        }
        if (!length || bad) {
            // No length to go by: what follows is taken as the next header.
            m_items.push_back({{}, u"a message header without a valid Content-Length was passed over"_s});
            continue;
        }
        if (*length > kMaxBody) {
            m_items.push_back({{}, u"a message of %1 bytes, more than 64 MiB, was passed over"_s.arg(*length)});
            // The body is passed over as it arrives, at the top of the loop and in feed, without
            // waiting for all of it.
            m_skip = *length;
            continue;
        }
        m_length = length;
    }
}

QByteArray frame(const QByteArray& body)
{
    // Content-Length counts the bytes of body as they are given, so body must already be the UTF-8
    // text that is sent.
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace kivra::lsp
