#include "txtfile.h"

#include "platform/textfile.h"

#include <QFileInfo>

#include <algorithm>

namespace kivra::output {

std::unique_ptr<TxtFile> OpenTxtFile(const QString& path, int mode)
{
    auto handle = std::make_unique<TxtFile>();
    handle->path = path;
    handle->append = mode == 1;
    return handle;
}

namespace {

// One line: the cells up to the last filled one, then the TABs of the empty ones in one piece.
template <typename CellAt> void putRow(QByteArray& out, int lastColumn, CellAt cellAt)
{
    int last = lastColumn;
    while (last >= 0 && cellAt(last) == nullptr)
        --last;
    for (int c = 0; c <= last; ++c) {
        if (c > 0)
            out.append('\t');
        if (const QString* text = cellAt(c))
            platform::CodePage::encodeAppend(*text, out);
    }
    out.append(qsizetype(lastColumn - std::max(last, 0)), '\t');
    out.append("\r\n", 2);
}

} // namespace

bool PutTabArray(TxtFile& handle, const TabArray& table, int columns, int rows)
{
    const int lastColumn = columns > 0 ? columns - 1 : table.columns() - 1;
    const int lastRow = rows > 0 ? rows - 1 : table.rows() - 1;
    QByteArray& out = handle.writer.bytes();
    for (int r = 0; r <= lastRow; ++r)
        putRow(out, lastColumn, [&](int c) -> const QString* {
            if (c >= table.columns() || r >= table.rows() || table.at(c, r).isEmpty())
                return nullptr;
            return &table.at(c, r);
        });
    return true;
}

void PutSheetRows(TxtFile& handle, const platform::Sheet& sheet)
{
    QByteArray& out = handle.writer.bytes();
    for (int r = 0; r < sheet.rowCount(); ++r)
        putRow(out, sheet.columnCount() - 1, [&](int c) -> const QString* {
            const QString& text = sheet.cell(r, c);
            return text.isEmpty() ? nullptr : &text;
        });
}

bool CloseTxtFile(TxtFile& handle, QString* error)
{
    if (!handle.append)
        return handle.writer.save(handle.path, error);
    // What the file holds comes first; a file that is there but cannot be read is not replaced
    // by the new lines alone.
    QByteArray bytes;
    if (QFileInfo::exists(handle.path)) {
        const auto existing = platform::readFileBytes(handle.path, error);
        if (!existing)
            return false;
        bytes = *existing;
    }
    bytes += handle.writer.bytes();
    return platform::TextWriter::saveBytes(handle.path, bytes, error);
}

} // namespace kivra::output
