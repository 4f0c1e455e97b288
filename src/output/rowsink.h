#pragma once

#include "platform/sheet.h"
#include "platform/textwriter.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace kivra::output {

/// A file format of the exports, as the save dialog offers it.
struct FileFormat
{
    QString filter; // "description|pattern"
    QString suffix;
};

/// The TAB-separated text of every list: code page 932, CR LF, one TAB between cells, nothing
/// quoted, for a spreadsheet.
FileFormat tabTextFormat();

/// Where an export puts what it lists, whatever the format of the file: lines of one text (a
/// title, a heading, an empty line) and rows of cells. A format turns them into bytes.
class RowSink
{
public:
    virtual ~RowSink() = default;
    /// A line of one text; an empty text is an empty line.
    virtual void text(QStringView line) = 0;
    /// A row of cells.
    virtual void row(std::span<const QString> cells) = 0;
    /// Every row of a sheet, in order.
    virtual void rows(const platform::Sheet& sheet) = 0;
};

/// The TAB-separated text (tabTextFormat). The control list and the project information leave
/// out the TABs of the empty cells that begin a row, as they always have; the comment files and
/// the custom-control list keep them.
class TabTextSink : public RowSink
{
public:
    enum class LeadingEmptyCells { Kept, Dropped };
    explicit TabTextSink(LeadingEmptyCells leading = LeadingEmptyCells::Kept) : m_leading(leading) {}

    void text(QStringView line) override;
    void row(std::span<const QString> cells) override;
    void rows(const platform::Sheet& sheet) override;
    /// A row of cells given as their bytes already.
    void encodedRow(std::span<const QByteArrayView> cells);

    const QByteArray& bytes() const { return m_writer.bytes(); }
    /// Writes the bytes to path atomically (see platform::TextWriter::save).
    bool save(const QString& path, QString* error = nullptr) const { return m_writer.save(path, error); }

private:
    LeadingEmptyCells m_leading;
    platform::TextWriter m_writer;
};

} // namespace kivra::output
