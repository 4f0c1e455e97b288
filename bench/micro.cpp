// Micro-benchmarks of the inner loops: decoding, line reading, the form reader, the comment
// extraction and the project information classifier, on text made here.

#include "engine/commentextractor.h"
#include "engine/formreader.h"
#include "engine/projectinfo.h"
#include "engine/projectmodel.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

// A module of n procedures, each with comments above and inside, Japanese and ASCII mixed.
QString moduleText(int procedures)
{
    // Lines end in CRLF, and the header, constants, globals and a Type block carry comments in
    // both scripts before any procedure.
    QString text = u"Attribute VB_Name = \"modBench\"\r\nOption Explicit\r\n' 共通モジュール：受注\r\n"_s;
    text += u"Public Const MAX_ROWS = 100 ' 最大行数\r\nPublic gName As String ' 担当者\r\n"_s;
    text += u"Type Point\r\n   X As Long ' 横\r\n   Y As Long\r\nEnd Type\r\n"_s;
    // Each procedure adds a comment line above it, a Function line, a comment and a double-quote
    // comment inside, and three code lines, so comment extraction grows linearly with the
    // argument.
    for (int i = 0; i < procedures; ++i) {
        text += u"\r\n' 受注データを検索する：%1\r\nPublic Function Find%1(ByVal code As String) As Long\r\n"_s.arg(i);
        text +=
            u"    ' 得意先コードを確認\r\n    Dim n As Long\r\n    '' 明細の件数\r\n    n = Len(code) + %1\r\n"_s.arg(
                i);
        text += u"    Find%1 = n\r\nEnd Function\r\n"_s.arg(i);
    }
    return text;
}

// A form body of n controls, every fourth one a frame holding two more.
QString formBody(int controls)
{
    QString text;
    for (int i = 0; i < controls; ++i) {
        // Every fourth control (i = 0, 4, 8, ...) is a Frame that holds a TextBox and an indexed
        // CommandButton, so 200 controls give 50 frames with 100 children plus 150 labels: 300
        // Begin blocks in all.
        if (i % 4 == 0) {
            text += u"   Begin VB.Frame fra%1 \r\n      Caption = \"受注%1\"\r\n"_s.arg(i);
            text += u"      Begin VB.TextBox txt%1 \r\n         Height = 300\r\n      End\r\n"_s.arg(i);
            text +=
                u"      Begin VB.CommandButton cmd%1 \r\n         Caption = \"登録\"\r\n         Index = 1\r\n      End\r\n   End\r\n"_s
                    .arg(i);
        } else {
            text +=
                u"   Begin VB.Label lbl%1 \r\n      Caption = \"得意先%1\"\r\n      Left = 120\r\n   End\r\n"_s.arg(i);
        }
    }
    return text + u"End\r\n"_s;
}

// The module is encoded once, outside the timed loop, so only decoding is measured. Bytes
// processed counts the encoded input.
void BM_DecodeTable(benchmark::State& state)
{
    const QByteArray bytes = platform::CodePage::encode(moduleText(2000));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::CodePage::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeTable);

// The same encoded bytes go through iconv, so this result and the table decoder's can be compared
// directly.
void BM_DecodeIconv(benchmark::State& state)
{
    const QByteArray bytes = platform::CodePage::encode(moduleText(2000));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::decodeWithIconv(bytes.constData(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeIconv);

void BM_Encode(benchmark::State& state)
{
    const QString text = moduleText(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::CodePage::encode(text));
    // Bytes processed counts the UTF-16 input, two bytes for each QChar, rather than the encoded
    // output.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_Encode);

void BM_LineCursor(benchmark::State& state)
{
    const QString text = moduleText(2000);
    // A new cursor is built every iteration. The summed line lengths go to DoNotOptimize, so the
    // reading loop cannot be dropped.
    for (auto _ : state) {
        platform::LineCursor lines(text);
        QStringView line;
        qsizetype n = 0;
        while (lines.next(line))
            n += line.size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_LineCursor);

void BM_FormReader(benchmark::State& state)
{
    // The argument is the control count given by Arg below: 200 or 20000.
    const QString body = formBody(int(state.range(0)));
    for (auto _ : state) {
        // The model, its root node and its form node are rebuilt inside the loop, so every
        // iteration starts from an empty grid and that setup is timed as well.
        engine::ProjectModel model;
        model.tree.addTopLevel(u"root"_s, u"P[]"_s, 1);
        model.tree.addChild(u"root"_s, u"/p/Form1.frm"_s, u"FORM1[]"_s, 3);
        platform::LineCursor lines(body);
        engine::FormReader reader(model);
        QStringView line;
        // Only trimmed lines that start with "Begin " are handed to colect_ctl. It reads further
        // lines from the same cursor, so the outer loop goes on after whatever the reader has
        // consumed.
        while (lines.next(line)) {
            const QStringView t = line.trimmed();
            if (t.startsWith(u"Begin "))
                reader.colect_ctl(lines, u"Form1.frm"_s, u"/p/"_s, u"/p/Form1.frm"_s, u"/Form1.frm"_s, t);
        }
        benchmark::DoNotOptimize(model.grid.rowCount());
    }
    // Items are the argument's count of controls, not the Begin blocks, which number more (300 for
    // 200).
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormReader)->Arg(200)->Arg(20000);

void BM_CommentExtraction(benchmark::State& state)
{
    const QString text = moduleText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::CommentExtractor::extractText(u"modBench.bas"_s, text).rows.rowCount());
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_CommentExtraction)->Arg(300)->Arg(3000);

// The module file is written once, outside the timed loop. Every iteration analyses the same
// one-file tree into a fresh ProjectInfo, so totals never add up across iterations.
void BM_Classifier(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"modBench.bas"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(platform::CodePage::encode(moduleText(int(state.range(0)))));
    file.close();
    engine::ProjectModel model;
    model.tree.addTopLevel(u"root"_s, u"P[T]"_s, 1);
    model.tree.addChild(u"root"_s, path, u"MODBENCH[]"_s, 2);
    engine::ProjectValues values;
    for (auto _ : state) {
        engine::ProjectInfo info;
        engine::ProjectInfoAnalyzer::analyze(model.tree, values, info);
        benchmark::DoNotOptimize(info.stepTotal);
    }
    // file.size() is read after close and gives the encoded module's length in bytes.
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_Classifier)->Arg(3000);

} // namespace

BENCHMARK_MAIN();
