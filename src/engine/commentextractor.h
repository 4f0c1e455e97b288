#pragma once

#include "platform/sheet.h"
#include "platform/uitext.h"

#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace kivra::engine {

/// The columns of a comment list, from 0: file name, procedure name, running number, then
/// sixteen text columns.
enum CommentColumn { kCmtFile = 0, kCmtProc = 1, kCmtNum = 2, kCmtText1 = 3, kCommentColumns = 19 };

/// The comment list of one source file and the two header texts shown above it.
struct CommentList
{
    CommentList() : rows(kCommentColumns) {}
    platform::Sheet rows;
    /// The bare file name.
    QString fileLabel;
    /// A full-width blank and the form's caption; empty when the file has no "Caption" line.
    QString formLabel;
};

/// One row of a comment list as the extraction makes it: its procedure, its running number,
/// whether it closes a procedure, and up to three text cells from column firstColumn on (empty
/// ones stay empty).
template <typename Cell, typename Number> struct BasicCommentRow
{
    Cell proc;
    Number number{};
    bool separator = false;
    int firstColumn = kCmtText1;
    std::array<Cell, 3> cells;
};
using CommentRow = BasicCommentRow<QString, QString>;

/// The rows of a comment list in their final order, with its header texts: what a comment file
/// is written from without the list's grid.
struct CommentRows
{
    QString fileLabel;
    QString formLabel;
    std::vector<CommentRow> rows;
};

/// A cell of a comment list read from a file's code page 932 bytes: a piece of the file (its
/// characters re-encoded when written, which leaves all but a few as they stand), after "・"
/// when dotted.
struct CommentByteCell
{
    std::string_view bytes;
    bool dotted = false;
    bool empty() const { return bytes.empty() && !dotted; }
};

/// The mark before a comment line of a list ("・"), in the language in use.
const QString& commentDot();

/// Whether a and b are the very same piece of the file (not only equal bytes), dotted alike.
inline bool isSameText(const CommentByteCell& a, const CommentByteCell& b)
{
    return a.bytes.data() == b.bytes.data() && a.bytes.size() == b.bytes.size() && a.dotted == b.dotted;
}

/// A row read from bytes; its number is the running number ("001" and on) as a number.
using CommentByteRow = BasicCommentRow<CommentByteCell, int>;

/// The rows of a comment list read from the bytes of a file, which it holds.
struct CommentByteRows
{
    QString fileLabel;
    QString formLabel;
    QByteArray source;
    std::vector<CommentByteRow> rows;
};

/// Takes the first blank-separated word off text and returns it trimmed; text keeps the
/// trimmed rest (empty when nothing follows).
QString CutWord(QString& text);

/// Reads a form file or code module as plain text and lists its procedures with the comments
/// above and inside them.
class CommentExtractor
{
public:
    /// Builds the list of cur_file. A file that cannot be read gives an empty list with its file
    /// label set; *error (when given) then holds the Japanese reason.
    static CommentList extract(const QString& cur_file, QString* error = nullptr);
    /// The same over text already read (fileName: the bare file name for column 1).
    static CommentList extractText(const QString& fileName, QStringView text);
    /// The file label extract() gives the list of cur_file: its bare file name.
    static QString fileLabel(const QString& cur_file);
    /// The same list as rows alone, for a caller that writes it and shows it nowhere.
    static CommentRows extractRows(const QString& cur_file, QString* error = nullptr);
    static CommentRows extractRowsOfText(const QString& fileName, QStringView text);
    /// The same rows read from a file's code page 932 bytes (not UTF-8 marked: such a file is
    /// read as text), which give the same comment file.
    static CommentByteRows extractByteRows(const QString& fileName, QByteArray bytes);
    /// The list of the rows: the file name in column 1, the rest where they belong.
    static CommentList toList(CommentRows&& rows);
};

} // namespace kivra::engine
