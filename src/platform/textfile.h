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
        // Two vectorised searches beat a loop over every character: the next LF, then a CR
        // before it (the CR of a CR LF, or a lone CR that ends a line by itself).
        const QStringView rest = m_text.sliced(m_pos);
        qsizetype lf = rest.indexOf(u'\n');
        if (lf < 0)
            lf = rest.size();
        const qsizetype cr = rest.first(lf).indexOf(u'\r');
        if (cr >= 0) {
            line = rest.first(cr);
            m_pos += (cr + 1 == lf) ? lf + 1 : cr + 1;
        } else {
            line = rest.first(lf);
            m_pos += lf + 1;
        }
        return true;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace kivra::platform
