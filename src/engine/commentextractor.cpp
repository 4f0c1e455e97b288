#include "commentextractor.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <numeric>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

QString CutWord(QString& text)
{
    const qsizetype p = text.indexOf(u' ');
    if (p < 0) {
        const QString word = trimText(text);
        text.clear();
        return word;
    }
    const QString word = trimText(QStringView(text).first(p));
    text = trimText(QStringView(text).sliced(p + 1));
    return word;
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

class Extraction
{
public:
    explicit Extraction(CommentRows& list) : m_list(list) {}

    void run(QStringView text)
    {
        // About one row for every two lines: room made once instead of row by row.
        m_rows.reserve(size_t(std::min<qsizetype>(text.size() / 64, 1 << 20)));
        LineCursor lines(text);
        QStringView raw;
        while (lines.next(raw)) {
            m_previous = m_current;
            m_current = trimmedView(raw);
            if (m_formCaption.isEmpty() && m_current.startsWith(u"Caption"))
                captionLine();
            else if (m_current.startsWith(u'\''))
                outsideComment();
            else if (containsText(m_current, u"Function") && !containsText(m_current, u"Declare"))
                procedure(lines, u"Function", 9, u"End Function");
            else if (containsText(m_current, u"Sub ") && !containsText(m_current, u"Declare"))
                procedure(lines, u"Sub", 4, u"End Sub");
        }
        finish();
    }

private:
    // A row while the list is being built: its procedure, its number and up to three text cells
    // from a first column.
    struct Row
    {
        QString proc;
        int number = 0;
        bool separator = false;
        int firstColumn = kCmtText1;
        QString cells[3];
    };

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
        std::vector<QString> names;
        QHash<QString, int> rankOf;
        // The rows of one procedure follow each other and share their name's text: only a row
        // whose name is another text than the row before it needs looking up.
        const QString* previous = nullptr;
        const auto sameAsPrevious = [&](const QString& proc) {
            const bool same = previous && previous->constData() == proc.constData() && previous->size() == proc.size();
            previous = &proc;
            return same;
        };
        for (const Row& row : m_rows)
            if (!sameAsPrevious(row.proc) && !rankOf.contains(row.proc)) {
                rankOf.insert(row.proc, 0);
                names.push_back(row.proc);
            }
        std::vector<QByteArray> bytes;
        bytes.reserve(names.size());
        for (const QString& name : names)
            bytes.push_back(CodePage::encode(name));
        std::vector<size_t> byName(names.size());
        std::iota(byName.begin(), byName.end(), size_t(0));
        std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return bytes[a] < bytes[b]; });
        int rank = -1;
        for (size_t i = 0; i < byName.size(); ++i) {
            // Names with the same bytes (two characters written as "?") compare equal.
            if (i == 0 || bytes[byName[i]] != bytes[byName[i - 1]])
                ++rank;
            rankOf[names[byName[i]]] = rank;
        }
        struct Key
        {
            int rank;
            QString number;
        };
        std::vector<Key> keys;
        keys.reserve(m_rows.size());
        previous = nullptr;
        int current = 0;
        for (const Row& row : m_rows) {
            if (!sameAsPrevious(row.proc))
                current = rankOf.value(row.proc);
            keys.push_back({current, runningNumber(row.number)});
        }
        std::vector<int> order(m_rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (keys[size_t(a)].rank != keys[size_t(b)].rank)
                return keys[size_t(a)].rank < keys[size_t(b)].rank;
            return QStringView(keys[size_t(a)].number).compare(QStringView(keys[size_t(b)].number)) < 0;
        });

        std::vector<CommentRow>& out = m_list.rows;
        out.reserve(order.size());
        for (const int i : order) {
            Row& row = m_rows[size_t(i)];
            CommentRow& r = out.emplace_back();
            r.proc = std::move(row.proc);
            r.number = std::move(keys[size_t(i)].number);
            r.separator = row.separator;
            r.firstColumn = row.firstColumn;
            for (int c = 0; c < 3; ++c)
                r.cells[size_t(c)] = std::move(row.cells[c]);
        }
        m_rows.clear();
    }

    void captionLine()
    {
        // The text between the first double quote and the line's last character.
        const qsizetype quote = m_current.indexOf(u'"');
        const qsizetype start = quote + 1;
        const qsizetype length = m_current.size() - 1 - start;
        if (length < 0)
            return;
        m_formCaption = m_current.sliced(start, length).toString();
        m_list.formLabel = u"　"_s + m_formCaption;
    }

    void outsideComment()
    {
        if (m_beforeFirst && m_previous.isEmpty())
            addSeparator();
        const QStringView text = trimmedView(m_current.sliced(1));
        // The comment's text is what the next line sees as the previous one.
        m_current = text;
        qsizetype p = text.indexOf(u'：');
        if (p < 0)
            p = text.indexOf(u':');
        Row& row = addRow();
        if (p < 0) {
            row.cells[0] = text.toString();
        } else {
            if (p > 0)
                row.cells[0] = trimText(text.first(p));
            row.cells[1] = trimText(text.sliced(p + 1));
        }
    }

    void procedure(LineCursor& lines, QStringView keyword, int nameOffset, QStringView endMark)
    {
        m_beforeFirst = false;
        const qsizetype paren = m_current.indexOf(u'(');
        QString head = (paren < 0 ? m_current : m_current.first(paren)).toString();
        const qsizetype at = head.indexOf(keyword);
        m_name = head.mid(at + nameOffset);

        // The rows written since the last separator belong to this procedure.
        for (auto it = m_rows.rbegin(); it != m_rows.rend() && !it->separator; ++it)
            it->proc = m_name;

        Row& headRow = addRow();
        for (QString& cell : headRow.cells)
            cell = CutWord(head);

        QStringView raw;
        while (lines.next(raw)) {
            m_current = trimmedView(raw);
            if (m_current.startsWith(u'\'')) {
                int k = 1;
                while (k < kMaxApostrophes && k < m_current.size() && m_current[k] == u'\'')
                    ++k;
                // Sixteen apostrophes and more share the last column.
                const int column = std::min(k + 3, kCommentColumns - 1);
                const QStringView rest = m_current.sliced(k);
                Row& row = addRow();
                row.firstColumn = column;
                row.cells[0] = k == 1 ? u"・"_s + rest.toString() : rest.toString();
            } else if (containsText(m_current, endMark)) {
                addSeparator();
                return;
            }
        }
    }

    CommentRows& m_list;
    QString m_formCaption;
    bool m_beforeFirst = true;
    QString m_name = u"___"_s;
    int m_number = 0;
    QStringView m_current;
    QStringView m_previous;
    std::vector<Row> m_rows;
};

} // namespace

QString CommentExtractor::fileLabel(const QString& cur_file)
{
    return cur_file.mid(platform::writtenFileNameStart(cur_file));
}

CommentRows CommentExtractor::extractRowsOfText(const QString& fileName, QStringView text)
{
    CommentRows rows;
    rows.fileLabel = fileName;
    Extraction(rows).run(text);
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
