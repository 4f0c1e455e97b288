#include "htmlreport.h"

#include "commentfile.h"

#include "graph/codegraph.h"
#include "graph/columns.h"

#include "platform/fileerror.h"
#include "platform/parallel.h"
#include "platform/textrules.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace kivra::output {

namespace {

// Words written for every control, procedure, comment line or call: translated once, not at
// each use.
namespace text {
const platform::UiText kCaptionOpen{QT_TRANSLATE_NOOP("Kivra", "「")};
const platform::UiText kCaptionClose{QT_TRANSLATE_NOOP("Kivra", "」")};
const platform::UiText kUnknownEvent{QT_TRANSLATE_NOOP("Kivra", "（不明なイベント）")};
const platform::UiText kThisFile{QT_TRANSLATE_NOOP("Kivra", "（このファイル自身）")};
const platform::UiText kWithEvents{QT_TRANSLATE_NOOP("Kivra", "（WithEvents 変数）")};
const platform::UiText kWithEventsUnknown{QT_TRANSLATE_NOOP("Kivra", "（WithEvents 変数、不明なイベント）")};
const platform::UiText kOrphan{QT_TRANSLATE_NOOP("Kivra", "<span class=\"orphan\">コントロールなし: ")};
const platform::UiText kDeclarations{QT_TRANSLATE_NOOP("Kivra", "（宣言）")};
const platform::UiText kFileOpen{QT_TRANSLATE_NOOP("Kivra", "（")};
const platform::UiText kFileClose{QT_TRANSLATE_NOOP("Kivra", "）")};
const platform::UiText kExposedBadge{QT_TRANSLATE_NOOP("Kivra", " <span class=\"badge exposed\">公開</span>")};
const platform::UiText kDeadBadge{QT_TRANSLATE_NOOP("Kivra", " <span class=\"badge dead\">未使用</span>")};
} // namespace text

constexpr char kGeneratorMark[] = "<meta name=\"generator\" content=\"Kivra";

struct Assets
{
    QString css;
    QString js;
    QString policy; // the Content-Security-Policy that admits exactly these two
    QByteArray cssUtf8;
    QByteArray jsUtf8;
};

QString readAsset(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("report asset %s is missing from the build", qPrintable(path));
    // Browsers hash the text as they parse it, with CR LF read as LF.
    return QString::fromUtf8(file.readAll()).remove(u'\r');
}

QString sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

Assets makeAssets()
{
    Assets a;
    a.css = readAsset(u":/report/kivra.css"_s);
    a.js = readAsset(u":/report/kivra.js"_s);
    // The script's own words (the filter field and its count of rows) in the language of the page.
    for (const char* word : {QT_TRANSLATE_NOOP("Kivra", "絞り込み"), QT_TRANSLATE_NOOP("Kivra", "表の絞り込み"),
                             QT_TRANSLATE_NOOP("Kivra", " 行")}) {
        const QString quoted = u'\'' + QString::fromUtf8(word) + u'\'';
        // A quote or backslash of a translation stays inside the string, "</script>" cannot appear.
        QString shown = Ui::tr(word);
        shown.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s).replace(u'<', u"\\x3c"_s);
        a.js.replace(quoted, u'\'' + shown + u'\'');
    }
    // Nothing but the page's own style and script may run or load: a text of the project that
    // slipped through as markup could do nothing.
    a.policy = u"default-src 'none'; style-src 'sha256-"_s + sha256(a.css) + u"'; script-src 'sha256-"_s +
               sha256(a.js) + u"'; base-uri 'none'; form-action 'none'"_s;
    a.cssUtf8 = a.css.toUtf8();
    a.jsUtf8 = a.js.toUtf8();
    return a;
}

const Assets& assets()
{
    if (platform::currentLanguage() == platform::Language::English) {
        static const Assets kEnglish = makeAssets();
        return kEnglish;
    }
    static const Assets kJapanese = makeAssets();
    return kJapanese;
}

// At most this many bytes for one UTF-16 unit: an entity ("&quot;") or three bytes of UTF-8.
constexpr qsizetype kMaxBytesPerUnit = 6;

// Writes the UTF-8 of text at d, which has room for kMaxBytesPerUnit bytes a unit, and returns
// the end of what it wrote; escape: with every markup character written as an entity and every
// control character (but TAB, LF and CR) as U+FFFD.
char* writeUtf8(char* d, QStringView text, bool escape)
{
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    const auto put = [&](const char* bytes, qsizetype size) {
        std::memcpy(d, bytes, size_t(size));
        d += size;
    };
    for (qsizetype i = 0; i < n;) {
#if defined(__SSE2__)
        // Eight printable ASCII characters at a time, none of them markup, narrowed to bytes.
        while (n - i >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // Printable ASCII: 0x20 to 0x7E (as signed 16-bit numbers, which all of these are).
            __m128i bad =
                _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7E)));
            if (escape)
                for (const char16_t markup : {u'&', u'<', u'>', u'"', u'\''})
                    bad = _mm_or_si128(bad, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(markup))));
            if (_mm_movemask_epi8(bad) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
            d += 8;
            i += 8;
        }
        if (i >= n)
            break;
#endif
        // Japanese text: three bytes a character, written here without a call for each.
        while (i < n && s[i] >= 0x800 && !QChar::isSurrogate(s[i]))
            platform::putUtf8Three(s[i++], d);
        if (i >= n)
            break;
        const char16_t c = s[i];
        // ASCII as it stands (escaped: only the letters and signs after ">", which are never
        // markup), one byte each.
        if (c < 0x80 && (!escape || (c > u'>' && c < 0x7f))) {
            *d++ = char(c);
            ++i;
            continue;
        }
        // Most other characters are none of these either: one comparison passes them.
        if (!escape || (c > u'>' && (c < 0x7f || c > 0x9f))) {
            i += platform::putUtf8(s, i, n, d);
            continue;
        }
        ++i;
        switch (c) {
        case u'&':
            put("&amp;", 5);
            break;
        case u'<':
            put("&lt;", 4);
            break;
        case u'>':
            put("&gt;", 4);
            break;
        case u'"':
            put("&quot;", 6);
            break;
        case u'\'':
            put("&#39;", 5);
            break;
        default:
            if ((c >= 0x20 && c < 0x7f) || c == u'\t' || c == u'\n' || c == u'\r')
                *d++ = char(c);
            else
                put("\xEF\xBF\xBD", 3); // U+FFFD
        }
    }
    return d;
}

