#include "commentfile.h"

#include "launch.h"
#include "savepath.h"
#include "txtfile.h"

#include "platform/codepage.h"
#include "platform/fileerror.h"
#include "platform/interaction.h"
#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QTimeZone>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

QString commentDate(const QDateTime& when)
{
    return when.toString(u"yy/MM/dd"_s);
}

QDateTime outputTime()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc()) : QDateTime::currentDateTime();
}

QString commentDateNow()
{
    return commentDate(outputTime());
}

QString commentVersion()
{
    return u"'"_s + QStringLiteral(KIVRA_VERSION_TEXT);
}

namespace {

// The two header lines and the empty row (of the list's columns) under them.
void writeCommentHeading(TxtFile& file, const QString& fileName, const QString& moduleName, const QString& date,
                         const QString& version, int columns)
{
    const QString twelveTabs(12, u'\t');
    TabArray header(2, 2);
    header.at(0, 0) = Ui::tr("\t\t\tファイル名");
    header.at(1, 0) = fileName + twelveTabs + Ui::tr("作成日\t") + date;
    header.at(0, 1) = Ui::tr("モジュール名\tプロシージャ名\tNum\tモジュール名");
    header.at(1, 1) = moduleName + twelveTabs + Ui::tr("ﾊﾞｰｼﾞｮﾝ\t") + version;
    PutTabArray(file, header, 0, 0);
    PutTabArray(file, TabArray(columns, 1), 0, 0);
}

// What a row's cells are written with: decoded text is encoded, cells read from a file's bytes
// are re-encoded (the same bytes the decoded text would give).
qsizetype room(const QString& text)
{
    return platform::CodePage::kMaxBytesPerUnit * text.size();
}
char* put(char* d, const QString& text)
{
    return platform::CodePage::encodeInto(text, d);
}
QByteArray bytesOf(const QString& text)
{
    return platform::CodePage::encode(text);
}
bool isEmpty(const QString& text)
{
    return text.isEmpty();
}

qsizetype room(const engine::CommentByteCell& cell)
{
    // Room for the recoded bytes and the list mark of the language in use.
    return 2 * qsizetype(cell.bytes.size()) + room(engine::commentDot());
}
char* put(char* d, const engine::CommentByteCell& cell)
{
    if (cell.dotted) {
        // Encoded once a language: put() runs for every cell of every file.
        thread_local std::pair<QString, QByteArray> dot;
        if (dot.first != engine::commentDot())
            dot = {engine::commentDot(), platform::CodePage::encode(engine::commentDot())};
        std::memcpy(d, dot.second.constData(), size_t(dot.second.size()));
        d += dot.second.size();
    }
    return platform::CodePage::recodeInto(cell.bytes, d);
}
QByteArray bytesOf(const engine::CommentByteCell& cell)
{
    QByteArray out(room(cell), Qt::Uninitialized);
    out.truncate(put(out.data(), cell) - out.data());
    return out;
}
bool isEmpty(const engine::CommentByteCell& cell)
{
    return cell.empty();
}

// The running number: "001" to "999", then as many digits as it has.
qsizetype room(int)
{
    return 11;
}
char* put(char* d, int number)
{
    char digits[12];
    int n = 0;
    for (unsigned v = unsigned(number); v > 0 || n < 3; v /= 10)
        digits[n++] = char('0' + v % 10);
    while (n > 0)
        *d++ = digits[--n];
    return d;
}

// The rows as the list's grid holds them: file name, procedure, number, the text columns. Each
// line is written into room made for its longest form and cut to size.
template <typename Rows> void writeCommentRows(QByteArray& out, const Rows& list)
{
    const QByteArray file = platform::CodePage::encode(list.fileLabel);
    // Room for every line in its longest form, made at once and cut to size at the end.
    qsizetype most = 0;
    for (const auto& row : list.rows) {
        most += file.size() + room(row.proc) + room(row.number) + engine::kCommentColumns + 2;
        for (const auto& cell : row.cells)
            most += room(cell);
    }
    const qsizetype from = out.size();
    out.resize(from + most);
    char* const begin = out.data() + from;
    char* d = begin;
    QByteArray proc;
    const decltype(list.rows.front().proc)* procText = nullptr;
    const auto copy = [](char* d, const QByteArray& bytes) {
        std::memcpy(d, bytes.constData(), size_t(bytes.size()));
        return d + bytes.size();
    };
    for (const auto& row : list.rows) {
        // The rows of one procedure share its name's text: encoded once for them.
        using engine::isSameText, platform::isSameText;
        if (!procText || !isSameText(*procText, row.proc)) {
            proc = bytesOf(row.proc);
            procText = &row.proc;
        }
        d = copy(d, file);
        *d++ = '\t';
        d = copy(d, proc);
        *d++ = '\t';
        d = put(d, row.number);
        // Column kCmtText1 and on: the cells from firstColumn, the rest empty, a TAB before each.
        int column = engine::kCmtText1;
        for (int c = 0; c < 3 && row.firstColumn + c < engine::kCommentColumns; ++c) {
            if (isEmpty(row.cells[size_t(c)]))
                continue;
            const int at = row.firstColumn + c;
            d = static_cast<char*>(std::memset(d, '\t', size_t(at - column + 1))) + (at - column + 1);
            column = at + 1;
            d = put(d, row.cells[size_t(c)]);
        }
        d = static_cast<char*>(std::memset(d, '\t', size_t(engine::kCommentColumns - column))) +
            (engine::kCommentColumns - column);
        *d++ = '\r';
        *d++ = '\n';
    }
    out.truncate(from + (d - begin));
}

template <typename Rows> QByteArray commentFileBytesOf(const Rows& list, const QString& date, const QString& version)
{
    TxtFile file;
    writeCommentHeading(file, platform::trimText(list.fileLabel), platform::trimText(list.formLabel), date, version,
                        engine::kCommentColumns);
    QByteArray bytes = file.lines.bytes();
    writeCommentRows(bytes, list);
    return bytes;
}

// Writes the automatic comment file of a list of rows, unless it is too short for one.
template <typename Rows>
void saveBulkCommentFile(BulkCommentFile& result, const Rows& rows, const QString& saveDir, const QString& date,
                         const QString& version)
{
    if (int(rows.rows.size()) < kFewestRowsForAutomaticFile) {
        result.saved.outcome = CommentSave::Skipped;
        return;
    }
    const QString target = automaticCommentPath(saveDir, platform::trimText(rows.fileLabel));
    QString reason;
    if (platform::TextWriter::saveBytes(target, commentFileBytesOf(rows, date, version), &reason))
        result.saved = {CommentSave::Written, target, QString()};
    else
        result.saved = {CommentSave::Failed, target, platform::fileErrorMessage(target, reason)};
}

} // namespace

