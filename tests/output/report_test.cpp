// The HTML report's pages and files and the JSON export: escaping, links, the security policy
// that admits only the page's own style and script, reproducible bytes, and a folder that holds
// files Kivra did not write.

#include "code/codereader.h"
#include "code/projectreport.h"
#include "engine/projectreader.h"
#include "output/htmlreport.h"
#include "output/jsonexport.h"
#include "support/fixtures.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

const QString kFixtures = QStringLiteral(KIVRA_FIXTURES_DIR "/");

// A project read as the report and the JSON export read it: with its code.
struct Read
{
    code::ProjectReport report;
    code::ProjectCode code;
};

Read readProject(const QString& path)
{
    Read read;
    EXPECT_TRUE(code::buildCodeReport(path, read.report, read.code));
    return read;
}

Read reportOf(const QString& vbp)
{
    return readProject(kFixtures + vbp);
}

QString pageText(const std::vector<output::ReportPage>& pages, const QString& path)
{
    for (const auto& p : pages)
        if (p.path == path)
            return QString::fromUtf8(p.bytes);
    ADD_FAILURE() << "no page " << path.toStdString();
    return {};
}

QString between(const QString& text, const QString& open, const QString& close)
{
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf(close, a + open.size());
    return a < 0 || b < 0 ? QString() : text.mid(a + open.size(), b - a - open.size());
}

QString hashOf(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

} // namespace

TEST(HtmlEscape, EveryMarkupCharacterAndNoControlCharacter)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u"<script>x</script>"_s, u"&lt;script&gt;x&lt;/script&gt;"_s},
        {u"\"><img src=x onerror='a'>"_s, u"&quot;&gt;&lt;img src=x onerror=&#39;a&#39;&gt;"_s},
        {u"a & b &amp;"_s, u"a &amp; b &amp;amp;"_s},
        {u"行\u2028区切り\u2029"_s, u"行\u2028区切り\u2029"_s}, // harmless in markup, kept
        {u"a\u0085b\u0080"_s, u"a\uFFFDb\uFFFD"_s},             // C1 controls, as code page 932 byte 0x80 decodes
        {QString(u"a\0b\x01\tc\x7f"_s), QString(u"a\uFFFDb\uFFFD\tc\uFFFD"_s)},
        {u"javascript:alert(1)"_s, u"javascript:alert(1)"_s}, // text, never a link target
        // Long plain runs are passed eight characters at a time: markup, controls and other
        // characters at every place of such a block still count.
        {u"abcdefgh<jklmnop&rstuvwx\"zABCDEF'HIJKLMN>PQRSTU\u007fWXYZabcd\x01ghijklmﾃｽﾄ漢字0123456"_s,
         u"abcdefgh&lt;jklmnop&amp;rstuvwx&quot;zABCDEF&#39;HIJKLMN&gt;PQRSTU\uFFFDWXYZabcd\uFFFDghijklmﾃｽﾄ漢字0123456"_s},
        {u"1234567\t1234567\n1234567\r"_s, u"1234567\t1234567\n1234567\r"_s},
        // Runs of three-byte characters with two- and four-byte ones and markup between.
        {u"é漢字😀字<ｶﾅ>ü"_s, u"é漢字😀字&lt;ｶﾅ&gt;ü"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output::htmlEscape(c.in), c.out) << c.in.toStdString();
}

