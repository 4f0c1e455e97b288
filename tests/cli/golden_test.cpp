// The whole program's output, byte for byte, against the files kept under tests/golden/: the
// tree, the control list, the custom-control list, the project information, one comment file and
// the comment files of every source, for the bundled sample, for a fixture with control arrays
// (negative and two-digit indexes), nested frames and paths written in another letter case, and
// for a VB6 project (a class, a user control, a property page, a user document and a designer)
// read both ways: by default, with its note, and with --all-items; for the sample and the VB6
// project also the HTML report and the JSON export.
//
// The project is copied into a temporary directory with fixed modification times, the times are
// read in UTC and the comment files dated by SOURCE_DATE_EPOCH; the copy's directory shows as
// "@PROJECT@/" in the kept files. After an intended change of output, write them anew with
//     KIVRA_UPDATE_GOLDEN=1 ctest --preset default -R Golden
// and read the diff before committing it.

#include "support/filesnapshot.h"
#include "support/fixtures.h"
#include "support/kivradocrun.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

struct Project
{
    const char* name;  // the folder under tests/golden/
    QString source;    // the project's folder
    QString vbp;       // its project file
    QString oneSource; // the source of the single comment file, relative to the folder
    QStringList options = {};
    QString note = {};        // what a command that loads the project says on standard error
    bool report = false;      // also the HTML report and the JSON (they always read all items)
    bool code = false;        // also the cross-references, the findings and the metrics
    QString checkConfig = {}; // an ini file of the folder whose [CHECKS] check reads
    QStringList reading = {}; // options of every command: the code page
    QString lost = {};        // what a command that writes code page text says of the "?" it wrote
};

QString lostNote(int codePage)
{
    return u"kivradoc: 注意: 文字コード %1 にない文字を \"?\" として書き込みました\n"_s.arg(codePage);
}

QList<Project> projects()
{
    return {
        {"sample", test::samplesDir(), u"Sample.vbp"_s, u"frmMain.frm"_s, {}, {}, true, true},
        {"arrays", QStringLiteral(KIVRA_FIXTURES_DIR "/arrays/"), u"Arrays.vbp"_s, u"Forms/Main.frm"_s},
        {"vb6",
         QStringLiteral(KIVRA_FIXTURES_DIR "/vb6/"),
         u"Orders.vbp"_s,
         u"Controls/ctlGauge.ctl"_s,
         {},
         u"kivradoc: 注意: ファイル 6 個を読み込んでいません (--all-items で読み込みます)\n"_s},
        {"vb6_all",
         QStringLiteral(KIVRA_FIXTURES_DIR "/vb6/"),
         u"Orders.vbp"_s,
         u"Controls/ctlGauge.ctl"_s,
         {u"--all-items"_s},
         {},
         true,
         true},
        // One case of each root and each finding, as a program and as an ActiveX DLL.
        {"code_exe",
         QStringLiteral(KIVRA_FIXTURES_DIR "/code/"),
         u"Code.vbp"_s,
         u"modMain.bas"_s,
         {u"--all-items"_s},
         {},
         true,
         true},
        {"code_dll",
         QStringLiteral(KIVRA_FIXTURES_DIR "/code/"),
         u"CodeDll.vbp"_s,
         u"modMain.bas"_s,
         {u"--all-items"_s},
         {},
         false,
         true},
        // One case of each check and each way of silencing one, with low limits.
        {"checks",
         QStringLiteral(KIVRA_FIXTURES_DIR "/checks/"),
         u"Checks.vbp"_s,
         u"modChecks.bas"_s,
         {u"--all-items"_s},
         {},
         false,
         true,
         u"checks.ini"_s},
        // Projects of other code pages; the Japanese of the text files' headings has no code there.
        {"german",
         QStringLiteral(KIVRA_FIXTURES_DIR "/german/"),
         u"Kunden.vbp"_s,
         u"frmKunde.frm"_s,
         {},
         {},
         true,
         true,
         {},
         {u"--codepage"_s, u"1252"_s},
         lostNote(1252)},
        {"cyrillic",
         QStringLiteral(KIVRA_FIXTURES_DIR "/cyrillic/"),
         u"Sklad.vbp"_s,
         u"modУчёт.bas"_s,
         {},
         {},
         false,
         true,
         {},
         {u"--codepage"_s, u"1251"_s},
         lostNote(1251)},
        // The same written with the English words: every character has its code, none is lost.
        {"german_en",
         QStringLiteral(KIVRA_FIXTURES_DIR "/german/"),
         u"Kunden.vbp"_s,
         u"frmKunde.frm"_s,
         {},
         {},
         false,
         true,
         {},
         {u"--lang"_s, u"en"_s, u"--codepage"_s, u"1252"_s}},
        {"cyrillic_en",
         QStringLiteral(KIVRA_FIXTURES_DIR "/cyrillic/"),
         u"Sklad.vbp"_s,
         u"modУчёт.bas"_s,
         {},
         {},
         false,
         false,
         {},
         {u"--lang"_s, u"en"_s, u"--codepage"_s, u"1251"_s}},
    };
}

