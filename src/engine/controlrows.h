#pragma once

#include "formscan.h"
#include "projectmodel.h"

#include "platform/sheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

namespace kivra::engine {

/// The rows of the control grid as their code page 932 bytes, all in one buffer: what the
/// control list is written from when nothing else of the project is wanted. The cells hold
/// exactly the texts the grid's cells hold, encoded.
class ControlRows
{
public:
    struct Span
    {
        qsizetype from = 0;
        qsizetype size = 0;
    };
    using Row = std::array<Span, kControlColumns>;

    int rowCount() const { return int(m_rows.size()); }
    QByteArrayView cell(int row, int column) const { return bytesOf(m_rows[size_t(row)][size_t(column)]); }

    /// Whether the rows can give every cell back as the text it was made from (off by default):
    /// the few cells whose text has no exact code page 932 bytes (a character of a UTF-8 file
    /// without a code, a byte that was no character) then keep that text beside their bytes.
    void setKeepsTexts(bool keep) { m_keepsTexts = keep; }
    bool keepsTexts() const { return m_keepsTexts; }
    /// The text of a cell, decoded from its bytes when first asked for: exactly the text it was
    /// made from when the rows keep texts.
    QString text(int row, int column) const { return textOf(m_rows[size_t(row)][size_t(column)]); }

    /// Appends the upper-cased text's bytes (the grid's cells are upper-cased but for the kind).
    Span addUpper(QStringView text);
    /// Appends the text's bytes as they are.
    Span addText(QStringView text);
    /// Appends a copy of the bytes of a, then of separator, then of b.
    Span addJoined(Span a, QByteArrayView separator, Span b);
    Span addJoined(Span a, QByteArrayView suffix) { return addJoined(a, suffix, Span{0, 0}); }
    int appendRow(const Row& row);
    Row& row(int index) { return m_rows[size_t(index)]; }

    /// Appends every row of a grid, and every row of other (made apart).
    void appendSheet(const platform::Sheet& grid);
    void append(const ControlRows& other);

    /// Sorts as the grid is sorted: by file, parent and name, comparing bytes; stable.
    void sort();
    /// Finds the order sort() would put the rows in and keeps it, leaving them as they are: rows
    /// made apart and appended to others are then only put in that order by the others' sort(),
    /// and until then, as a load stopped early leaves them, they stand as they were made.
    void findOrder();

private:
    QByteArrayView bytesOf(Span s) const { return QByteArrayView(m_bytes.constData() + s.from, s.size); }
    QString textOf(Span s) const;
    /// The text kept for the cell at s, or null when its bytes give its text back.
    const QString* keptText(Span s) const;
    /// Keeps text for the cell just added at s when its bytes do not give it back.
    void keepText(Span s, QStringView text);
    bool less(const Row& a, const Row& b, std::initializer_list<int> columns) const;

    // Rows added at once, by appendSheet or append.
    struct Run
    {
        size_t first;
        size_t count;
        bool sorted;
        std::vector<int> order = {}; // the order sort() puts its rows in, when found already
    };
    // A text kept, by the place of its cell's bytes (rising, as the cells are added).
    struct Kept
    {
        qsizetype from;
        QString text;
    };
    QByteArray m_bytes;
    std::vector<Row> m_rows;
    std::vector<Kept> m_kept;
    bool m_keepsTexts = false;
    std::vector<Run> m_runs;
    bool m_sorted = false;
    std::vector<int> m_order; // found by findOrder()
};

/// Takes what a form's reading tells into control rows, as FormReader takes it into the model.
class ControlRowBuilder
{
public:
    /// file_nam, file_pth: the form's file name and directory; base: its base name.
    ControlRowBuilder(ControlRows& rows, const QString& base, const QString& file_nam, const QString& file_pth);

    /// The form's own node text "NAME[caption]" after the reading.
    const QString& formText() const { return m_formText; }

    void formCaption(QStringView caption);
    void beginControl(const ControlKind& kind, QStringView name);
    void caption(QStringView caption);
    void index(std::int16_t n);
    void endControl() { m_open.pop_back(); }

private:
    struct Open
    {
        ControlRows::Span part;
        ControlRows::Span name;
        int row;
    };
    ControlRows& m_rows;
    const QString& m_base;
    QString m_formText;
    ControlRows::Span m_file;
    ControlRows::Span m_path;
    ControlRows::Span m_topPart;
    std::array<ControlRows::Span, 32> m_kinds{}; // by image, made when first met
    std::vector<Open> m_open;
};

} // namespace kivra::engine