TEST(HtmlReport, PagesLinkEachOtherAndAdmitOnlyTheirOwnStyleAndScript)
{
    test::EnvGuard epoch("SOURCE_DATE_EPOCH", "874971000");
    const Read reportRead = reportOf(u"vb6/Orders.vbp"_s);
    const code::ProjectReport& report = reportRead.report;
    const auto pages = output::reportPages(report, reportRead.code, output::generationDate());
    ASSERT_EQ(pages.size(), 10u);
    const QString index = pageText(pages, u"index.html"_s);
    for (const code::ReportFile& f : report.files)
        EXPECT_TRUE(index.contains(u"<a href=\""_s + f.page + u"\">"_s + f.name + u"</a>"_s)) << f.page.toStdString();
    EXPECT_TRUE(index.contains(u"作成日 1997/09/22"_s));
    EXPECT_TRUE(index.contains(u"<td>OLE Automation</td>"_s));

    // The policy names exactly the hashes of the page's inline style and script, as they stand in
    // the page. The browser test is the real check (a mismatch blocks them there); this one holds
    // every page of the fixture to it where no browser is installed.
    for (const auto& page : pages) {
        const QString html = QString::fromUtf8(page.bytes);
        const QString policy = between(html, u"Content-Security-Policy\" content=\""_s, u"\""_s);
        EXPECT_TRUE(policy.startsWith(u"default-src 'none'; "_s)) << page.path.toStdString();
        EXPECT_TRUE(
            policy.contains(u"style-src 'sha256-"_s + hashOf(between(html, u"<style>"_s, u"</style>"_s)) + u'\''))
            << page.path.toStdString();
        EXPECT_TRUE(
            policy.contains(u"script-src 'sha256-"_s + hashOf(between(html, u"<script>"_s, u"</script>"_s)) + u'\''))
            << page.path.toStdString();
        EXPECT_EQ(html.count(u"<script"_s), 1) << page.path.toStdString();
    }

    // The form: the button's event procedure and the control link each other.
    const QString form = pageText(pages, u"files/001-frmMain.frm.html"_s);
    EXPECT_TRUE(form.contains(u"<li id=\"c-1\"><span class=\"name\">cmdOK</span>"_s)) << form.toStdString();
    EXPECT_TRUE(form.contains(u"<a href=\"#p-1\">cmdOK_Click</a>"_s));
    EXPECT_TRUE(form.contains(u"<tr id=\"p-1\"><td>cmdOK_Click</td>"_s));
    EXPECT_TRUE(form.contains(u"<a href=\"#c-1\">cmdOK</a> Click"_s));
    EXPECT_TRUE(form.contains(u"<a href=\"../index.html\">"_s));
    // A module's page lists its public declarations.
    EXPECT_TRUE(pageText(pages, u"files/006-modMain.bas.html"_s).contains(u"<td>APP_NAME</td>"_s));

    // The same project gives the same bytes.
    const Read again = reportOf(u"vb6/Orders.vbp"_s);
    const auto pagesAgain = output::reportPages(again.report, again.code, output::generationDate());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].bytes, pagesAgain[i].bytes) << pages[i].path.toStdString();
}

TEST(HtmlReport, AHostileProjectIsShownAsTextAndItsDeadEventProcedureIsMarked)
{
    const Read reportRead = reportOf(u"hostile/Hostile.vbp"_s);
    const code::ProjectReport& report = reportRead.report;
    const auto pages = output::reportPages(report, reportRead.code, u"2000/01/01"_s);
    // Page names are Kivra's own: a "javascript:" in a file name cannot become a link's scheme.
    EXPECT_EQ(report.files[1].page, u"files/002-javascript_window.kivraPwned_1.bas.html"_s);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.path.toStdString());
        const QString html = QString::fromUtf8(page.bytes);
        EXPECT_FALSE(html.contains(u"<img"_s));
        // The only pictures are Kivra's own diagrams, with no script or handler in them.
        EXPECT_EQ(html.count(u"<svg"_s), html.count(u"<figure class=\"diagram\">"_s));
        EXPECT_FALSE(html.contains(u"<foreignObject"_s));
        EXPECT_FALSE(html.contains(QRegularExpression(u"<[^>]*\\son[a-z]+\\s*="_s)));
        EXPECT_EQ(html.count(u"<script"_s), 1);
        EXPECT_EQ(html.count(u"</style>"_s), 1);
        EXPECT_FALSE(html.contains(u"href=\"javascript"_s));
        // Every link goes to a page of the report or an anchor.
        static const QRegularExpression href(u"href=\"([^\"]*)\""_s);
        for (auto m = href.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(target.startsWith(u'#') || target == u"../index.html"_s || target == u"index.html"_s ||
                        target.startsWith(u"checks.html"_s) || target.startsWith(u"files/"_s) ||
                        target.startsWith(u"../files/"_s))
                << target.toStdString();
        }
    }
    const QString form = pageText(pages, u"files/001-Main.frm.html"_s);
    EXPECT_TRUE(form.contains(u"&lt;script&gt;window.kivraPwned=1&lt;/script&gt;"_s));
    EXPECT_TRUE(form.contains(u"<span class=\"orphan\">コントロールなし: cmdGone</span> Click"_s));
    EXPECT_TRUE(form.contains(u"Form Load（このファイル自身）"_s));
    // Bytes that are no code page 932 text are shown, not dropped.
    EXPECT_TRUE(pageText(pages, report.files[1].page).contains(u"bad bytes:"_s));
}