void writeCommentFile(TxtFile& file, const QString& fileName, const QString& moduleName, const platform::Sheet& grid,
                      const QString& date, const QString& version)
{
    writeCommentHeading(file, fileName, moduleName, date, version, grid.columnCount());
    // Then the grid's rows as they stand.
    PutSheetRows(file, grid);
}

QByteArray commentFileBytes(const engine::CommentList& list, const QString& date, const QString& version)
{
    TxtFile file;
    writeCommentFile(file, platform::trimText(list.fileLabel), platform::trimText(list.formLabel), list.rows, date,
                     version);
    return file.lines.bytes();
}

QByteArray commentFileBytes(const engine::CommentRows& list, const QString& date, const QString& version)
{
    return commentFileBytesOf(list, date, version);
}

QByteArray commentFileBytes(const engine::CommentByteRows& list, const QString& date, const QString& version)
{
    return commentFileBytesOf(list, date, version);
}

QString automaticCommentPath(const QString& save_dir, const QString& fileName)
{
    return save_dir + fileName + u".txt"_s;
}

BulkCommentFile writeBulkCommentFile(const QString& source, const QString& saveDir, const QString& date,
                                     const QString& version, BulkList keep)
{
    BulkCommentFile result;
    if (keep == BulkList::Dropped) {
        // Nothing is shown: the file is listed on its bytes, without decoding it.
        auto bytes = platform::readFileBytes(source, &result.readError);
        const QString label = engine::CommentExtractor::fileLabel(source);
        if (!bytes) {
            result.saved.outcome = CommentSave::Skipped;
        } else if (platform::CodePage::active() == 932 &&
                   !platform::CodePage::hasUtf8Mark(bytes->constData(), bytes->size())) {
            // Code page 932 is read on its bytes; other code pages as decoded text.
            saveBulkCommentFile(result, engine::CommentExtractor::extractByteRows(label, std::move(*bytes)), saveDir,
                                date, version);
        } else {
            const QString text = platform::CodePage::decodeFile(bytes->constData(), bytes->size());
            saveBulkCommentFile(result, engine::CommentExtractor::extractRowsOfText(label, text), saveDir, date,
                                version);
        }
        return result;
    }
    engine::CommentRows rows = engine::CommentExtractor::extractRows(source, &result.readError);
    saveBulkCommentFile(result, rows, saveDir, date, version);
    result.list = engine::CommentExtractor::toList(std::move(rows));
    return result;
}

CommentSave PutCmtFile(const Services& context, const QString& fileName, const QString& moduleName,
                       const platform::Sheet& grid, bool openAfterwards, QString& path)
{
    settings::RunState& state = context.state;
    // The proposal is the file name cut before its first "." (unless that stands first).
    const qsizetype dot = fileName.indexOf(u'.');
    platform::FileDialogRequest request;
    request.filter = tabTextFormat().filter;
    request.fileName = (dot > 0 ? fileName.left(dot) : fileName) + u".txt"_s;
    request.directory = state.save_dir;
    request.defaultSuffix = tabTextFormat().suffix;
    const auto chosen = context.interaction.saveFileName(request);
    if (!chosen)
        return {};
    state.save_dir = directoryFromChoice(*chosen);
    const QString target = QDir::toNativeSeparators(*chosen);
    context.settings.PutChosenValue(settings::SettingsStore::Setting::SaveDir, state.save_dir);

    QString reason;
    bool closed = false;
    {
        // The hourglass only now: never over the Save As dialog.
        platform::BusyPointer busy(context.interaction);
        auto file = OpenTxtFile(target, 0);
        writeCommentFile(*file, fileName, moduleName, grid, commentDateNow(), commentVersion());
        closed = CloseTxtFile(*file, &reason);
    }
    if (!closed) {
        CommentSave failed{CommentSave::Failed, target, platform::fileErrorMessage(target, reason)};
        context.interaction.message(Ui::tr("コメントファイルを保存できませんでした。\n") + failed.message, QString(),
                                    platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return failed;
    }
    path = target;

    if (openAfterwards)
        openInRegisteredProgram(context.interaction, state, context.launcher, target,
                                Ui::tr("アプリケーションの登録を行ってください"));
    return {CommentSave::Written, target, QString()};
}

} // namespace kivra::output
