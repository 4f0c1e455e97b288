#include "commentextractor.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/uitext.h"

#include <QDir>

#include <algorithm>
#include <numeric>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

namespace {
const platform::UiText kDot{QT_TRANSLATE_NOOP("Kivra", "・")};
// Between the form's name and its caption.
const platform::UiText kCaptionGap{QT_TRANSLATE_NOOP("Kivra", "　")};
} // namespace

const QString& commentDot()
{
    return kDot;
}

namespace {

constexpr int kMaxApostrophes = 16;

// "001", "002", ...: the first thousand made once and shared by every row that shows them.
QString runningNumber(int n)
{
    static const std::vector<QString> kFirst = [] {
        std::vector<QString> numbers;
        for (int i = 0; i < 1000; ++i)
            numbers.push_back(QString::number(i).rightJustified(3, u'0'));
        return numbers;
    }();
    return n < 1000 ? kFirst[size_t(n)] : QString::number(n);
}

// The extraction reads a source as decoded text (the window's lists) or, where nothing is shown,
// as its code page 932 bytes, the cells then being pieces of the file written out as they stand.
// Both readings see the same characters: the rules below look at ASCII characters, full-width
// blanks and full-width colons only, and the byte reading finds them on character boundaries.

// Decoded text: cells are strings.
struct Utf16Text
{
    using View = QStringView;
    using Cell = QString;

    static View trimmed(View v) { return trimmedView(v); }
    static bool startsWith(View v, std::string_view ascii)
    {
        if (size_t(v.size()) < ascii.size())
            return false;
        for (size_t i = 0; i < ascii.size(); ++i)
            if (v[qsizetype(i)] != QLatin1Char(ascii[i]))
                return false;
        return true;
    }
    /// Where ascii stands first in v, or -1.
    static qsizetype find(View v, std::string_view ascii)
    {
        return v.indexOf(QLatin1StringView(ascii.data(), qsizetype(ascii.size())));
    }
    /// Where character c stands first in v (-1 when nowhere); *after: the position after it.
    static qsizetype find(View v, char16_t c, qsizetype* after)
    {
        const qsizetype at = v.indexOf(QChar(c));
        *after = at + 1;
        return at;
    }
    static qsizetype lastCharStart(View v) { return v.size() - 1; }
    /// The position chars characters after from, at most the end.
    static qsizetype advance(View v, qsizetype from, qsizetype chars) { return std::min(v.size(), from + chars); }
    static View slice(View v, qsizetype from) { return v.sliced(from); }
    static View slice(View v, qsizetype from, qsizetype to) { return v.sliced(from, to - from); }
    static Cell cell(View v) { return v.toString(); }
    static Cell dotted(View v) { return commentDot() + v.toString(); }
    /// The procedure name of rows before the first procedure.
    static Cell noProcedure() { return u"___"_s; }
    static QString text(View v) { return v.toString(); }
    static QByteArray bytes(const Cell& cell) { return CodePage::encode(cell); }
};

// Code page 932 bytes: cells are pieces of the file.
struct Cp932Text
{
    using View = std::string_view;
    using Cell = CommentByteCell;

