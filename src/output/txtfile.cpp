#include "txtfile.h"

#include <QFile>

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
        for (int c = 0; c <= lastColumn; ++c) {
            if (c > 0)
                out.append('\t');
            if (c < table.columns() && r < table.rows())
                platform::CodePage::encodeAppend(table.at(c, r), out);
        }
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