TEST(HtmlReport, WritesOnlyItsOwnFilesAndNeverOverAFileItDidNotWrite)
{
    const Read reportRead = reportOf(u"vb6/Orders.vbp"_s);
    const code::ProjectReport& report = reportRead.report;
    const auto pages = output::reportPages(report, reportRead.code, u"2000/01/01"_s);
    test::TempProject out;
    const QString dir = out.path(u"新しい/レポート"_s);
    const output::ReportWrite first = output::writeReport(report, reportRead.code, u"2000/01/01"_s, dir);
    ASSERT_TRUE(first.ok) << first.errors.join(u'\n').toStdString();
    EXPECT_EQ(first.index, dir + u"/index.html"_s);
    EXPECT_EQ(QDir(dir + u"/files"_s).entryList(QDir::Files).size(), 8);
    EXPECT_EQ(test::readBytes(dir + u"/index.html"_s), pages[0].bytes);

    // Its own pages are written again; a file of its own beside them stays; nothing temporary.
    const QString notes = out.writeBytes(u"新しい/レポート/notes.txt"_s, "keep");
    out.writeBytes(u"新しい/レポート/index.html"_s, "<meta name=\"generator\" content=\"Kivra 0.9\"> old");
    ASSERT_TRUE(output::writeReport(report, reportRead.code, u"2000/01/01"_s, dir).ok);
    EXPECT_EQ(test::readBytes(dir + u"/index.html"_s), pages[0].bytes);
    EXPECT_EQ(test::readBytes(notes), QByteArray("keep"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{u"checks.html"_s, u"index.html"_s, u"notes.txt"_s}));

    // A page name that another program's file holds (or a folder): nothing at all is written.
    const QString foreign = out.writeBytes(u"新しい/レポート/files/003-deData.Dsr.html"_s, "<html>hand-written</html>");
    ASSERT_TRUE(QFile::remove(dir + u"/files/005-ppgGauge.pag.html"_s));
    ASSERT_TRUE(QDir().mkpath(dir + u"/files/005-ppgGauge.pag.html"_s));
    out.writeBytes(u"新しい/レポート/index.html"_s, "<meta name=\"generator\" content=\"Kivra 0.9\"> old");
    const output::ReportWrite refused = output::writeReport(report, reportRead.code, u"2000/01/01"_s, dir);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.errors.size(), 2);
    EXPECT_TRUE(refused.errors[0].contains(u"003-deData.Dsr.html"_s));
    EXPECT_TRUE(refused.errors[0].contains(u"上書きしません"_s));
    EXPECT_EQ(test::readBytes(foreign), QByteArray("<html>hand-written</html>"));
    EXPECT_EQ(test::readBytes(dir + u"/index.html"_s),
              QByteArray("<meta name=\"generator\" content=\"Kivra 0.9\"> old"));
}

// A page that cannot be written leaves the whole earlier report as it was: no page of the new
// one stands beside pages of the old, and nothing temporary is left.
TEST(HtmlReport, APageThatCannotBeWrittenLeavesTheEarlierReport)
{
    const Read read = reportOf(u"vb6/Orders.vbp"_s);
    test::TempProject out;
    const QString dir = out.path(u"report"_s);
    ASSERT_TRUE(output::writeReport(read.report, read.code, u"2000/01/01"_s, dir).ok);
    const QStringList pages = QDir(dir + u"/files"_s).entryList(QDir::Files, QDir::Name);
    const QByteArray index = test::readBytes(dir + u"/index.html"_s);
    const QString locked = dir + u"/files/"_s + pages.last();
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const output::ReportWrite written = output::writeReport(read.report, read.code, u"2001/02/03"_s, dir);
    EXPECT_FALSE(written.ok);
    ASSERT_EQ(written.errors.size(), 1);
    EXPECT_TRUE(written.errors[0].contains(pages.last())) << written.errors[0].toStdString();
    EXPECT_EQ(test::readBytes(dir + u"/index.html"_s), index);
    EXPECT_FALSE(test::readBytes(dir + u"/files/"_s + pages.first()).contains("2001/02/03"));
    EXPECT_EQ(QDir(dir + u"/files"_s).entryList(QDir::Files, QDir::Name), pages);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{u"checks.html"_s, u"index.html"_s}));
}

