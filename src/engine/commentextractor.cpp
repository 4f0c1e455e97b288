#include "commentextractor.h"

#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QDir>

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
    Extraction(CommentList& list, const QString& fileName) : m_list(list), m_file(fileName) {}

    void run(QStringView text)
    {
        // About one row for every two lines: room made once instead of row by row.
        m_list.rows.reserveRows(int(std::min<qsizetype>(text.size() / 64, 1 << 20)));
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
        // The list reads as procedure after procedure, each in the order it was written.
        m_list.rows.sortRows({kCmtFile, kCmtProc, kCmtNum});
    }

private:
    int addRow(bool separator = false)
    {
        Sheet& rows = m_list.rows;
        const int r = rows.rowCount();
        rows.setRowCount(r + 1);
        rows.setCell(r, kCmtFile, m_file);
        rows.setCell(r, kCmtProc, m_name);
        rows.setCell(r, kCmtNum, runningNumber(++m_number));
        rows.setSeparator(r, separator);
        return r;
    }

    void addSeparator()
    {
        addRow(true);
        m_number = 0;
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
        const int r = addRow();
        if (p < 0) {
            m_list.rows.setCell(r, kCmtText1, text.toString());
        } else {
            if (p > 0)
                m_list.rows.setCell(r, kCmtText1, trimText(text.first(p)));
            m_list.rows.setCell(r, kCmtText1 + 1, trimText(text.sliced(p + 1)));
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
        Sheet& rows = m_list.rows;
        for (int r = rows.rowCount() - 1; r >= 0 && !rows.isSeparator(r); --r)
            rows.setCell(r, kCmtProc, m_name);

        const int headRow = addRow();
        for (int c = 0; c < 3; ++c)
            rows.setCell(headRow, kCmtText1 + c, CutWord(head));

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
                const int r = addRow();
                rows.setCell(r, column, k == 1 ? u"・"_s + rest.toString() : rest.toString());
            } else if (containsText(m_current, endMark)) {
                addSeparator();
                return;
            }
        }
    }

    CommentList& m_list;
    const QString& m_file;
    QString m_formCaption;
    bool m_beforeFirst = true;
    QString m_name = u"___"_s;
    int m_number = 0;
    QStringView m_current;
    QStringView m_previous;
};

QString bareFileName(const QString& path)
{
    const qsizetype p = std::max(path.lastIndexOf(QDir::separator()), path.lastIndexOf(u'\\'));
    return path.mid(p + 1);
}

} // namespace

CommentList CommentExtractor::extractText(const QString& fileName, QStringView text)
{
    CommentList list;
    list.fileLabel = fileName;
    Extraction(list, list.fileLabel).run(text);
    return list;
}

CommentList CommentExtractor::extract(const QString& cur_file, QString* error)
{
    const QString fileName = bareFileName(cur_file);
    const auto source = TextFile::read(cur_file, error);
    if (!source) {
        CommentList list;
        list.fileLabel = fileName;
        return list;
    }
    return extractText(fileName, source->text());
}

} // namespace kivra::engine
