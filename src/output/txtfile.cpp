#include "txtfile.h"

#include <QFile>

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
    const int lastColumn = columns > 0 ? columns - 1 : table.columns() - 1;
    const int lastRow = rows > 0 ? rows - 1 : table.rows() - 1;
    QByteArray& out = handle.writer.bytes();
    for (int r = 0; r <= lastRow; ++r) {
        // Cells up to the last filled one, then the TABs of the empty ones in one piece.
        int last = std::min(lastColumn, table.columns() - 1);
        while (last >= 0 && (r >= table.rows() || table.at(last, r).isEmpty()))
            --last;
        for (int c = 0; c <= last; ++c) {
            if (c > 0)
                out.append('\t');
            platform::CodePage::encodeAppend(table.at(c, r), out);
        }
        out.append(qsizetype(lastColumn - std::max(last, 0)), '\t');
        out.append("\r\n", 2);
    }
    return true;
}

bool CloseTxtFile(TxtFile& handle, QString* error)
{
    if (!handle.append)
        return handle.writer.save(handle.path, error);
    QByteArray bytes;
    QFile existing(handle.path);
    if (existing.open(QIODevice::ReadOnly))
        bytes = existing.readAll();
    bytes += handle.writer.bytes();
    return platform::TextWriter::saveBytes(handle.path, bytes, error);
}

} // namespace kivra::output
