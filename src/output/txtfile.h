#pragma once

#include "rowsink.h"

#include "platform/sheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace kivra::output {

/// A two-dimensional table of texts indexed (column, row) from 0.
class TabArray
{
public:
    TabArray(int columns, int rows) : m_columns(columns), m_rows(rows), m_cells(size_t(columns) * size_t(rows)) {}
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    QString& at(int column, int row) { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }
    const QString& at(int column, int row) const { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }

private:
    int m_columns;
    int m_rows;
    std::vector<QString> m_cells;
};

/// An open text file. Its lines are gathered and the file is written in one piece when it is
/// closed, so a failure never leaves half a file behind.
struct TxtFile
{
    QString path;
    bool append = false;
    TabTextSink lines;
};

/// Opens path: mode 1 appends to what the file holds, any other mode creates or empties it.
std::unique_ptr<TxtFile> OpenTxtFile(const QString& path, int mode);
/// Writes the table as lines, cells joined by TAB. columns/rows of 0 mean the whole table.
bool PutTabArray(TxtFile& handle, const TabArray& table, int columns, int rows);
/// Writes the rows of a grid as PutTabArray writes a table, without copying the cells.
void PutSheetRows(TxtFile& handle, const platform::Sheet& sheet);
/// Writes the file. False (with *error, a Japanese reason) when it cannot be written.
bool CloseTxtFile(TxtFile& handle, QString* error = nullptr);

} // namespace kivra::output