// A report into the folder of an earlier report of a bigger project leaves none of the earlier
// pages behind, linked from nowhere; files Kivra did not write stay as they are.
TEST(HtmlReport, AReusedFolderKeepsNoPageOfTheEarlierReport)
{
    test::TempProject out;
    const QString dir = out.path(u"report"_s);
    const Read orders = reportOf(u"vb6/Orders.vbp"_s);
    ASSERT_TRUE(output::writeReport(orders.report, orders.code, u"2000/01/01"_s, dir).ok);
    out.writeBytes(u"report/files/notes.html"_s, "<html>mine</html>");
    out.writeBytes(u"report/files/001-old.html"_s, "<html>also mine</html>");
    const Read smallRead = reportOf(u"arrays/Arrays.vbp"_s);
    const code::ProjectReport& small = smallRead.report;
    ASSERT_LT(small.files.size(), 8u);
    const output::ReportWrite written = output::writeReport(small, smallRead.code, u"2000/01/01"_s, dir);
    ASSERT_TRUE(written.ok) << written.errors.join(u'\n').toStdString();
    QStringList expected{u"001-old.html"_s, u"notes.html"_s};
    for (const code::ReportFile& f : small.files)
        expected.append(QFileInfo(f.page).fileName());
    expected.sort();
    EXPECT_EQ(QDir(dir + u"/files"_s).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(test::readBytes(dir + u"/files/notes.html"_s), QByteArray("<html>mine</html>"));
}

TEST(JsonExport, TheWholeModelWithEventLinksAndRelativePaths)
{
    const Read read = reportOf(u"vb6/Orders.vbp"_s);
    const QJsonDocument doc = QJsonDocument::fromJson(output::projectJson(read.report, read.code));
    ASSERT_TRUE(doc.isObject());
    const QJsonObject root = doc.object();
    EXPECT_EQ(root[u"project"_s][u"title"_s].toString(), u"受注管理"_s);
    EXPECT_EQ(root[u"project"_s][u"version"_s][u"text"_s].toString(), u"1.2.3"_s);
    EXPECT_EQ(root[u"project"_s][u"exeName"_s].toString(), u"Orders.exe"_s);
    EXPECT_EQ(root[u"totals"_s][u"files"_s].toInt(), 8);
    const QJsonArray files = root[u"files"_s].toArray();
    ASSERT_EQ(files.size(), 8);
    QStringList kinds;
    for (const auto& f : files)
        kinds.append(f[u"kind"_s].toString() + u' ' + f[u"path"_s].toString());
    EXPECT_EQ(kinds,
              (QStringList{u"form frmMain.frm"_s, u"userControl Controls/ctlGauge.ctl"_s, u"designer deData.Dsr"_s,
                           u"userDocument docHelp.dob"_s, u"propertyPage Controls/ppgGauge.pag"_s,
                           u"module modMain.bas"_s, u"class Classes/clsAudit.cls"_s, u"class Classes/clsOrder.cls"_s}));
    const QJsonObject cmd = files[0][u"controls"_s][0].toObject();
    EXPECT_EQ(cmd[u"name"_s].toString(), u"cmdOK"_s);
    EXPECT_EQ(cmd[u"events"_s].toArray(), QJsonArray{u"cmdOK_Click"_s});
    const QJsonObject click = files[0][u"procedures"_s][0].toObject();
    EXPECT_EQ(click[u"event"_s][u"binding"_s].toString(), u"control"_s);
    EXPECT_EQ(click[u"firstLine"_s].toInt(), 15);
    EXPECT_EQ(click[u"comments"_s][0][u"text"_s].toString(), u"受注を入力する画面"_s);
    EXPECT_EQ(root[u"references"_s][0][u"description"_s].toString(), u"OLE Automation"_s);
    EXPECT_EQ(root[u"publicConstants"_s][0][u"name"_s].toString(), u"APP_NAME"_s);
    // No absolute path of the machine it ran on.
    EXPECT_FALSE(QString::fromUtf8(doc.toJson()).contains(kFixtures));
}

// Names and captions holding brackets or parentheses are taken from the project's values and the
// base names, not cut out of the tree's "NAME[caption]"; a file listed twice keeps the kind of
// its first line, as its node does.
TEST(JsonExport, NamesWithBracketsAndAFileListedTwice)
{
    test::TempProject p;
    p.writeCp932(u"F[2].frm"_s, u"Begin VB.Form F\n   Caption = \"Main [beta]\"\nEnd\n"_s);
    p.writeCp932(u"Util(1).bas"_s, u"Sub A()\nEnd Sub\n"_s);
    const QString vbp = p.writeCp932(
        u"P.vbp"_s, u"Name=\"Orders(v2)\"\nForm=F[2].frm\nModule=Util; Util(1).bas\nClass=Twice; Util(1).bas\n"_s);
    const Read reportRead = readProject(vbp);
    const code::ProjectReport& report = reportRead.report;
    const QJsonObject root = QJsonDocument::fromJson(output::projectJson(report, reportRead.code)).object();
    EXPECT_EQ(root[u"project"_s][u"name"_s].toString(), u"ORDERS(V2)"_s);
    EXPECT_EQ(root[u"project"_s][u"title"_s].toString(), u"Unknown"_s);
    const QJsonArray files = root[u"files"_s].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0][u"baseName"_s].toString(), u"F[2]"_s);
    EXPECT_EQ(files[0][u"caption"_s].toString(), u"Main [beta]"_s);
    EXPECT_EQ(files[1][u"baseName"_s].toString(), u"UTIL(1)"_s);
    EXPECT_EQ(files[1][u"caption"_s].toString(), u"UTIL"_s);
    EXPECT_EQ(files[1][u"kind"_s].toString(), u"module"_s);
}

