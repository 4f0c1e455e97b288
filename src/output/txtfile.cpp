/*
 * Gathers table rows into a TxtFile's TabTextSink and writes the whole file only in CloseTxtFile,
 * either replacing it or, in append mode, putting the bytes already there first. Calls go in this
 * order: OpenTxtFile, then Put calls that add rows in turn, then CloseTxtFile to write.
 */
#include "txtfile.h"

#include "platform/textfile.h"
#include "platform/textwriter.h"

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

bool PutTabArray(TxtFile& handle, const TabArray& table, int columns, int rows)
{
    // A zero or negative count stands for the table's own size.
    const int columnCount = columns > 0 ? columns : table.columns();
    const int rowCount = rows > 0 ? rows : table.rows();
    std::vector<QString> cells(size_t(std::max(columnCount, 0)));
    for (int r = 0; r < rowCount; ++r) {
        // Cells beyond the table come out empty: a 2-by-1 table written with columns 3 gives one
        // row of two cells and an empty third.
        for (int c = 0; c < columnCount; ++c)
            cells[size_t(c)] = c < table.columns() && r < table.rows() ? table.at(c, r) : QString();
        handle.lines.row(cells);
    }
    return true;
}

void PutSheetRows(TxtFile& handle, const platform::Sheet& sheet)
{
    handle.lines.rows(sheet);
}

bool CloseTxtFile(TxtFile& handle, QString* error)
{
    if (!handle.append)
        return handle.lines.save(handle.path, error);
    // What the file holds comes first; a file that is there but cannot be read is not replaced
    // by the new lines alone.
    QByteArray bytes;
    if (QFileInfo::exists(handle.path)) {
        // If the read fails, *error holds the reason and the file is left untouched.
        const auto existing = platform::readFileBytes(handle.path, error);
        if (!existing)
            return false;
        bytes = *existing;
    }
    bytes += handle.lines.bytes();
    return platform::TextWriter::saveBytes(handle.path, bytes, error);
}

} // namespace kivra::output
