#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kivra::platform {

/// A whole source file decoded at once, read line by line without copying.
/// CR LF, LF and a lone CR end a line; a last line without a line end still counts.
class TextFile
{
public:
    /// Reads and decodes path. On failure returns nothing and sets *error to a Japanese reason.
    static std::optional<TextFile> read(const QString& path, QString* error = nullptr);
    static TextFile fromText(QString text);

    const QString& text() const { return m_text; }

private:
    explicit TextFile(QString text) : m_text(std::move(text)) {}
    QString m_text;
};

/// Reads the lines of a text one after the other, as a file number is read line by line.
class LineCursor
{
public:
    explicit LineCursor(QStringView text) : m_text(text) {}
    /// The next line without its line end; false at the end of the text.
    bool next(QStringView& line)
    {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        const char16_t* s = m_text.utf16();
        qsizetype i = m_pos;
        // Control characters are rare in source text: one comparison skips most characters.
        while (i < n && (s[i] > u'\r' || (s[i] != u'\n' && s[i] != u'\r')))
            ++i;
        line = m_text.sliced(m_pos, i - m_pos);
        if (i < n && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            i += 2;
        else if (i < n)
            ++i;
        m_pos = i;
        return true;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace kivra::platform