// Every text goes out as valid UTF-8 JSON that reads back as the same text: control characters
// escaped (RapidJSON writes their hex digits in capitals), quotes and backslashes too, and the
// line and paragraph separators, characters beyond the BMP and U+FFFD (what bytes that are no
// character become) as UTF-8. A lone surrogate, which no reading makes but a QString can hold,
// still gives valid UTF-8.
TEST(JsonExport, TextsOfEveryKindStayValidJson)
{
    const QString controls = u"a\u0001\u001f\t\n\r\b\f\u007f\"\\/z"_s;
    const QString others = u"\u2028\u2029 \U0001D11E \uFFFD 日本"_s;
    code::ProjectReport report;
    report.projectFile = u"P.vbp"_s;
    code::ReportFile f;
    f.kindText = engine::ProjectModel::kKindModule;
    f.name = u"m.bas"_s;
    f.readable = true;
    f.caption = controls;
    f.baseName = others;
    f.shownDir = QString(QChar(0xD800)) + u"x/"_s;
    code::ProjectCode code;
    code.files.resize(2);
    for (code::CodeFile& c : code.files) {
        code::Procedure p;
        p.name = u"Main"_s;
        p.commentCount = 1;
        c.code.procedures.push_back(p);
        c.code.commentText = controls + others;
        c.code.commentLines.push_back({0, 0, int(c.code.commentText.size())});
    }
    report.files.push_back(f);
    report.files.push_back(f);
    for (size_t i = 0; i < 2; ++i)
        report.files[i].code = &code.files[i].code;

    const QByteArray json = output::projectJson(report, code);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8(json);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(json.contains(R"("caption":"a\u0001\u001F\t\n\r\b\f)"
                              "\x7f"
                              R"(\"\\/z")"));
    EXPECT_TRUE(json.contains((u"\"baseName\":\""_s + others + u'"').toUtf8()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray files = doc[u"files"_s].toArray();
    ASSERT_EQ(files.size(), 2);
    for (const auto& file : files) {
        EXPECT_EQ(file[u"caption"_s].toString(), controls);
        EXPECT_EQ(file[u"baseName"_s].toString(), others);
        EXPECT_EQ(file[u"directory"_s].toString(), u"\uFFFDx/"_s);
        EXPECT_EQ(file[u"procedures"_s][0][u"comments"_s][0][u"text"_s].toString(), controls + others);
    }
}

// The document is handed on piece after piece; a sink that fails stops it at once.
TEST(JsonExport, StopsAtTheFirstPieceItCannotWrite)
{
    const Read reportRead = reportOf(u"vb6/Orders.vbp"_s);
    const code::ProjectReport& report = reportRead.report;
    for (int failAt : {1, 2, 5}) {
        int calls = 0;
        QByteArray taken;
        EXPECT_FALSE(output::writeProjectJson(report, reportRead.code, [&](QByteArrayView bytes) {
            if (++calls == failAt)
                return false;
            taken.append(bytes);
            return true;
        }));
        EXPECT_EQ(calls, failAt);
        EXPECT_TRUE(output::projectJson(report, reportRead.code).startsWith(taken));
    }
}

// The events of a WithEvents variable typed as a class of the project are that class's Event
// lines; a handler of any other name is still bound, and the report says it is not known.
TEST(ProjectReport, WithEventsOfAProjectClassKnowTheClassesEvents)
{
    test::TempProject p;
    p.writeCp932(u"Doc.cls"_s, u"Attribute VB_Name = \"Class1\"\r\nPublic Event Saved()\r\n"_s);
    p.writeCp932(u"F.frm"_s, u"Begin VB.Form F\r\n Begin VB.ListBox lstItems\r\n End\r\nEnd\r\n"
                             u"Private WithEvents mDoc As Class1\r\n"
                             u"Private Sub mDoc_Saved()\r\nEnd Sub\r\n"
                             u"Private Sub mDoc_Click()\r\nEnd Sub\r\n"
                             u"Private Sub lstItems_Frobnicate()\r\nEnd Sub\r\n"_s);
    const QString vbp = p.writeCp932(u"P.vbp"_s, u"Form=F.frm\r\nClass=Class1; Doc.cls\r\n"_s);
    const Read reportRead = readProject(vbp);
    const code::ProjectReport& report = reportRead.report;
    const QJsonObject root = QJsonDocument::fromJson(output::projectJson(report, reportRead.code)).object();
    const QJsonArray procedures = root[u"files"_s][0][u"procedures"_s].toArray();
    ASSERT_EQ(procedures.size(), 3);
    QStringList events;
    for (const auto& proc : procedures) {
        const QJsonObject e = proc[u"event"_s].toObject();
        events.append(e[u"binding"_s].toString() + u' ' + e[u"object"_s].toString() + u' ' + e[u"event"_s].toString() +
                      (e[u"known"_s].toBool() ? u" known"_s : u" unknown"_s));
    }
    EXPECT_EQ(events, (QStringList{u"withEvents mDoc Saved known"_s, u"withEvents mDoc Click unknown"_s,
                                   u"control lstItems Frobnicate unknown"_s}));
    const QString page = pageText(output::reportPages(report, reportRead.code, u"2000/01/01"_s), report.files[0].page);
    EXPECT_TRUE(page.contains(u"Frobnicate（不明なイベント）"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Click（WithEvents 変数、不明なイベント）"_s));
    EXPECT_TRUE(page.contains(u"Saved（WithEvents 変数）"_s));
}

// The report reads each form's controls from its own text: a form listed twice (or once more
// in another letter case, on a file system that tells them apart) is shown once with the
// controls the file holds, where the window's tree, whose keys meet, gains a control.
TEST(ProjectReport, EachFileOnceWithTheControlsItHolds)
{
    const QByteArray form = "Begin VB.Form A\r\n Caption = \"cap\"\r\n Begin VB.Frame fra\r\n"
                            "  Begin VB.CommandButton cmd\r\n   Index = 0\r\n   Caption = \"x\"\r\n  End\r\n"
                            "  Begin VB.CommandButton cmd\r\n   Index = 1\r\n  End\r\n End\r\nEnd\r\n"
                            "Private Sub cmd_Click(Index As Integer)\r\nEnd Sub\r\n"_ba;
    for (const QString& vbp : {u"Form=A.frm\r\nUserControl=U.ctl\r\n"_s, u"Form=A.frm\r\nForm=A.frm\r\n"_s,
                               u"Form=A.frm\r\nForm=a.FRM\r\n"_s}) {
        SCOPED_TRACE(vbp.toStdString());
        test::TempProject project;
        project.writeBytes(u"A.frm"_s, form);
        project.writeBytes(u"U.ctl"_s, "Begin VB.UserControl U\r\n Begin VB.Label l\r\n End\r\nEnd\r\n"_ba);
        const QString path = project.writeCp932(u"P.vbp"_s, vbp);

        const Read reportRead = readProject(path);
        const code::ProjectReport& report = reportRead.report;
        ASSERT_EQ(report.files.size(), vbp.contains(u"U.ctl"_s) ? 2u : 1u);
        const code::ReportFile& a = report.files[0];
        QStringList controls;
        for (const code::ReportControl& c : a.controls)
            controls.append(
                c.name().toString() + (c.index().isEmpty() ? QString() : u'(' + c.index().toString() + u')') + u'[' +
                c.caption().toString() + u"] "_s + QString::number(a.eventsOf(int(&c - a.controls.data())).size()));
        EXPECT_EQ(controls, (QStringList{u"fra[] 0"_s, u"cmd(00)[x] 1"_s, u"cmd(01)[] 1"_s}));
        EXPECT_EQ(a.caption, u"cap"_s);
        ASSERT_EQ(a.procedures().size(), 1u);
        EXPECT_EQ(a.procedureControl[0], 1); // cmd_Click is bound to the array
        const QJsonObject root = QJsonDocument::fromJson(output::projectJson(report, reportRead.code)).object();
        EXPECT_EQ(root[u"files"_s].toArray().size(), qsizetype(report.files.size()));
        EXPECT_EQ(root[u"files"_s][0][u"controls"_s][0][u"children"_s].toArray().size(), 2);
    }
}

// The code in the report: each procedure row links its callers and callees (other files' through
// their pages) and marks dead or exposed code; each page lists its module-level declarations
// with their uses; checks.html lists the findings, each linked to its procedure's row, and the
// index counts them per rule.
TEST(HtmlReport, TheCodeItsCallsAndItsFindings)
{
    for (const bool dll : {false, true}) {
        SCOPED_TRACE(dll ? "DLL" : "EXE");
        const Read read = reportOf(dll ? u"code/CodeDll.vbp"_s : u"code/Code.vbp"_s);
        const auto pages = output::reportPages(read.report, read.code, u"2000/01/01"_s);
        const QString module = pageText(pages, u"files/002-modMain.bas.html"_s);
        // Main calls ByNameTarget of the form by a string; DeadA and DeadB only call each other.
        EXPECT_TRUE(module.contains(u"<a class=\"call\" href=\"../files/001-frmMain.frm.html#p-6\">"
                                    u"ByNameTarget（frmMain.frm）</a>"_s))
            << module.toStdString();
        EXPECT_TRUE(module.contains(u"<tr id=\"p-4\"><td>DeadA <span class=\"badge dead\">未使用</span></td>"_s));
        EXPECT_TRUE(module.contains(u"<a class=\"call\" href=\"#p-5\">DeadB</a>"_s));
        // Sub Main starts the program; a DLL whose Startup names none never runs it.
        EXPECT_EQ(module.contains(u"<tr id=\"p-1\"><td>Main</td>"_s), !dll);
        EXPECT_TRUE(module.contains(u"<tr><td>MAX_ITEMS</td><td>定数</td><td>Public</td><td class=\"num\">6</td>"
                                    u"<td class=\"num\">3</td>"_s));
        const QString cls = pageText(pages, u"files/003-clsDoc.cls.html"_s);
        // A Public member of a class: exposed by a DLL, dead in a program that never calls it.
        EXPECT_EQ(cls.contains(u"NeverCalled <span class=\"badge exposed\">公開</span>"_s), dll);
        EXPECT_EQ(cls.contains(u"NeverCalled <span class=\"badge dead\">未使用</span>"_s), !dll);

        const QString checks = pageText(pages, u"checks.html"_s);
        EXPECT_TRUE(checks.contains(u"<a href=\"files/002-modMain.bas.html#p-4\">modMain.bas</a>"_s));
        EXPECT_EQ(checks.count(u"<tr><td class=\"word\"><a href="_s), qsizetype(read.code.findings.size()));
        const QString index = pageText(pages, u"index.html"_s);
        int unusedProcedures = 0;
        for (const code::Finding& f : read.code.findings)
            unusedProcedures += f.rule == u"unused-procedure"_s ? 1 : 0;
        EXPECT_TRUE(index.contains(u"<td class=\"word\"><a href=\"checks.html#rule-unused-procedure\">"
                                   u"unused-procedure</a></td><td class=\"word\">warning</td>"
                                   u"<td>使われていないプロシージャ</td><td class=\"num\">"_s +
                                   QString::number(unusedProcedures) + u"</td>"_s))
            << index.toStdString();
        EXPECT_TRUE(index.contains(u"<a href=\"checks.html\">すべての指摘（"_s +
                                   QString::number(read.code.findings.size()) + u" 件）</a>"_s));
    }
}

// In the JSON: each procedure's calls both ways, whether it is live or exposed, the files'
// declarations with their uses and the findings, in a document of format 2.
TEST(JsonExport, TheCodeItsCallsAndItsFindings)
{
    const Read read = reportOf(u"code/Code.vbp"_s);
    const QJsonObject root = QJsonDocument::fromJson(output::projectJson(read.report, read.code)).object();
    EXPECT_EQ(root[u"formatVersion"_s].toInt(), 2);
    const QJsonArray procedures = root[u"files"_s][1][u"procedures"_s].toArray();
    QStringList shown;
    for (const auto& p : procedures) {
        QStringList calls;
        for (const auto& c : p[u"calls"_s].toArray())
            calls.append(c[u"file"_s].toString() + u':' + c[u"procedure"_s].toString() + u'@' +
                         QString::number(c[u"line"_s].toInt()));
        shown.append(p[u"name"_s].toString() + (p[u"live"_s].toBool() ? u" live "_s : u" dead "_s) +
                     QString::number(p[u"calledBy"_s].toArray().size()) + u" <- "_s + calls.join(u' '));
    }
    EXPECT_EQ(shown, (QStringList{
                         u"Main live 0 <- modMain.bas:Helper@33 frmMain.frm:ByNameTarget@34 modMain.bas:TimerProc@35 "
                         u"modMain.bas:UseLate@36"_s,
                         u"Helper live 1 <- "_s,
                         u"UseLate live 1 <- clsDoc.cls:LateTarget@46"_s,
                         u"DeadA dead 1 <- modMain.bas:DeadB@51"_s,
                         u"DeadB dead 1 <- modMain.bas:DeadA@55"_s,
                         u"TimerProc live 1 <- "_s,
                         u"Recursive dead 1 <- modMain.bas:Recursive@62"_s,
                     }));
    const QJsonObject maxItems = root[u"files"_s][1][u"declarations"_s][2].toObject();
    EXPECT_EQ(maxItems[u"name"_s].toString(), u"MAX_ITEMS"_s);
    EXPECT_EQ(maxItems[u"kind"_s].toString(), u"Constant"_s);
    EXPECT_EQ(maxItems[u"uses"_s].toInt(), 3);
    EXPECT_TRUE(maxItems[u"public"_s].toBool());
    const QJsonArray findings = root[u"findings"_s].toArray();
    ASSERT_EQ(findings.size(), qsizetype(read.code.findings.size()));
    const auto orphan = std::find_if(findings.begin(), findings.end(), [](const QJsonValue& f) {
        return f[u"rule"_s].toString() == u"orphan-event-handler"_s;
    });
    ASSERT_NE(orphan, findings.end());
    EXPECT_EQ((*orphan)[u"file"_s].toString(), u"frmMain.frm"_s);
}

// The findings are written in runs side by side with the files: every one comes out once, in
// the analysis's order, whether there are none, a few or more than a run holds.
TEST(JsonExport, EveryFindingOnceInOrder)
{
    test::TempProject p;
    QString many = u"Attribute VB_Name = \"Many\"\r\n"_s;
    for (int i = 0; i < 4500; ++i)
        many += u"Private Sub Unused%1()\r\nEnd Sub\r\n"_s.arg(i);
    p.writeCp932(u"Many.bas"_s, many);
    const QString manyVbp = p.writeCp932(u"Many.vbp"_s, u"Module=Many; Many.bas\r\n"_s);
    for (const QString& vbp : {kFixtures + u"wide/Wide.vbp"_s, kFixtures + u"vb6/Orders.vbp"_s, manyVbp}) {
        SCOPED_TRACE(vbp.toStdString());
        const Read read = readProject(vbp);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(output::projectJson(read.report, read.code), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const QJsonArray findings = doc.object()[u"findings"_s].toArray();
        ASSERT_EQ(findings.size(), qsizetype(read.code.findings.size()));
        for (qsizetype i = 0; i < findings.size(); ++i) {
            const code::Finding& f = read.code.findings[size_t(i)];
            ASSERT_EQ(findings[i][u"line"_s].toInt(), f.line) << i;
            ASSERT_EQ(findings[i][u"rule"_s].toString(), f.rule) << i;
            ASSERT_EQ(findings[i][u"symbol"_s].toString(), f.symbol) << i;
        }
        EXPECT_EQ(doc.object()[u"files"_s].toArray().size(), qsizetype(read.report.files.size()));
    }
}
