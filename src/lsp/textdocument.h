#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kivra::lsp {

/// A place in a text as the protocol gives it: a line from 0 and a character within it, counted
/// in UTF-16 units (the units of QString).
struct Position
{
    int line = 0;
    int character = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

/// A text with its lines known: CR LF, LF and a lone CR each end a line.
class TextDocument
{
public:
    TextDocument() { index(); }
    explicit TextDocument(QString text) : m_text(std::move(text)) { index(); }

    const QString& text() const { return m_text; }
    int lineCount() const { return int(m_starts.size()); }
    /// Line n without its line end; empty past the last line.
    QStringView line(int n) const;
    /// Where position stands in the text; nothing when it is past the end of its line or of the
    /// text (a request about it finds nothing).
    std::optional<qsizetype> offset(Position p) const;
    /// The same, brought back to the nearest place in the text: an edit past the end of a line
    /// or of the text is taken at that end, as editors send them after a line shrank.
    qsizetype clampedOffset(Position p) const;
    /// Replaces [from, to) by text (from <= to after clamping).
    void replace(Position from, Position to, QStringView text);
    void setText(QString text);

private:
    void index();

    QString m_text;
    std::vector<qsizetype> m_starts; // the first unit of each line
};

} // namespace kivra::lsp
