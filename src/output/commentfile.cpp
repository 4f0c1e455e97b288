#include "commentfile.h"

#include "launch.h"
#include "savepath.h"
#include "txtfile.h"

#include "platform/codepage.h"
#include "platform/fileerror.h"
#include "platform/interaction.h"
#include "platform/textrules.h"
#include "platform/textwriter.h"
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
    header.at(0, 0) = u"\t\t\tファイル名"_s;
    header.at(1, 0) = fileName + twelveTabs + u"作成日\t"_s + date;
    header.at(0, 1) = u"モジュール名\tプロシージャ名\tNum\tモジュール名"_s;
    header.at(1, 1) = moduleName + twelveTabs + u"ﾊﾞｰｼﾞｮﾝ\t"_s + version;
    PutTabArray(file, header, 0, 0);
    PutTabArray(file, TabArray(columns, 1), 0, 0);
}

// The rows as the list's grid holds them: file name, procedure, number, the text columns. Each
// line is written into room made for its longest form and cut to size.
void writeCommentRows(QByteArray& out, const engine::CommentRows& list)
{
    const QByteArray file = platform::CodePage::encode(list.fileLabel);
    QByteArray proc;
    const QString* procText = nullptr;
    const auto copy = [](char* d, const QByteArray& bytes) {
        std::memcpy(d, bytes.constData(), size_t(bytes.size()));
        return d + bytes.size();
    };
    for (const engine::CommentRow& row : list.rows) {
        // The rows of one procedure share its name's text: encoded once for them.
        if (!procText || procText->constData() != row.proc.constData() || procText->size() != row.proc.size()) {
            proc = platform::CodePage::encode(row.proc);
            procText = &row.proc;
        }
        qsizetype most = file.size() + proc.size() + 2 * row.number.size() + engine::kCommentColumns + 2;
        for (const QString& cell : row.cells)
            most += 2 * cell.size();
        const qsizetype from = out.size();
        out.resize(from + most);
        char* const begin = out.data() + from;
        char* d = copy(begin, file);
        *d++ = '\t';
        d = copy(d, proc);
        *d++ = '\t';
        d = platform::CodePage::encodeInto(row.number, d);
        // Column kCmtText1 and on: the cells from firstColumn, the rest empty, a TAB before each.
        int column = engine::kCmtText1;
        for (int c = 0; c < 3 && row.firstColumn + c < engine::kCommentColumns; ++c) {
            if (row.cells[size_t(c)].isEmpty())
                continue;
            const int at = row.firstColumn + c;
            d = static_cast<char*>(std::memset(d, '\t', size_t(at - column + 1))) + (at - column + 1);
            column = at + 1;
            d = platform::CodePage::encodeInto(row.cells[size_t(c)], d);
        }
        d = static_cast<char*>(std::memset(d, '\t', size_t(engine::kCommentColumns - column))) +
            (engine::kCommentColumns - column);
        *d++ = '\r';
        *d++ = '\n';
        out.truncate(from + (d - begin));
    }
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
    TxtFile file;
    writeCommentHeading(file, platform::trimText(list.fileLabel), platform::trimText(list.formLabel), date, version,
                        engine::kCommentColumns);
    QByteArray bytes = file.lines.bytes();
    writeCommentRows(bytes, list);
    return bytes;
}

QString automaticCommentPath(const QString& save_dir, const QString& fileName)
{
    return save_dir + fileName + u".txt"_s;
}

BulkCommentFile writeBulkCommentFile(const QString& source, const QString& saveDir, const QString& date,
                                     const QString& version, BulkList keep)
{
    BulkCommentFile result;
    engine::CommentRows rows = engine::CommentExtractor::extractRows(source, &result.readError);
    if (int(rows.rows.size()) < kFewestRowsForAutomaticFile) {
        result.saved.outcome = CommentSave::Skipped;
    } else {
        const QString target = automaticCommentPath(saveDir, platform::trimText(rows.fileLabel));
        QString reason;
        if (platform::TextWriter::saveBytes(target, commentFileBytes(rows, date, version), &reason))
            result.saved = {CommentSave::Written, target, QString()};
        else
            result.saved = {CommentSave::Failed, target, platform::fileErrorMessage(target, reason)};
    }
    if (keep == BulkList::Kept)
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
        context.interaction.message(u"コメントファイルを保存できませんでした。\n"_s + failed.message, QString(),
                                    platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return failed;
    }
    path = target;

    if (openAfterwards)
        openInRegisteredProgram(context.interaction, state, context.launcher, target,
                                u"アプリケーションの登録を行ってください"_s);
    return {CommentSave::Written, target, QString()};
}

} // namespace kivra::output