    static View trimmed(View v)
    {
        // The blanks are " ", a character wherever it stands, and the full-width blank, whose
        // only code is 81 40 (a pair only where a character starts).
        const auto fullWidthBlank = [&v](size_t at) { return v[at] == '\x81' && v[at + 1] == '\x40'; };
        size_t b = 0;
        size_t e = v.size();
        for (;;) {
            if (b < e && v[b] == ' ')
                ++b;
            else if (e - b >= 2 && fullWidthBlank(b))
                b += 2;
            else
                break;
        }
        for (;;) {
            if (e > b && v[e - 1] == ' ')
                --e;
            else if (e - b >= 2 && fullWidthBlank(e - 2) && CodePage::isCharStart(v, e - 2))
                e -= 2;
            else
                break;
        }
        return v.substr(b, e - b);
    }
    static bool startsWith(View v, std::string_view ascii) { return v.starts_with(ascii); }
    static qsizetype find(View v, std::string_view ascii)
    {
        // Every byte of the needle is a character of its own once its first one is.
        for (size_t at = v.find(ascii); at != View::npos; at = v.find(ascii, at + 1))
            if (CodePage::isCharStart(v, at))
                return qsizetype(at);
        return -1;
    }
    static qsizetype find(View v, char16_t c, qsizetype* after)
    {
        if (c < 0x80) {
            for (size_t at = v.find(char(c)); at != View::npos; at = v.find(char(c), at + 1))
                if (CodePage::isCharStart(v, at)) {
                    *after = qsizetype(at) + 1;
                    return qsizetype(at);
                }
            return -1;
        }
        size_t length = 1;
        for (size_t at = 0; at < v.size(); at += length)
            if (CodePage::charAt(v, at, &length) == c) {
                *after = qsizetype(at + length);
                return qsizetype(at);
            }
        return -1;
    }
    static qsizetype lastCharStart(View v)
    {
        if (v.empty())
            return -1;
        const size_t e = v.size();
        return e >= 2 && CodePage::isCharStart(v, e - 2) && !CodePage::isCharStart(v, e - 1) ? qsizetype(e - 2)
                                                                                             : qsizetype(e - 1);
    }
    static qsizetype advance(View v, qsizetype from, qsizetype chars)
    {
        size_t at = size_t(from);
        size_t length = 1;
        for (; chars > 0 && at < v.size(); --chars)
            CodePage::charAt(v, at, &length), at += length;
        return qsizetype(std::min(at, v.size()));
    }
    static View slice(View v, qsizetype from) { return v.substr(size_t(from)); }
    static View slice(View v, qsizetype from, qsizetype to) { return v.substr(size_t(from), size_t(to - from)); }
    static Cell cell(View v) { return {v, false}; }
    static Cell dotted(View v) { return {v, true}; }
    static Cell noProcedure() { return {"___", false}; }
    static QString text(View v) { return CodePage::decode(v.data(), qsizetype(v.size())); }
    static QByteArray bytes(const Cell& cell) { return CodePage::recode(cell.bytes); }
};

// Takes the first blank-separated word off text, trimmed; text keeps the trimmed rest.
template <typename Text> typename Text::View cutWord(typename Text::View& text)
{
    using View = typename Text::View;
    qsizetype after = 0;
    const qsizetype p = Text::find(text, u' ', &after);
    if (p < 0) {
        const View word = Text::trimmed(text);
        text = View();
        return word;
    }
    const View word = Text::trimmed(Text::slice(text, 0, p));
    text = Text::trimmed(Text::slice(text, after));
    return word;
}

// The running number as a row shows it: "001", "002", ...
bool runningNumberBefore(int a, int b)
{
    if (a < 1000 && b < 1000)
        return a < b;
    return runningNumber(a) < runningNumber(b);
}

template <typename Text, typename Out> class Extraction
{
public:
    using View = typename Text::View;
    using Cell = typename Text::Cell;

    explicit Extraction(Out& list) : m_list(list) {}

    void run(View text)
    {
        // About one row for every two lines: room made once instead of row by row.
        m_rows.reserve(size_t(std::min<qsizetype>(qsizetype(text.size()) / 64, 1 << 20)));
        BasicLineCursor<View> lines(text);
        View raw;
        while (lines.next(raw)) {
            m_previous = m_current;
            m_current = Text::trimmed(raw);
            if (m_formCaption.empty() && Text::startsWith(m_current, "Caption"))
                captionLine();
            else if (Text::startsWith(m_current, "'"))
                outsideComment();
            else if (contains(m_current, "Function") && !contains(m_current, "Declare"))
                procedure(lines, "Function", 9, "End Function");
            else if (contains(m_current, "Sub ") && !contains(m_current, "Declare"))
                procedure(lines, "Sub", 4, "End Sub");
        }
        finish();
    }

private:
    // A row while the list is being built: its number as a number.
    using Row = BasicCommentRow<Cell, int>;

    static bool contains(View v, std::string_view ascii) { return Text::find(v, ascii) >= 0; }

    Row& addRow(bool separator = false)
    {
        Row& row = m_rows.emplace_back();
        row.proc = m_name;
        row.number = ++m_number;
        row.separator = separator;
        return row;
    }

    void addSeparator()
    {
        addRow(true);
        m_number = 0;
    }

    // The list reads as procedure after procedure, each in the order it was written: a stable
    // sort by procedure name (its code page 932 bytes) and by the running number as text (the
    // file name is the same on every row).
    void finish()
    {
        // The rows of one procedure follow each other and share their name's text: the rows are
        // taken run by run, and a run's rank is the place of its name's bytes among all names'
        // (equal bytes, equal rank: two characters written as "?" compare equal).
        const Cell* previous = nullptr;
        const auto sameAsPrevious = [&](const Cell& proc) {
            using platform::isSameText;
            const bool same = previous && isSameText(*previous, proc);
            previous = &proc;
            return same;
        };
        std::vector<QByteArray> bytes; // of each run's name
        for (const Row& row : m_rows)
            if (!sameAsPrevious(row.proc))
                bytes.push_back(Text::bytes(row.proc));
        std::vector<size_t> byName(bytes.size());
        std::iota(byName.begin(), byName.end(), size_t(0));
        std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return bytes[a] < bytes[b]; });
        std::vector<int> runRank(bytes.size());
        int rank = -1;
        for (size_t i = 0; i < byName.size(); ++i) {
            if (i == 0 || bytes[byName[i]] != bytes[byName[i - 1]])
                ++rank;
            runRank[byName[i]] = rank;
        }
        std::vector<int> ranks;
        ranks.reserve(m_rows.size());
        previous = nullptr;
        size_t run = 0;
        for (const Row& row : m_rows) {
            if (!sameAsPrevious(row.proc) && !ranks.empty())
                ++run;
            ranks.push_back(runRank[run]);
        }
        std::vector<int> order(m_rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (ranks[size_t(a)] != ranks[size_t(b)])
                return ranks[size_t(a)] < ranks[size_t(b)];
            return runningNumberBefore(m_rows[size_t(a)].number, m_rows[size_t(b)].number);
        });

        auto& out = m_list.rows;
        out.reserve(order.size());
        for (const int i : order) {
            Row& row = m_rows[size_t(i)];
            auto& r = out.emplace_back();
            r.proc = std::move(row.proc);
            if constexpr (std::is_same_v<decltype(r.number), QString>)
                r.number = runningNumber(row.number);
            else
                r.number = row.number;
            r.separator = row.separator;
            r.firstColumn = row.firstColumn;
            for (size_t c = 0; c < 3; ++c)
                r.cells[c] = std::move(row.cells[c]);
        }
        m_rows.clear();
    }

    void captionLine()
    {
        // The text between the first double quote and the line's last character.
        qsizetype quote = 0;
        Text::find(m_current, u'"', &quote);
        const qsizetype start = quote; // after the quote, or 0 without one
        const qsizetype end = Text::lastCharStart(m_current);
        if (end < start)
            return;
        m_formCaption = Text::slice(m_current, start, end);
        m_list.formLabel = kCaptionGap + Text::text(m_formCaption);
    }

    void outsideComment()
    {
        if (m_beforeFirst && m_previous.empty())
            addSeparator();
        const View text = Text::trimmed(Text::slice(m_current, 1));
        // The comment's text is what the next line sees as the previous one.
        m_current = text;
        qsizetype after = 0;
        qsizetype p = Text::find(text, u'：', &after);
        if (p < 0)
            p = Text::find(text, u':', &after);
        Row& row = addRow();
        if (p < 0) {
            row.cells[0] = Text::cell(text);
        } else {
            if (p > 0)
                row.cells[0] = Text::cell(Text::trimmed(Text::slice(text, 0, p)));
            row.cells[1] = Text::cell(Text::trimmed(Text::slice(text, after)));
        }
    }

    void procedure(BasicLineCursor<View>& lines, std::string_view keyword, int nameOffset, std::string_view endMark)
    {
        m_beforeFirst = false;
        qsizetype afterParen = 0;
        const qsizetype paren = Text::find(m_current, u'(', &afterParen);
        View head = paren < 0 ? m_current : Text::slice(m_current, 0, paren);
        // The name starts nameOffset characters after the keyword (counted from before the line
        // when the keyword is not in the head).
        const qsizetype at = Text::find(head, keyword);
        m_name = Text::cell(
            Text::slice(head, at < 0 ? Text::advance(head, 0, nameOffset - 1) : Text::advance(head, at, nameOffset)));

        // The rows written since the last separator belong to this procedure.
        for (auto it = m_rows.rbegin(); it != m_rows.rend() && !it->separator; ++it)
            it->proc = m_name;

        Row& headRow = addRow();
        for (Cell& cell : headRow.cells)
            cell = Text::cell(cutWord<Text>(head));

        View raw;
        while (lines.next(raw)) {
            m_current = Text::trimmed(raw);
            if (Text::startsWith(m_current, "'")) {
                qsizetype k = 1;
                while (k < kMaxApostrophes && k < qsizetype(m_current.size()) && m_current[k] == u'\'')
                    ++k;
                // Sixteen apostrophes and more share the last column.
                const int column = std::min(int(k) + 3, kCommentColumns - 1);
                const View rest = Text::slice(m_current, k);
                Row& row = addRow();
                row.firstColumn = column;
                row.cells[0] = k == 1 ? Text::dotted(rest) : Text::cell(rest);
            } else if (contains(m_current, endMark)) {
                addSeparator();
                return;
            }
        }
    }

    Out& m_list;
    View m_formCaption;
    bool m_beforeFirst = true;
    Cell m_name = Text::noProcedure();
    int m_number = 0;
    View m_current;
    View m_previous;
    std::vector<Row> m_rows;
};

} // namespace