// Compares bytes with the kept file, or writes the file when asked to renew them.
void expectGolden(const QString& path, const QByteArray& bytes)
{
    if (qEnvironmentVariableIsSet("KIVRA_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " is missing (KIVRA_UPDATE_GOLDEN=1 writes it)";
    const QByteArray kept = test::readBytes(path);
    if (kept == bytes)
        return;
    // The first line that differs, to see at once what changed.
    const QList<QByteArray> a = kept.split('\n'), b = bytes.split('\n');
    qsizetype line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line])
        ++line;
    ADD_FAILURE() << path.toStdString() << " differs at line " << line + 1
                  << ":\n  kept: " << a.value(line).toStdString() << "\n  made: " << b.value(line).toStdString();
}

class Golden : public ::testing::TestWithParam<Project>
{
};

TEST_P(Golden, EveryOutputOfKivradocIsTheKeptOne)
{
    const Project& p = GetParam();
    const QString golden = QStringLiteral(KIVRA_GOLDEN_DIR "/") + QString::fromLatin1(p.name) + u'/';
    test::EnvGuard utc("TZ", "UTC");
    test::TempProject work;
    const QString dir = work.path(u"project/"_s);
    ASSERT_TRUE(test::copyTreeWithFixedTimes(p.source, dir));
    const QByteArray dirBytes = QFile::encodeName(dir);
    // The control list holds the directory upper-cased.
    const auto kept = [&](QByteArray bytes) {
        return bytes.replace(dirBytes, "@PROJECT@/").replace(dirBytes.toUpper(), "@PROJECT@/");
    };
    test::KivradocOptions options;
    options.epoch = u"874971000"_s; // 97/09/22

    const struct
    {
        QStringList args;
        QString file;
    } runs[] = {
        {{u"tree"_s, dir + p.vbp}, u"tree.txt"_s},
        {{u"controls"_s, dir + p.vbp}, u"controls.txt"_s},
        {{u"custom"_s, dir + p.vbp}, u"custom.txt"_s},
        {{u"info"_s, dir + p.vbp}, u"info.txt"_s},
        {{u"comment"_s, dir + p.oneSource}, u"comment.txt"_s},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.args.join(u' ').toStdString());
        const test::KivradocRun r = test::runKivradoc(run.args + p.options + p.reading, options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err,
                  (run.args[0] == u"comment"_s ? QString() : p.note) + (run.args[0] == u"tree"_s ? QString() : p.lost));
        expectGolden(golden + run.file, kept(r.out));
    }

    // Guessed, the code page is the one the kept outputs were read in.
    {
        const int codePage = p.reading.isEmpty() ? 932 : p.reading.last().toInt();
        const test::KivradocRun r =
            test::runKivradoc(QStringList{u"tree"_s, dir + p.vbp, u"--codepage"_s, u"auto"_s} + p.options, options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(u"kivradoc: 文字コード %1 で読みます ("_s.arg(codePage))) << r.err.toStdString();
        expectGolden(golden + u"tree.txt"_s, kept(r.out));
    }

    const QString out = work.path(u"comments/"_s);
    const test::KivradocRun r =
        test::runKivradoc(QStringList{u"comments"_s, dir + p.vbp, u"-d"_s, out} + p.options + p.reading, options);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, p.note + p.lost);
    expectGolden(golden + u"comments.txt"_s, QByteArray(r.out).replace(QFile::encodeName(out), "@OUT@/"));
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    if (!qEnvironmentVariableIsSet("KIVRA_UPDATE_GOLDEN")) {
        EXPECT_EQ(written, QDir(golden + u"comments"_s).entryList(QDir::Files, QDir::Name));
    }
    for (const QString& name : written)
        expectGolden(golden + u"comments/"_s + name, test::readBytes(out + name));
    if (p.code) {
        QStringList config;
        if (!p.checkConfig.isEmpty())
            config << u"--config"_s << dir + p.checkConfig;
        const struct
        {
            QStringList args;
            QString file;
        } codeRuns[] = {
            {{u"xref"_s, dir + p.vbp}, u"xref.txt"_s},
            {QStringList{u"check"_s, dir + p.vbp} + config, u"check.txt"_s},
            {QStringList{u"check"_s, dir + p.vbp, u"--format"_s, u"tsv"_s} + config, u"check.tsv"_s},
            {{u"metrics"_s, dir + p.vbp}, u"metrics.tsv"_s},
            {{u"graph"_s, dir + p.vbp, u"--format"_s, u"dot"_s}, u"graph_file.dot"_s},
            {{u"graph"_s, dir + p.vbp, u"--level"_s, u"procedure"_s, u"--format"_s, u"dot"_s},
             u"graph_procedure.dot"_s},
            {{u"graph"_s, dir + p.vbp, u"--level"_s, u"component"_s, u"--format"_s, u"dot"_s},
             u"graph_component.dot"_s},
        };
        for (const auto& run : codeRuns) {
            SCOPED_TRACE(run.args.join(u' ').toStdString());
            const test::KivradocRun r = test::runKivradoc(run.args + p.reading, options);
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            expectGolden(golden + run.file, r.out);
        }
    }
    if (!p.report)
        return;

    const test::KivradocRun json = test::runKivradoc(QStringList{u"json"_s, dir + p.vbp} + p.reading, options);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    expectGolden(golden + u"project.json"_s, json.out);
    const QString site = work.path(u"report/"_s);
    const test::KivradocRun report =
        test::runKivradoc(QStringList{u"report"_s, dir + p.vbp, u"-d"_s, site} + p.reading, options);
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_EQ(report.out, QFile::encodeName(site) + "index.html\n");
    const auto pagesIn = [](const QString& root) {
        QStringList pages = QDir(root).entryList(QDir::Files, QDir::Name);
        for (const QString& page : QDir(root + u"files"_s).entryList(QDir::Files, QDir::Name))
            pages.append(u"files/"_s + page);
        return pages;
    };
    const QStringList pages = pagesIn(site);
    if (!qEnvironmentVariableIsSet("KIVRA_UPDATE_GOLDEN")) {
        EXPECT_EQ(pages, pagesIn(golden + u"report/"_s));
    }
    for (const QString& page : pages)
        expectGolden(golden + u"report/"_s + page, test::readBytes(site + page));
}

INSTANTIATE_TEST_SUITE_P(Projects, Golden, ::testing::ValuesIn(projects()),
                         [](const ::testing::TestParamInfo<Project>& info) { return std::string(info.param.name); });

} // namespace