// Where the pages made on this thread go while they are made, when they are written to a file
// (writeReport): a big page (the findings of a large project) then never stands whole in memory.
// pageFailed says that the file took no more.
thread_local const platform::TextWriter::ByteSink* pageSink = nullptr;
thread_local bool pageFailed = false;

// A page under construction, in UTF-8: in memory, or handed to the thread's page sink piece by
// piece when there is one.
class Page
{
public:
    Page(QStringView title, const QString& root, qsizetype expected = 0) : m_root(root), m_sink(pageSink)
    {
        if (m_sink)
            expected = std::min<qsizetype>(expected, kPiece);
        const Assets& a = assets();
        m_html.resize(a.cssUtf8.size() + a.jsUtf8.size() + 4096 + expected);
        raw("<!DOCTYPE html>\n<html lang=\"");
        raw(platform::currentLanguage() == platform::Language::English ? u"en" : u"ja");
        raw("\">\n<head>\n<meta charset=\"utf-8\">\n");
        bytes(kGeneratorMark);
        raw(u" " KIVRA_VERSION_TEXT "\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"");
        raw(a.policy).raw("\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
        text(title).raw("</title>\n<style>");
        bytes(a.cssUtf8);
        raw("</style>\n</head>\n<body>\n");
    }

    /// Markup of ASCII characters only, copied as it stands: most of what a page writes.
    template <size_t N> Page& raw(const char (&ascii)[N])
    {
        bytes(QByteArrayView(ascii, qsizetype(N - 1)));
        return *this;
    }
    Page& raw(QStringView html)
    {
        m_used = writeUtf8(room(html.size()), html, false) - m_html.data();
        return *this;
    }
    Page& number(long long n)
    {
        // Digits written in place: a page holds tens of thousands of numbers.
        char digits[24];
        char* end = digits + 24;
        char* at = end;
        const bool negative = n < 0;
        unsigned long long v =
            negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        do {
            *--at = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (negative)
            *--at = '-';
        bytes(QByteArrayView(at, end - at));
        return *this;
    }
    Page& text(QStringView t)
    {
        m_used = writeUtf8(room(t.size()), t, true) - m_html.data();
        return *this;
    }
    /// <tag class="cls">text</tag>
    Page& element(QStringView tag, QStringView t, QStringView cls = {})
    {
        raw("<").raw(tag);
        if (!cls.isEmpty())
            raw(" class=\"").raw(cls).raw("\"");
        raw(">").text(t).raw("</").raw(tag).raw(">");
        return *this;
    }
    /// A link to one of the report's own pages: href is made by Kivra, never taken from the project.
    Page& link(QStringView href, QStringView t)
    {
        raw("<a href=\"").text(href).raw("\">").text(t).raw("</a>");
        return *this;
    }
    const QString& root() const { return m_root; }
    /// Markup Kivra made itself (a diagram's SVG, its texts escaped), as it stands.
    Page& markup(QByteArrayView made)
    {
        bytes(made);
        return *this;
    }

    QByteArray finish()
    {
        raw(u"<footer>Kivra " KIVRA_VERSION_TEXT "</footer>\n<script>");
        bytes(assets().jsUtf8);
        raw("</script>\n</body>\n</html>\n");
        if (m_sink) {
            handOn();
            return {};
        }
        m_html.truncate(m_used);
        return std::move(m_html);
    }

private:
    // Where the next units of text (at most kMaxBytesPerUnit bytes each) go: the buffer grows by
    // doubling and is cut to what was written at the end, so a write is a plain copy.
    char* room(qsizetype units)
    {
        if (m_sink && m_used >= kPiece)
            handOn();
        const qsizetype need = m_used + units * kMaxBytesPerUnit;
        if (need > m_html.size())
            m_html.resize(std::max(need, m_html.size() * 2));
        return m_html.data() + m_used;
    }
    void bytes(QByteArrayView b)
    {
        std::memcpy(room((b.size() + kMaxBytesPerUnit - 1) / kMaxBytesPerUnit), b.data(), size_t(b.size()));
        m_used += b.size();
    }

    // What was written goes to the sink, and the buffer starts again.
    void handOn()
    {
        if (!pageFailed && !(*m_sink)(QByteArrayView(m_html.data(), m_used)))
            pageFailed = true;
        m_used = 0;
    }

    static constexpr qsizetype kPiece = 64 * 1024;
    QByteArray m_html;
    qsizetype m_used = 0;
    QString m_root; // "" for index.html, "../" for a file's page
    const platform::TextWriter::ByteSink* m_sink;
};

// A table the page's script can filter and sort.
class Table
{
public:
    Table(Page& page, const QStringList& headers) : m_page(page)
    {
        m_page.raw("<div class=\"table-wrap\"><table class=\"list\">\n<thead><tr>");
        for (const QString& h : headers)
            m_page.element(u"th", h);
        m_page.raw("</tr></thead>\n<tbody>\n");
    }
    ~Table() { m_page.raw("</tbody>\n</table></div>\n"); }

    /// A row whose id is prefix followed by n.
    Table& row(QStringView prefix, long long n)
    {
        if (m_open)
            m_page.raw("</tr>\n");
        m_page.raw("<tr id=\"").raw(prefix).number(n).raw("\">");
        m_open = true;
        return *this;
    }
    Table& row(QStringView id = {})
    {
        if (m_open)
            m_page.raw("</tr>\n");
        if (id.isEmpty())
            m_page.raw("<tr>");
        else
            m_page.raw("<tr id=\"").raw(id).raw("\">");
        m_open = true;
        return *this;
    }
    Table& cell(QStringView t) { return cellAs(t, {}); }
    Table& number(long long n)
    {
        m_page.raw("<td class=\"num\">").number(n).raw("</td>");
        return *this;
    }
    Table& cellAs(QStringView t, QStringView cls)
    {
        m_page.element(u"td", t, cls);
        return *this;
    }
    Table& linkCell(QStringView href, QStringView t, QStringView cls = {})
    {
        if (cls.isEmpty())
            m_page.raw("<td>");
        else
            m_page.raw("<td class=\"").raw(cls).raw("\">");
        m_page.link(href, t).raw("</td>");
        return *this;
    }
    Page& page() { return m_page; }
    /// A cell whose content the caller writes into the page.
    Page& openCell() { return m_page.raw("<td>"); }
    Table& closeCell()
    {
        m_page.raw("</td>");
        return *this;
    }
    void end()
    {
        if (m_open)
            m_page.raw("</tr>\n");
        m_open = false;
    }

private:
    Page& m_page;
    bool m_open = false;
};

// Name-value rows, not filtered.
void propertyTable(Page& page, const std::vector<std::pair<QString, QString>>& rows)
{
    page.raw("<table class=\"props\">\n");
    for (const auto& [name, value] : rows) {
        page.raw("<tr>").element(u"th", name).element(u"td", value).raw("</tr>\n");
    }
    page.raw("</table>\n");
}

QString fileLink(const code::ProjectReport& report, int file, const Page& page)
{
    return page.root() + report.files[size_t(file)].page;
}

// A cell naming the file of an info row, linked to its page.
void fileCell(Table& table, const code::ProjectReport& report, const Page& page, int list, int row)
{
    const int file = report.fileOfInfoRow(list, row);
    if (file < 0)
        table.cell(report.shownFileOfInfoRow(list, row));
    else
        table.linkCell(fileLink(report, file, page), report.shownFileOfInfoRow(list, row));
}

// One of the four public lists, each row linked to its file's page; fileOnly: rows of that file
// only, without the file column.
void publicList(Page& page, const code::ProjectReport& report, int list, int fileOnly = -1)
{
    const platform::Sheet& sheet = report.info.lists[size_t(list)];
    QStringList headers = engine::ProjectInfo::headers(list);
    headers.removeFirst(); // the directory is shown with the file's name
    if (fileOnly >= 0)
        headers.removeFirst();
    Table table(page, headers);
    const auto addRow = [&](int r) {
        table.row();
        if (fileOnly < 0)
            fileCell(table, report, page, list, r);
        for (int c = engine::kInfoColFile + 1; c < sheet.columnCount(); ++c)
            table.cell(sheet.cell(r, c));
    };
    if (fileOnly >= 0) {
        for (int r : report.rowsOfFile(list, fileOnly))
            addRow(r);
    } else {
        for (int r = 0; r < sheet.rowCount(); ++r)
            if (!sheet.cell(r, engine::kInfoColFile).isEmpty()) // not the empty row of an empty list
                addRow(r);
    }
    table.end();
}

bool listHasRows(const code::ProjectReport& report, int list, int fileOnly = -1)
{
    if (fileOnly >= 0)
        return !report.rowsOfFile(list, fileOnly).empty();
    const platform::Sheet& sheet = report.info.lists[size_t(list)];
    for (int r = 0; r < sheet.rowCount(); ++r)
        if (!sheet.cell(r, engine::kInfoColFile).isEmpty())
            return true;
    return false;
}

void section(Page& page, const QString& id, const QString& heading)
{
    page.raw("<section id=\"").raw(id).raw("\">\n").element(u"h2", heading).raw("\n");
}

void emptyNote(Page& page, const QString& what)
{
    page.element(u"p", Ui::tr("%1はありません。").arg(what), u"empty"_s).raw("\n");
}

// What the findings cannot tell while files of the project are unread.
void incompleteWarning(Page& page, const code::ProjectCode& code)
{
    if (const QString note = code::incompleteNote(code); !note.isEmpty())
        page.raw("<div class=\"warning\">").element(u"p", note).raw("</div>\n");
}

// The index's count of the findings per rule, with the link to the page that lists them.
void checksSection(Page& page, const code::ProjectCode& code)
{
    section(page, u"checks"_s, Ui::tr("コードの指摘"));
    incompleteWarning(page, code);
    std::vector<int> counts(code::rules().size(), 0);
    for (const code::Finding& finding : code.findings)
        if (const int r = code::ruleIndex(finding.rule); r >= 0)
            ++counts[size_t(r)];
    {
        Table table(page, {Ui::tr("規則"), Ui::tr("重さ"), Ui::tr("指摘するもの"), Ui::tr("件数")});
        for (size_t r = 0; r < code::rules().size(); ++r) {
            const code::Rule& rule = code::rules()[r];
            if (counts[r] > 0)
                table.row().linkCell(u"checks.html#rule-"_s + rule.id, rule.id, u"word");
            else
                table.row().cellAs(rule.id, u"word");
            table.cellAs(code::severityText(rule.severity), u"word").cell(rule.description());
            table.number(counts[r]);
        }
        table.end();
    }
    page.raw("<p>")
        .link(u"checks.html"_s, Ui::tr("すべての指摘（%1 件）").arg(code.findings.size()))
        .raw("</p>\n</section>\n");
}

// The index's header, with links to its sections, and the files that could not be read.
void indexHeader(Page& page, const code::ProjectReport& report, const QString& date)
{
    page.raw("<header><div class=\"inner\">\n").element(u"h1", report.title).raw("\n");
    page.element(u"p", report.name + Ui::tr("　") + report.projectFile + Ui::tr("　作成日 ") + date, u"subtitle"_s);
    page.raw("\n<nav>");
    const std::pair<const char16_t*, QString> nav[] = {
        {u"project", Ui::tr("プロジェクト")}, {u"files", Ui::tr("ファイル")},
        {u"map", Ui::tr("関連図")},           {u"custom", Ui::tr("カスタムコントロール")},
        {u"references", Ui::tr("参照設定")},  {u"procedures", Ui::tr("共通プロシージャ")},
        {u"constants", Ui::tr("共通定数")},   {u"variables", Ui::tr("共通変数")},
        {u"types", Ui::tr("ユーザ定義型")},   {u"checks", Ui::tr("コードの指摘")},
    };
    for (const auto& [id, label] : nav)
        page.link(u"#"_s + QString::fromUtf16(id), label).raw(" ");
    page.raw("</nav>\n</div></header>\n<main>\n");

    if (!report.warnings.isEmpty()) {
        page.raw("<div class=\"warning\">").element(u"p", Ui::tr("読み込めなかったファイルがあります。")).raw("<ul>");
        for (const QString& w : report.warnings)
            page.element(u"li", w);
        page.raw("</ul></div>\n");
    }
}

QString meanText(const code::MetricTotals& totals)
{
    return QString::number(totals.meanComplexity(), 'f', 1);
}

// Statements, the sum, the largest and the mean of the complexity.
void metricCells(Table& table, const code::MetricTotals& totals)
{
    table.number(totals.statements).number(totals.complexity).number(totals.maxComplexity);
    table.cellAs(meanText(totals), u"num"_s);
}

void projectSection(Page& page, const code::ProjectReport& report, const code::ProjectCode& code)
{
    const code::MetricTotals totals = code::metricTotals(code);
    const engine::ProjectValues& v = report.values;
    section(page, u"project"_s, Ui::tr("プロジェクト"));
    const int publicProcs = report.publicProcedureCount();
    propertyTable(page, {
                            {Ui::tr("プロジェクト名"), report.name},
                            {Ui::tr("タイトル"), report.title},
                            {Ui::tr("ＥＸＥ名"), code::unquotedValue(v.proj_exename)},
                            {Ui::tr("バージョン"), v.versionText()},
                            {Ui::tr("コメント"), code::unquotedValue(v.ver_comments)},
                            {Ui::tr("会社名"), code::unquotedValue(v.ver_company)},
                            {Ui::tr("ファイル説明"), code::unquotedValue(v.ver_filedesc)},
                            {Ui::tr("著作権"), code::unquotedValue(v.ver_copyright)},
                            {Ui::tr("商標"), code::unquotedValue(v.ver_trademarks)},
                            {Ui::tr("製品名"), code::unquotedValue(v.ver_product)},
                            {Ui::tr("ファイル数"), QString::number(report.files.size())},
                            {Ui::tr("ステップ数"), QString::number(report.info.stepTotal)},
                            {Ui::tr("全ＰＲＯＣ数"), QString::number(report.info.procTotal)},
                            {Ui::tr("共通ＰＲＯＣ数"), QString::number(publicProcs)},
                            {Ui::tr("文数"), QString::number(totals.statements)},
                            {Ui::tr("複雑度の合計"), QString::number(totals.complexity)},
                            {Ui::tr("最大の複雑度"), QString::number(totals.maxComplexity)},
                            {Ui::tr("平均の複雑度"), meanText(totals)},
                        });
    page.raw("</section>\n");
}

void filesSection(Page& page, const code::ProjectReport& report, const code::ProjectCode& code)
{
    section(page, u"files"_s, Ui::tr("ファイル"));
    {
        Table table(page, {Ui::tr("種類"), Ui::tr("ファイル名"), Ui::tr("パス"), Ui::tr("日付"), Ui::tr("サイズ"),
                           Ui::tr("ステップ数"), Ui::tr("PROC数"), Ui::tr("文数"), Ui::tr("複雑度の合計"),
                           Ui::tr("最大の複雑度"), Ui::tr("平均の複雑度")});
        for (size_t i = 0; i < report.files.size(); ++i) {
            const code::ReportFile& f = report.files[i];
            table.row().cell(f.kindText).linkCell(f.page, f.name).cell(f.shownDir).cell(f.date);
            if (f.size >= 0)
                table.number(f.size);
            else
                table.cellAs(QString(), u"num"_s);
            table.number(f.steps).number(f.procs);
            metricCells(table, i < code.files.size() ? code::metricTotals(code.files[i]) : code::MetricTotals());
        }
        table.end();
    }
    page.raw("</section>\n");
}

// The most nodes a diagram of the report shows: beyond them a picture on a page is no longer read,
// only scrolled. The busiest are kept, and the page says what was left out.
constexpr int kMapNodes = 60;
constexpr int kMapEdges = 200;
constexpr int kCallNodes = 80;
constexpr int kCallEdges = 200;

// A diagram Kivra drew, with what it left out said below it.
void diagram(Page& page, const QByteArray& svg, const QString& leftOut)
{
    page.raw("<figure class=\"diagram\">\n").markup(svg).raw("</figure>\n");
    if (!leftOut.isEmpty())
        page.element(u"p", leftOut, u"note"_s).raw("\n");
}

// The file map: which files use which, each file linked to its page.
void mapSection(Page& page, const code::ProjectReport& report, const code::ProjectCode& code)
{
    section(page, u"map"_s, Ui::tr("関連図"));
    graph::Links links;
    links.file = [&](int file) {
        return size_t(file) < report.files.size() ? report.files[size_t(file)].page : QString();
    };
    graph::Graph g = graph::fileGraph(code, links);
    graph::keepBusiest(g, kMapNodes, kMapEdges);
    if (g.nodes.empty())
        emptyNote(page, Ui::tr("関連図"));
    else
        diagram(page, graph::layeredSvg(g), g.leftOut);
    page.raw("</section>\n");
}

// The custom controls and the references of the project file.
void customAndReferencesSections(Page& page, const code::ProjectReport& report)
{
    const engine::ProjectValues& v = report.values;
    section(page, u"custom"_s, Ui::tr("カスタムコントロール"));
    if (v.cstm_last < 0) {
        emptyNote(page, Ui::tr("カスタムコントロール"));
    } else {
        Table table(page, {Ui::tr("ファイル", "one file"), Ui::tr("クラスID")});
        for (int i = 0; i <= v.cstm_last; ++i)
            table.row().cell(v.cstm_ctl[1].value(i)).cell(v.cstm_ctl[0].value(i));
        table.end();
    }
    page.raw("</section>\n");

    section(page, u"references"_s, Ui::tr("参照設定"));
    if (report.references.empty()) {
        emptyNote(page, Ui::tr("参照設定"));
    } else {
        Table table(page, {Ui::tr("説明"), Ui::tr("ライブラリ"), u"GUID"_s, Ui::tr("バージョン")});
        for (const code::ProjectReference& r : report.references)
            table.row().cell(r.description).cell(r.file).cell(r.guid).cell(r.version);
        table.end();
    }
    page.raw("</section>\n");
}

void publicListSections(Page& page, const code::ProjectReport& report)
{
    const std::pair<int, std::pair<const char16_t*, QString>> lists[] = {
        {engine::kInfoProcedures, {u"procedures", Ui::tr("共通プロシージャ")}},
        {engine::kInfoConstants, {u"constants", Ui::tr("共通定数")}},
        {engine::kInfoVariables, {u"variables", Ui::tr("共通変数")}},
        {engine::kInfoTypes, {u"types", Ui::tr("ユーザ定義型")}},
    };
    for (const auto& [list, names] : lists) {
        section(page, QString::fromUtf16(names.first), names.second);
        if (listHasRows(report, list))
            publicList(page, report, list);
        else
            emptyNote(page, names.second);
        page.raw("</section>\n");
    }
}

QByteArray indexPage(const code::ProjectReport& report, const code::ProjectCode& code, const QString& date)
{
    Page page(report.title + u" - Kivra"_s, QString());
    indexHeader(page, report, date);
    projectSection(page, report, code);
    filesSection(page, report, code);
    mapSection(page, report, code);
    customAndReferencesSections(page, report);
    publicListSections(page, report);
    checksSection(page, code);
    page.raw("</main>\n");
    return page.finish();
}

void controlTree(Page& page, const code::ReportFile& f, std::span<const int> controls)
{
    page.raw("<ul class=\"controls\">\n");
    for (int ci : controls) {
        const code::ReportControl& c = f.controls[size_t(ci)];
        page.raw("<li id=\"c-").number(ci + 1).raw("\"><span class=\"name\">").text(c.name());
        if (!c.index().isEmpty())
            page.raw("(").text(c.index()).raw(")");
        page.raw("</span> ");
        page.element(u"span", c.kindText(), u"kind"_s);
        if (!c.caption().isEmpty())
            page.raw(" <span class=\"caption\">")
                .text(text::kCaptionOpen.text())
                .text(c.caption())
                .text(text::kCaptionClose.text())
                .raw("</span>");
        if (const std::span<const int> events = f.eventsOf(ci); !events.empty()) {
            page.raw(" <span class=\"events\">");
            for (int p : events)
                page.raw("<a href=\"#p-").number(p + 1).raw("\">").text(f.procedures()[size_t(p)].name).raw("</a> ");
            page.raw("</span>");
        }
        if (const std::span<const int> children = f.childrenOf(ci); !children.empty())
            controlTree(page, f, children);
        page.raw("</li>\n");
    }
    page.raw("</ul>\n");
}

// What the pages are made from: the report and the project's code, read with it.
struct Source
{
    const code::ProjectReport& report;
    const code::ProjectCode& code;

    /// The code of a file of the report (none for a file the code was not read with).
    const code::CodeFile& codeOf(size_t file) const
    {
        static const code::CodeFile kUnread;
        return file < code.files.size() ? code.files[file] : kUnread;
    }
};

// The header of a file's page, with links to its sections.
void fileHeader(Page& page, const code::ProjectReport& report, const code::ReportFile& f, const QString& date)
{
    page.raw("<header><div class=\"inner\">\n<p class=\"crumb\">")
        .link(u"../index.html"_s, report.title)
        .raw(Ui::tr(" › "));
    page.text(f.kindText).raw("</p>\n").element(u"h1", f.name).raw("\n");
    page.element(u"p",
                 f.baseName + (f.caption.isEmpty() ? QString() : Ui::tr("　「") + f.caption + Ui::tr("」")) +
                     Ui::tr("　作成日 ") + date,
                 u"subtitle"_s);
    page.raw("\n<nav>");
    if (f.isFormLike())
        page.link(u"#controls"_s, Ui::tr("コントロール")).raw(" ");
    page.link(u"#procedures"_s, Ui::tr("プロシージャ")).raw(" ");
    page.link(u"#calls"_s, Ui::tr("関連図")).raw(" ");
    page.link(u"#symbols"_s, Ui::tr("モジュールレベルの宣言")).raw(" ");
    if (!f.isFormLike())
        page.link(u"#declarations"_s, Ui::tr("共通の宣言")).raw(" ");
    page.raw("</nav>\n</div></header>\n<main>\n");
}

void fileSection(Page& page, const code::ReportFile& f)
{
    section(page, u"file"_s, Ui::tr("ファイル", "one file"));
    propertyTable(page, {
                            {Ui::tr("種類"), f.kindText},
                            {Ui::tr("ファイル名"), f.name},
                            {Ui::tr("パス"), f.shownDir},
                            {Ui::tr("日付"), f.date},
                            {Ui::tr("サイズ"), f.size >= 0 ? QString::number(f.size) : QString()},
                            {Ui::tr("ステップ数"), QString::number(f.steps)},
                            {Ui::tr("PROC数"), QString::number(f.procs)},
                        });
    if (!f.readable)
        page.raw("<div class=\"warning\">")
            .element(u"p", Ui::tr("このファイルを読めませんでした。") + f.readError)
            .raw("</div>\n");
    page.raw("</section>\n");
}

void controlsSection(Page& page, const code::ReportFile& f)
{
    section(page, u"controls"_s, Ui::tr("コントロール"));
    if (f.controls.empty())
        emptyNote(page, Ui::tr("コントロール"));
    else
        controlTree(page, f, f.topControls);
    page.raw("</section>\n");
}

// What binds an event procedure: its control (linked), the file itself, a WithEvents variable.
void eventCell(Page& cell, const code::ReportFile& f, size_t p)
{
    const code::Procedure& proc = f.procedures()[p];
    using Event = code::EventBound;
    switch (proc.event) {
    case Event::None:
        break;
    case Event::Control:
        cell.raw("<a href=\"#c-").number(f.procedureControl[p] + 1).raw("\">");
        cell.text(proc.eventObject()).raw(proc.indexed ? u"()" : u"").raw("</a> ").text(proc.eventName());
        if (!proc.knownEvent)
            cell.raw(text::kUnknownEvent.text());
        break;
    case Event::Self:
        cell.text(proc.eventObject()).raw(" ").text(proc.eventName()).raw(text::kThisFile.text());
        break;
    case Event::WithEvents:
        cell.text(proc.eventObject()).raw(" ").text(proc.eventName());
        cell.raw(proc.knownEvent ? text::kWithEvents.text() : text::kWithEventsUnknown.text());
        break;
    case Event::Orphan:
        cell.raw(text::kOrphan.text()).text(proc.eventObject()).raw("</span> ");
        cell.text(proc.eventName());
        break;
    }
}

void commentsCell(Page& cell, const code::FileCode& code, const code::Procedure& proc)
{
    if (proc.commentCount == 0)
        return;
    cell.raw("<ul class=\"comments\">");
    for (const code::CommentLine& line : code.commentsOf(proc)) {
        cell.raw("<li>");
        if (line.level == 1)
            cell.raw(engine::commentDot());
        else
            for (int i = 1; i < line.level; ++i)
                cell.raw(u"　");
        cell.text(code.text(line)).raw("</li>");
    }
    cell.raw("</ul>");
}

// The other ends of a procedure's calls, each procedure once, as links to their rows: by name
// within the file, with the file's name beyond it; the declarations of a file (a name in a
// string there) link to its declarations.
void callsCell(Page& cell, const Source& s, size_t file, const std::vector<code::CallEnd>& ends)
{
    std::vector<std::pair<int, int>> shown;
    for (const code::CallEnd& end : ends) {
        if (std::find(shown.begin(), shown.end(), std::pair(end.file, end.procedure)) != shown.end())
            continue;
        shown.emplace_back(end.file, end.procedure);
        const code::ReportFile& other = s.report.files[size_t(end.file)];
        const code::CodeFile& code = s.code.files[size_t(end.file)];
        cell.raw("<a class=\"call\" href=\"");
        if (size_t(end.file) != file)
            cell.text(cell.root()).text(other.page);
        if (end.procedure >= 0)
            cell.raw("#p-").number(end.procedure + 1);
        else
            cell.raw("#symbols");
        cell.raw("\">");
        if (end.procedure < 0)
            cell.raw(text::kDeclarations.text());
        else
            cell.text(code.code.procedures[size_t(end.procedure)].name);
        if (size_t(end.file) != file)
            cell.raw(text::kFileOpen.text()).text(other.name).raw(text::kFileClose.text());
        cell.raw("</a>");
    }
}

// A procedure's row: its name with a badge when it is dead or exposed, its lines, event,
// calls both ways and comments.
void procedureRow(Table& table, const Source& s, size_t file, size_t p)
{
    const code::ReportFile& f = s.report.files[file];
    const code::Procedure& proc = f.procedures()[p];
    const int procedure = int(p);
    const int target = s.code.procedureTarget(int(file), procedure);
    table.row(u"p-", qint64(p) + 1);
    Page& cell = table.openCell();
    cell.text(proc.name);
    if (target >= 0 && s.code.exposed[size_t(target)])
        cell.raw(text::kExposedBadge.text());
    else if (target >= 0 && !s.code.live[size_t(target)])
        cell.raw(text::kDeadBadge.text());
    table.closeCell().cellAs(code::symbolKindText(proc.kind), u"word"_s).cell(code::scopeText(proc.scope));
    table.number(proc.firstLine()).number(proc.lastLine).number(proc.lineCount());
    table.number(proc.statements).number(proc.metrics.complexity).number(proc.metrics.nesting);
    table.number(qint64(proc.params.size())).number(proc.metrics.commentLines);
    eventCell(table.openCell(), f, p);
    table.closeCell();
    callsCell(table.openCell(), s, file, s.code.callersOf(int(file), procedure));
    table.closeCell();
    callsCell(table.openCell(), s, file, s.code.calleesOf(int(file), procedure));
    table.closeCell();
    commentsCell(table.openCell(), *f.code, proc);
    table.closeCell();
}

void proceduresSection(Page& page, const Source& s, size_t file)
{
    const code::ReportFile& f = s.report.files[file];
    section(page, u"procedures"_s, Ui::tr("プロシージャ"));
    if (f.procedures().empty()) {
        emptyNote(page, Ui::tr("プロシージャ"));
    } else {
        Table table(page, {Ui::tr("プロシージャ名"), Ui::tr("種別"), Ui::tr("スコープ"), Ui::tr("開始行"),
                           Ui::tr("終了行"), Ui::tr("行数"), Ui::tr("文数"), Ui::tr("複雑度"), Ui::tr("入れ子"),
                           Ui::tr("引数"), Ui::tr("コメント行"), Ui::tr("イベント"), Ui::tr("呼び出し元"),
                           Ui::tr("呼び出し先"), Ui::tr("コメント")});
        for (size_t p = 0; p < f.procedures().size(); ++p)
            procedureRow(table, s, file, p);
        table.end();
    }
    page.raw("</section>\n");
}

// The file's procedures with their callers and callees one step away, each linked to its row.
void callsSection(Page& page, const Source& s, size_t file)
{
    section(page, u"calls"_s, Ui::tr("関連図"));
    graph::Links links;
    links.file = [&](int f) { return size_t(f) == file ? QString() : page.root() + s.report.files[size_t(f)].page; };
    links.procedure = [&](int f, int p) {
        return (size_t(f) == file ? QString() : page.root() + s.report.files[size_t(f)].page) + u"#p-"_s +
               QString::number(p + 1);
    };
    graph::Graph g = file < s.code.procedureTargets.size()
                         ? graph::fileNeighbourhood(s.code, int(file), links, kCallNodes)
                         : graph::Graph();
    graph::keepBusiest(g, kCallNodes, kCallEdges);
    if (g.nodes.empty()) {
        page.element(u"p", Ui::tr("呼び出しの関係はありません。"), u"empty"_s).raw("\n");
    } else {
        diagram(page, graph::columnSvg(g, int(file)), g.leftOut);
    }
    page.raw("</section>\n");
}

QString symbolKindLabel(code::SymbolKind kind)
{
    switch (kind) {
    case code::SymbolKind::Variable:
        return Ui::tr("変数");
    case code::SymbolKind::Constant:
        return Ui::tr("定数");
    case code::SymbolKind::Type:
        return Ui::tr("ユーザ定義型");
    case code::SymbolKind::Enum:
        return Ui::tr("列挙型");
    case code::SymbolKind::EnumMember:
        return Ui::tr("列挙型のメンバー");
    default:
        return code::symbolKindText(kind); // Declare, Event
    }
}

// The file's module-level declarations (all of them, not only the public ones) with the number
// of their uses anywhere in the project.
void symbolsSection(Page& page, const Source& s, size_t file)
{
    const code::CodeFile& c = s.codeOf(file);
    section(page, u"symbols"_s, Ui::tr("モジュールレベルの宣言"));
    if (c.code.symbols.empty()) {
        emptyNote(page, Ui::tr("モジュールレベルの宣言"));
    } else {
        Table table(page, {Ui::tr("名前"), Ui::tr("種類"), Ui::tr("スコープ"), Ui::tr("行"), Ui::tr("使用数")});
        for (size_t i = 0; i < c.code.symbols.size(); ++i) {
            const code::ModuleSymbol& symbol = c.code.symbols[i];
            table.row().cell(symbol.name).cell(symbolKindLabel(symbol.kind));
            table.cell(symbol.isPublic ? u"Public"_s : u"Private"_s).number(symbol.line);
            table.number(s.code.uses[size_t(s.code.symbolTargets[file][i])]);
        }
        table.end();
    }
    page.raw("</section>\n");
}

// The public lists' rows of a module or class.
void publicDeclarationsSection(Page& page, const code::ProjectReport& report, size_t file)
{
    section(page, u"declarations"_s, Ui::tr("共通の宣言"));
    const int self = int(file);
    bool any = false;
    const std::pair<int, QString> lists[] = {
        {engine::kInfoConstants, Ui::tr("共通定数")},
        {engine::kInfoVariables, Ui::tr("共通変数")},
        {engine::kInfoTypes, Ui::tr("ユーザ定義型")},
    };
    for (const auto& [list, heading] : lists) {
        if (!listHasRows(report, list, self))
            continue;
        any = true;
        page.element(u"h3", heading).raw("\n");
        publicList(page, report, list, self);
    }
    if (!any)
        emptyNote(page, Ui::tr("共通の宣言"));
    page.raw("</section>\n");
}

QByteArray filePage(const Source& s, size_t index, const QString& date)
{
    const code::ReportFile& f = s.report.files[index];
    // Room for about the source's own size in characters, a page being mostly its text; capped
    // so that several pages made at once stay small.
    Page page(f.name + u" - "_s + s.report.title, u"../"_s, qsizetype(std::clamp<qint64>(f.size, 0, 8 << 20)));
    fileHeader(page, s.report, f, date);
    fileSection(page, f);
    if (f.isFormLike())
        controlsSection(page, f);
    proceduresSection(page, s, index);
    callsSection(page, s, index);
    symbolsSection(page, s, index);
    if (!f.isFormLike())
        publicDeclarationsSection(page, s.report, index);
    page.raw("</main>\n");
    return page.finish();
}

// The link to a finding's place: the row of the procedure it stands in, or the file's page.
// A cell linking a finding to the row of its procedure on its file's page, or to the page when
// it stands outside every procedure. Written in place: a big project has tens of thousands.
void findingLinkCell(Page& page, const code::ReportFile& f, const code::Finding& finding)
{
    page.raw("<td class=\"word\"><a href=\"").text(f.page);
    const auto procedures = f.procedures();
    const auto after = std::upper_bound(procedures.begin(), procedures.end(), finding.line,
                                        [](int line, const code::Procedure& p) { return line < p.firstLine(); });
    if (after != procedures.begin() && finding.line <= std::prev(after)->lastLine)
        page.raw("#p-").number(after - procedures.begin());
    page.raw("\">").text(f.shownDir).text(f.name).raw("</a></td>");
}

// Every finding of the code analysis, in a table the script filters and sorts.
QByteArray checksPage(const Source& s, const QString& date)
{
    const code::ProjectReport& report = s.report;
    Page page(Ui::tr("コードの指摘 - %1").arg(report.title), QString(), qsizetype(s.code.findings.size()) * 200);
    page.raw("<header><div class=\"inner\">\n<p class=\"crumb\">").link(u"index.html"_s, report.title).raw("</p>\n");
    page.element(u"h1", Ui::tr("コードの指摘")).raw("\n");
    page.element(u"p", report.name + Ui::tr("　") + report.projectFile + Ui::tr("　作成日 ") + date, u"subtitle"_s);
    page.raw("\n</div></header>\n<main>\n");
    incompleteWarning(page, s.code);
    // A section per rule that found anything, in the rules' order.
    const std::vector<code::Rule>& rules = code::rules();
    std::vector<std::vector<const code::Finding*>> byRule(rules.size());
    for (const code::Finding& finding : s.code.findings)
        if (const int r = code::ruleIndex(finding.rule); r >= 0)
            byRule[size_t(r)].push_back(&finding);
    if (s.code.findings.empty()) {
        section(page, u"checks"_s, Ui::tr("指摘"));
        emptyNote(page, Ui::tr("指摘"));
        page.raw("</section>\n");
    }
    for (size_t r = 0; r < rules.size(); ++r) {
        if (byRule[r].empty())
            continue;
        section(page, u"rule-"_s + rules[r].id, Ui::tr("%1（%2 件）").arg(rules[r].id).arg(byRule[r].size()));
        page.element(u"p", rules[r].fullDescription(), u"rule"_s).raw("\n");
        Table table(page, {Ui::tr("ファイル", "one file"), Ui::tr("行"), Ui::tr("桁"), Ui::tr("重さ"), Ui::tr("名前"),
                           Ui::tr("メッセージ")});
        for (const code::Finding* finding : byRule[r]) {
            findingLinkCell(table.row().page(), report.files[size_t(finding->file)], *finding);
            table.number(finding->line).number(finding->column).cellAs(code::severityText(finding->severity), u"word");
            table.cell(finding->symbol).cell(finding->message());
        }
        table.end();
        page.raw("</section>\n");
    }
    page.raw("</main>\n");
    return page.finish();
}

} // namespace

QString generationDate()
{
    return outputTime().toString(u"yyyy/MM/dd"_s);
}

QString htmlEscape(QStringView text)
{
    QByteArray out(text.size() * kMaxBytesPerUnit, Qt::Uninitialized);
    out.truncate(writeUtf8(out.data(), text, true) - out.data());
    return QString::fromUtf8(out);
}

bool isKivraPage(const QByteArray& head)
{
    return head.contains(kGeneratorMark);
}

namespace {

QStringList pagePaths(const code::ProjectReport& report)
{
    QStringList paths{u"index.html"_s, u"checks.html"_s};
    for (const code::ReportFile& f : report.files)
        paths.append(f.page);
    return paths;
}

// The pages of an earlier report into the same folder that this one did not write: a project
// with fewer files, or files of other names, would leave them linked from nowhere. Only files
// that carry Kivra's mark go.
void removeEarlierPages(const QString& filesDir, const QStringList& written, QStringList& warnings)
{
    QSet<QString> current;
    for (const QString& page : written)
        current.insert(QFileInfo(page).fileName());
    const QFileInfoList found = QDir(filesDir).entryInfoList({u"*.html"_s}, QDir::Files);
    for (const QFileInfo& info : found) {
        if (current.contains(info.fileName()))
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly) || !isKivraPage(file.read(4096)))
            continue;
        file.close();
        errno = 0;
        if (!file.remove()) {
            const int reason = errno ? errno : EIO;
            warnings.append(Ui::tr("前回のレポートのページを削除できません: ") +
                            platform::fileErrorMessage(info.absoluteFilePath(), platform::fileErrorReason(reason)));
        }
    }
}

// The pages in the order of pagePaths().
QByteArray pageBytes(const Source& s, const QString& date, size_t page)
{
    if (page == 0)
        return indexPage(s.report, s.code, date);
    return page == 1 ? checksPage(s, date) : filePage(s, page - 2, date);
}

} // namespace