QString CutWord(QString& text)
{
    QStringView rest(text);
    const QString word = cutWord<Utf16Text>(rest).toString();
    text = rest.toString();
    return word;
}

QString CommentExtractor::fileLabel(const QString& cur_file)
{
    return cur_file.mid(platform::writtenFileNameStart(cur_file));
}

CommentRows CommentExtractor::extractRowsOfText(const QString& fileName, QStringView text)
{
    CommentRows rows;
    rows.fileLabel = fileName;
    Extraction<Utf16Text, CommentRows>(rows).run(text);
    return rows;
}

CommentByteRows CommentExtractor::extractByteRows(const QString& fileName, QByteArray bytes)
{
    Q_ASSERT(!CodePage::hasUtf8Mark(bytes.constData(), bytes.size()));
    CommentByteRows rows;
    rows.fileLabel = fileName;
    rows.source = std::move(bytes);
    Extraction<Cp932Text, CommentByteRows>(rows).run(
        std::string_view(rows.source.constData(), size_t(rows.source.size())));
    return rows;
}

CommentRows CommentExtractor::extractRows(const QString& cur_file, QString* error)
{
    const auto source = TextFile::read(cur_file, error);
    if (!source) {
        CommentRows rows;
        rows.fileLabel = fileLabel(cur_file);
        return rows;
    }
    return extractRowsOfText(fileLabel(cur_file), source->text());
}

CommentList CommentExtractor::toList(CommentRows&& rows)
{
    CommentList list;
    list.fileLabel = std::move(rows.fileLabel);
    list.formLabel = std::move(rows.formLabel);
    Sheet& sheet = list.rows;
    sheet.setRowCount(int(rows.rows.size()));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const int r = int(i);
        CommentRow& row = rows.rows[i];
        sheet.setCell(r, kCmtFile, list.fileLabel);
        sheet.setCell(r, kCmtProc, row.proc);
        sheet.setCell(r, kCmtNum, row.number);
        sheet.setSeparator(r, row.separator);
        for (int c = 0; c < 3 && row.firstColumn + c < kCommentColumns; ++c)
            if (!row.cells[size_t(c)].isEmpty())
                sheet.setCell(r, row.firstColumn + c, row.cells[size_t(c)]);
    }
    return list;
}

CommentList CommentExtractor::extractText(const QString& fileName, QStringView text)
{
    return toList(extractRowsOfText(fileName, text));
}

CommentList CommentExtractor::extract(const QString& cur_file, QString* error)
{
    return toList(extractRows(cur_file, error));
}

} // namespace kivra::engine
