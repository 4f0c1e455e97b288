/*
 * Keeps a document's text with a table of line starts, so line and character positions map to
 * offsets in the UTF-16 text. replace and setText rebuild the table after every change, and all
 * lookups rely on it.
 */
#include "textdocument.h"

#include <algorithm>

namespace kivra::lsp {

void TextDocument::index()
{
    m_starts.assign(1, 0);
    const qsizetype n = m_text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(m_text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\r') {
            // A CR LF pair ends one line, not two: for "a\r\nb" the starts are 0 and 3.
            if (i + 1 < n && s[i + 1] == u'\n')
                ++i;
            m_starts.push_back(i + 1);
        } else if (s[i] == u'\n') {
            m_starts.push_back(i + 1);
        }
    }
}

QStringView TextDocument::line(int n) const
{
    if (n < 0 || n >= lineCount())
        return {};
    const qsizetype start = m_starts[size_t(n)];
    qsizetype end = n + 1 < lineCount() ? m_starts[size_t(n) + 1] : m_text.size();
    // Line breaks are left out, so a position's character may reach just past the last visible
    // one.
    while (end > start && (m_text[end - 1] == u'\n' || m_text[end - 1] == u'\r'))
        --end;
    return QStringView(m_text).sliced(start, end - start);
}

std::optional<qsizetype> TextDocument::offset(Position p) const
{
    if (p.line < 0 || p.character < 0 || p.line >= lineCount() || p.character > line(p.line).size())
        return std::nullopt;
    return m_starts[size_t(p.line)] + p.character;
}

qsizetype TextDocument::clampedOffset(Position p) const
{
    // Unlike offset, out-of-range positions are pulled to the nearest valid offset instead of
    // refused.
    if (p.line < 0)
        return 0;
    if (p.line >= lineCount())
        return m_text.size();
    const qsizetype length = line(p.line).size();
    return m_starts[size_t(p.line)] + std::clamp<qsizetype>(p.character, 0, length);
}

void TextDocument::replace(Position from, Position to, QStringView text)
{
    qsizetype a = clampedOffset(from);
    qsizetype b = clampedOffset(to);
    // A range given backwards is swapped, not refused.
    if (b < a)
        std::swap(a, b);
    m_text.replace(a, b - a, text.toString());
    index();
}

void TextDocument::setText(QString text)
{
    m_text = std::move(text);
    index();
}

} // namespace kivra::lsp