std::vector<ReportPage> reportPages(const code::ProjectReport& report, const code::ProjectCode& code,
                                    const QString& date)
{
    const Source source{report, code};
    const QStringList paths = pagePaths(report);
    std::vector<ReportPage> pages(size_t(paths.size()));
    // The pages do not depend on each other: made side by side.
    platform::forEachIndexInParallel(int(pages.size()), platform::workerThreads(), [&](int i) {
        pages[size_t(i)] = {paths[i], pageBytes(source, date, size_t(i))};
    });
    return pages;
}

ReportWrite writeReport(const code::ProjectReport& report, const code::ProjectCode& code, const QString& date,
                        const QString& dir, engine::ProgressSink* progress)
{
    const Source source{report, code};
    ReportWrite result;
    const QStringList paths = pagePaths(report);
    const QString root = QDir(dir).absolutePath() + u'/';
    // Every file that is there already must be one of ours before anything is written.
    for (const QString& page : paths) {
        const QString path = root + page;
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly) || !isKivraPage(file.read(4096)))
            result.errors.append(path + Ui::tr(": Kivra が作成したファイルではないため、上書きしません"));
    }
    if (!result.errors.isEmpty())
        return result;
    for (const QString& sub : {QString(), u"files"_s}) {
        QString reason;
        const QString folder = sub.isEmpty() ? QDir(dir).absolutePath() : root + sub;
        if (!platform::makeFolder(folder, &reason)) {
            result.folderError = platform::fileErrorMessage(folder, reason);
            result.errors.append(Ui::tr("フォルダを作成できません: ") + result.folderError);
            return result;
        }
    }
    // The pages are made side by side, each written to a file of its own as it is made, so that
    // only a few stand in memory at a time; they go to the disk and into their places together at
    // the end, and a page that cannot be written leaves the whole earlier report as it was. The
    // progress window, when there is one, is told from this thread only, page by page.
    platform::StagedFiles staged(size_t(paths.size()));
    std::vector<QString> errors(size_t(paths.size()));
    platform::forEachInOrder<QString>(
        size_t(paths.size()), platform::workerThreads(),
        [&](size_t at, QString& error) {
            const QString path = root + paths[int(at)];
            QString reason;
            const auto produce = [&](const platform::TextWriter::ByteSink& sink) {
                pageSink = &sink;
                pageFailed = false;
                pageBytes(source, date, at);
                pageSink = nullptr;
                return !pageFailed;
            };
            if (!staged.write(at, path, produce, &reason))
                error = platform::fileErrorMessage(path, reason);
        },
        [&](size_t at, QString& error) {
            if (progress) {
                progress->setCount(int(at) + 1, int(paths.size()));
                progress->setFile(root + paths[int(at)]);
            }
            errors[at] = std::move(error);
            return true;
        });
    for (const QString& error : errors)
        if (!error.isEmpty())
            result.errors.append(error);
    if (result.errors.isEmpty() && staged.commit(result.errors))
        removeEarlierPages(root + u"files"_s, paths, result.warnings);
    result.index = root + u"index.html"_s;
    result.ok = result.errors.isEmpty();
    return result;
}

} // namespace kivra::output
