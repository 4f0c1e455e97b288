// kivradoc: writes the files of the desktop program from the same engine, for scripts and CI.

#include "code/checksettings.h"
#include "code/codereader.h"
#include "code/projectreport.h"
#include "engine/commentextractor.h"
#include "engine/controlrows.h"
#include "engine/projectcodepage.h"
#include "engine/projectinfo.h"
#include "engine/projectreader.h"
#include "graph/codegraph.h"
#include "graph/graphviz.h"
#include "lsp/server.h"
#include "output/codeexport.h"
#include "output/commentfile.h"
#include "output/controllist.h"
#include "output/htmlreport.h"
#include "output/jsonexport.h"
#include "output/projectinfoexport.h"
#include "platform/allocator.h"
#include "platform/codepage.h"
#include "platform/codepageguess.h"
#include "platform/fileerror.h"
#include "platform/inifile.h"
#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/textwriter.h"
#include "platform/uitext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;

namespace {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kFindings = 3 };

const char kUsageText[] = QT_TRANSLATE_NOOP(
    "Kivra", "使い方: kivradoc <コマンド> <入力> [オプション]\n"
             "\n"
             "コマンド:\n"
             "  tree PROJECT.vbp                読み込んだプロジェクトのツリーを表示します\n"
             "                                  (UTF-8、1 行に 1 ノード: 字下げ、キー、TAB、テキスト、TAB、画像番号)\n"
             "  controls PROJECT.vbp [-o FILE]  コントロール一覧ファイル (メイン画面の「ﾃｷｽﾄﾌｧｲﾙに保存」と同じ内容)\n"
             "  custom PROJECT.vbp [-o FILE]    カスタムコントロール一覧ファイル\n"
             "  info PROJECT.vbp [-o FILE]      プロジェクト情報ファイル (6 つの一覧)\n"
             "  comment SOURCE [-o FILE]        1 つのソースファイル (.frm/.bas/.cls) のコメントファイル\n"
             "  comments PROJECT.vbp -d DIR     全ソースファイルのコメントファイルを DIR に書き込み、\n"
             "                                  書き込んだパスを 1 行に 1 つ表示します\n"
             "  report PROJECT.vbp -d DIR       HTML レポート (index.html とファイルごとのページ) を DIR に\n"
             "                                  書き込み、index.html のパスを表示します (VB5/6 の項目も読みます)\n"
             "  json PROJECT.vbp [-o FILE]      プロジェクト全体の JSON (UTF-8、VB5/6 の項目も読みます)\n"
             "  xref PROJECT.vbp [-o FILE]      プロシージャ・変数・定数などの参照箇所の一覧 (UTF-8、TAB 区切り)\n"
             "  check PROJECT.vbp [--format text|tsv|sarif] [--fail-on error|warning|note]\n"
             "        [--config FILE] [--disable RULE]... [-o FILE]\n"
             "                                  使われていないコードや危ない書き方の指摘 (UTF-8)\n"
             "  metrics PROJECT.vbp [-o FILE]   プロシージャごとの行数・文の数・複雑度・入れ子の深さ\n"
             "                                  (UTF-8、TAB 区切り)\n"
             "  graph PROJECT.vbp [--level file|procedure|component] [--focus NAME] [--format dot|svg] [-o FILE]\n"
             "                                  関連図: ファイルの依存関係 (file、既定)、プロシージャの呼び出し\n"
             "                                  (procedure)、カスタムコントロールと参照設定 (component)。\n"
             "                                  --focus は名前のファイルかプロシージャから 2 段階以内だけ\n"
             "                                  を描きます。SVG (既定) か DOT (UTF-8)\n"
             "  lsp [--codepage N|auto]         エディタのための言語サーバー (Language Server Protocol、\n"
             "                                  標準入出力)。ワークスペースのフォルダの下のプロジェクトを読みます\n"
             "\n"
             "オプション:\n"
             "  -o FILE      出力先のファイル (省略時は標準出力)\n"
             "  -d DIR       コメントファイルの出力先フォルダ (なければ作成します)\n"
             "  --format F   check の出力形式: text (既定、1 行に 1 件)、tsv (TAB 区切り)、\n"
             "               sarif (SARIF 2.1.0)。graph の出力形式: svg (既定) か dot\n"
             "               (-o の名前が .dot か .gv で終わるときは dot が既定)\n"
             "  --level L    graph の図の種類: file (既定)、procedure、component\n"
             "  --focus NAME graph で、ファイルかプロシージャ (Module1.Foo とも書けます) の周りだけを描きます\n"
             "  --fail-on S  check で、この重さ (error、warning、note) 以上の指摘があれば終了コード 3\n"
             "  --config F   check で、ini ファイル F の [CHECKS] (Disabled=、ComplexityLimit=、\n"
             "               StatementLimit=、NestingLimit=) を使います\n"
             "  --disable R  check で、規則 R を使いません (繰り返し指定できます)\n"
             "  --codepage N プロジェクトのファイルを読み、TAB 区切りのファイルとコメントファイルを書く\n"
             "               文字コード: 932 (既定)、1250、1251、1252、1253、1254、1257、874、936、949、\n"
             "               950、65001 (UTF-8)。auto はファイルの内容から推測し、標準エラーに表示します\n"
             "  --all-items  VB5/6 の項目 (クラス、ユーザーコントロール、プロパティページ、\n"
             "               ユーザードキュメント、デザイナ) も読み、100 ファイルの上限なしに読み込みます\n"
             "  --lang L     書き込むファイルの見出しや種類の言葉とメッセージの言語: ja (既定)、en (英語)\n"
             "  --help       この説明を表示します\n"
             "  --version    バージョンを表示します\n"
             "\n"
             "環境変数 SOURCE_DATE_EPOCH があれば、コメントファイルとレポートの作成日はその時刻 (UTC) になります。\n"
             "--all-items は tree、controls、custom、info、comments に効きます (report、json、xref、check、"
             "metrics、graph は常に全項目を読みます)。\n"
             "\n"
             "終了コード: 0 成功、1 入力を読めない・出力を書けない、2 使い方の誤り、\n"
             "            3 check の --fail-on に当たる指摘がある\n");

void printUsage(std::FILE* to)
{
    std::fputs(Ui::tr(kUsageText).toUtf8().constData(), to);
}

void printErr(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int usageError(const QString& why)
{
    printErr(u"kivradoc: "_s + why);
    printUsage(stderr);
    return kUsage;
}

bool putStdout(QByteArrayView bytes)
{
    return bytes.isEmpty() || std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}
bool flushStdout()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
bool writeStdout(QByteArrayView bytes)
{
    return putStdout(bytes) && flushStdout();
}

/// A source file that could not be read: the output is made without it.
void printReadWarning(const QString& message)
{
    printErr(Ui::tr("kivradoc: 警告: ファイルを読めません: ") + message);
}

/// The window would write nothing: kivradoc writes nothing either, says so and succeeds.
int nothingWritten(const QString& why)
{
    printErr(u"kivradoc: "_s + why);
    return kOk;
}

/// Writes what produce hands its sink to the -o file or, without one, to standard output.
int writeOutput(const std::optional<QString>& outPath,
                const std::function<bool(const platform::TextWriter::ByteSink&)>& produce)
{
    if (!outPath) {
        if (produce(putStdout) && flushStdout())
            return kOk;
        printErr(Ui::tr("kivradoc: 標準出力に書き込めません"));
        return kFailed;
    }
    QString error;
    if (platform::TextWriter::saveStreamed(*outPath, produce, &error))
        return kOk;
    printErr(Ui::tr("kivradoc: ファイルを書き込めません: ") + platform::fileErrorMessage(*outPath, error));
    return kFailed;
}
int writeOutput(const std::optional<QString>& outPath, const QByteArray& bytes)
{
    return writeOutput(outPath, [&](const platform::TextWriter::ByteSink& sink) { return sink(bytes); });
}

struct Arguments
{
    QString command;
    QString input;
    std::optional<QString> output;
    std::optional<QString> directory;
    bool allItems = false;
    std::optional<QString> format;   // check: text, tsv or sarif; graph: dot or svg
    std::optional<QString> level;    // graph: file, procedure or component
    std::optional<QString> focus;    // graph: the file or procedure whose neighbourhood to show
    std::optional<QString> failOn;   // check: error, warning or note
    std::optional<QString> config;   // check: an ini file whose [CHECKS] to read
    QStringList disable;             // check: rules not to run
    std::optional<QString> codePage; // the code page of the project's files and the text files written
    std::optional<QString> language; // ja or en: the words of the files written and of the messages
};

struct LoadedProject
{
    engine::ProjectState state;
    engine::ProjectModel model;
};

/// The one project of this run. It lives to the end of the process and is never taken apart:
/// freeing tens of thousands of small objects one by one just before exit costs more than the
/// system's taking the whole memory back at once.
LoadedProject& theProject()
{
    static LoadedProject* const project = new LoadedProject;
    return *project;
}

/// Loads a project as the main window does; nothing on failure (message already printed).
/// What of the project a command needs read.
struct Reading
{
    bool formContents = true;            // the controls of the forms
    bool controlsInGrid = true;          // their rows in the grid as well as their nodes
    engine::ControlRows* rows = nullptr; // the control list's rows as bytes instead
};

std::optional<int> loadProject(const Arguments& args, LoadedProject& loaded, const Reading& reading = {})
{
    const QFileInfo info(args.input);
    loaded.state.read_dir = platform::directoryOf(info.absoluteFilePath());
    engine::ProjectReader reader(loaded.state);
    reader.setReadFormContents(reading.formContents);
    reader.setControlsInGrid(reading.controlsInGrid);
    reader.setControlRows(reading.rows);
    reader.setAllItems(args.allItems);
    const bool ok = reader.load(info.absoluteFilePath(), loaded.model);
    if (!ok) {
        printErr(Ui::tr("kivradoc: プロジェクトファイルを読めません: ") + reader.warnings().value(0));
        return kFailed;
    }
    for (const QString& warning : reader.warnings())
        printReadWarning(warning);
    if (reader.hidden().any())
        printErr(
            Ui::tr("kivradoc: 注意: %1を読み込んでいません (--all-items で読み込みます)").arg(reader.hidden().what()));
    return std::nullopt;
}

int commandTree(const Arguments& args)
{
    LoadedProject& p = theProject();
    if (auto failed = loadProject(args, p, {.controlsInGrid = false}))
        return *failed;
    QByteArray out;
    const platform::KeyedTree& tree = p.model.tree;
    out.reserve(qsizetype(tree.size()) * 96);
    tree.walk([&](int index, int depth) {
        const auto& node = tree.node(index);
        out.append(qsizetype(depth) * 2, ' ');
        platform::appendUtf8(out, node.key);
        out.append('\t');
        platform::appendUtf8(out, node.text);
        out.append('\t');
        out.append(QByteArray::number(node.image));
        out.append('\n');
    });
    return writeOutput(std::nullopt, out);
}

int commandControls(const Arguments& args)
{
    LoadedProject& p = theProject();
    // The list alone is wanted: its rows are made as bytes, without the control tree.
    static auto* const rows = new engine::ControlRows;
    if (auto failed = loadProject(args, p, {.rows = rows}))
        return *failed;
    if (rows->rowCount() == 0) {
        return nothingWritten(Ui::tr("コントロール一覧に行がないため、何も書き込みませんでした"));
    }
    const auto title = output::controlListTitle(p.model.rootText());
    output::TabTextSink writer(output::kControlListLeading);
    output::writeControlList(writer, title.title, *rows);
    return writeOutput(args.output, writer.bytes());
}

int commandInfo(const Arguments& args)
{
    LoadedProject& p = theProject();
    // Only the files and the project values are needed, not the controls.
    if (auto failed = loadProject(args, p, {.formContents = false}))
        return *failed;
    engine::ProjectInfo info;
    QStringList warnings;
    engine::ProjectInfoAnalyzer::analyze(p.model.tree, p.state.project, info, nullptr, &warnings);
    for (const QString& warning : warnings)
        printReadWarning(warning);
    output::TabTextSink writer(output::kProjectInfoLeading);
    output::writeProjectInfo(writer, info);
    return writeOutput(args.output, writer.bytes());
}

int commandCustom(const Arguments& args)
{
    LoadedProject& p = theProject();
    // Only the files and the project values are needed, not the controls.
    if (auto failed = loadProject(args, p, {.formContents = false}))
        return *failed;
    if (p.state.project.cstm_last < 0) {
        return nothingWritten(Ui::tr("カスタムコントロールがないため、何も書き込みませんでした"));
    }
    const auto title = output::customListTitle(p.model.rootText());
    output::TabTextSink writer(output::kCustomListLeading);
    output::writeCustomList(writer, title.title, p.state.project);
    return writeOutput(args.output, writer.bytes());
}

int commandComment(const Arguments& args)
{
    const QFileInfo info(args.input);
    QString error;
    const auto source = platform::TextFile::read(info.absoluteFilePath(), &error);
    if (!source) {
        printErr(Ui::tr("kivradoc: ソースファイルを読めません: ") + platform::fileErrorMessage(args.input, error));
        return kFailed;
    }
    const engine::CommentList list = engine::CommentExtractor::extractText(info.fileName(), source->text());
    if (list.rows.rowCount() == 0) {
        return nothingWritten(Ui::tr("コメント一覧に行がないため、何も書き込みませんでした"));
    }
    return writeOutput(args.output, output::commentFileBytes(list, output::commentDateNow(), output::commentVersion()));
}

int commandComments(const Arguments& args)
{
    LoadedProject& p = theProject();
    // Only the files and the project values are needed, not the controls.
    if (auto failed = loadProject(args, p, {.formContents = false}))
        return *failed;
    const QString dir = QFileInfo(*args.directory).absoluteFilePath();
    QString reason;
    if (!platform::makeFolder(dir, &reason)) {
        printErr(Ui::tr("kivradoc: フォルダを作成できません: ") + platform::fileErrorMessage(dir, reason));
        return kFailed;
    }
    const QString saveDir = platform::withTrailingSeparator(QDir::toNativeSeparators(dir));
    const platform::KeyedTree& tree = p.model.tree;
    const std::vector<int>& files = engine::ProjectModel::sourceFiles(tree);
    const QString date = output::commentDateNow();
    const QString version = output::commentVersion();

    // Every file is read, listed and written on its own, so the files are shared out among
    // several threads a core: the waits for the disk to take each written file overlap with the
    // work on the others. Sources of the same bare name write the same file; they stay
    // together, in the project's order, so the last one wins as it would one after the other.
    // The messages and the paths are printed in the project's order.
    std::vector<output::BulkCommentFile> outcomes(files.size());
    std::vector<std::vector<size_t>> groups;
    QHash<QString, size_t> groupOf;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString label = platform::trimText(engine::CommentExtractor::fileLabel(tree.node(files[i]).key));
        auto at = groupOf.find(label);
        if (at == groupOf.end()) {
            at = groupOf.insert(label, groups.size());
            groups.emplace_back();
        }
        groups[*at].push_back(i);
    }
    platform::forEachIndexInParallel(int(groups.size()), platform::syncedWriteThreads(), [&](int g) {
        for (size_t i : groups[size_t(g)]) {
            // Only the outcome is printed: the list is not kept.
            outcomes[i] = output::writeBulkCommentFile(tree.node(files[i]).key, saveDir, date, version,
                                                       output::BulkList::Dropped);
        }
    });

    int result = kOk;
    for (size_t i = 0; i < files.size(); ++i) {
        const output::BulkCommentFile& outcome = outcomes[i];
        if (!outcome.readError.isEmpty())
            printReadWarning(platform::fileErrorMessage(tree.node(files[i]).key, outcome.readError));
        if (outcome.saved.outcome == output::CommentSave::Failed) {
            printErr(Ui::tr("kivradoc: ファイルを書き込めません: ") + outcome.saved.message);
            result = kFailed;
        } else if (outcome.saved.outcome == output::CommentSave::Written) {
            const QByteArray line = outcome.saved.path.toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printErr(Ui::tr("kivradoc: 標準出力に書き込めません"));
        result = kFailed;
    }
    return result;
}

/// The report of this run, which lives to the end of the process like its project.
code::ProjectReport& theReport()
{
    static code::ProjectReport* const report = new code::ProjectReport;
    return *report;
}

code::ProjectCode& theCode()
{
    static code::ProjectCode* const project = new code::ProjectCode;
    return *project;
}

/// Says that the code was read in part, when some files could not be read.
void printIncomplete(const code::ProjectCode& code)
{
    if (const QString note = code::incompleteNote(code); !note.isEmpty())
        printErr(Ui::tr("kivradoc: 注意: ") + note);
}

/// The report's and the JSON's reading of the project, its code included; nothing on failure
/// (message printed). keepModel: the loaded project is kept to the end of the process (no time
/// spent freeing it) rather than freed once the report holds what it needs (less memory for what
/// comes next).
std::optional<int> buildReport(const Arguments& args, bool keepModel)
{
    code::ProjectReport& report = theReport();
    if (!code::buildCodeReport(QFileInfo(args.input).absoluteFilePath(), report, theCode(), nullptr,
                               keepModel ? &theProject().model : nullptr)) {
        printErr(Ui::tr("kivradoc: プロジェクトファイルを読めません: ") + report.warnings.value(0));
        return kFailed;
    }
    for (const QString& warning : report.warnings)
        printReadWarning(warning);
    printIncomplete(theCode());
    return std::nullopt;
}

int commandReport(const Arguments& args)
{
    if (auto failed = buildReport(args, true))
        return *failed;
    const output::ReportWrite written =
        output::writeReport(theReport(), theCode(), output::generationDate(), *args.directory);
    if (!written.folderError.isEmpty()) {
        printErr(Ui::tr("kivradoc: フォルダを作成できません: ") + written.folderError);
        return kFailed;
    }
    for (const QString& error : written.errors)
        printErr(Ui::tr("kivradoc: ファイルを書き込めません: ") + error);
    for (const QString& warning : written.warnings)
        printErr(Ui::tr("kivradoc: 警告: ") + warning);
    if (!written.ok)
        return kFailed;
    const QByteArray line = written.index.toUtf8() + '\n';
    if (writeStdout(line))
        return kOk;
    printErr(Ui::tr("kivradoc: 標準出力に書き込めません"));
    return kFailed;
}

int commandJson(const Arguments& args)
{
    // The JSON document is the bigger: the memory of the load is given back before it is made.
    if (auto failed = buildReport(args, false))
        return *failed;
    return writeOutput(args.output, [&](const platform::TextWriter::ByteSink& sink) {
        return output::writeProjectJson(theReport(), theCode(), sink);
    });
}

/// The checks' settings: the defaults, or the [CHECKS] section of --config, less --disable's
/// rules; nothing when the --config file cannot be read (message printed).
std::optional<code::CheckSettings> checkSettings(const Arguments& args)
{
    code::CheckSettings settings;
    if (args.config) {
        platform::IniFile ini(*args.config);
        QString error;
        if (!QFileInfo(*args.config).isFile() || !ini.load(&error)) {
            printErr(
                Ui::tr("kivradoc: 設定ファイルを読めません: ") +
                platform::fileErrorMessage(*args.config, error.isEmpty() ? Ui::tr("ファイルがありません") : error));
            return std::nullopt;
        }
        settings = code::checkSettingsFrom(ini);
    }
    for (const QString& rule : args.disable)
        if (!settings.disabled.contains(rule))
            settings.disabled.append(rule);
    return settings;
}

/// The project's code, read and resolved; nothing on failure (message printed).
std::optional<int> readCode(const Arguments& args, code::ProjectCode& code, const code::CheckSettings& settings = {})
{
    code::ProjectReport& report = theReport();
    if (!code::readProjectCode(QFileInfo(args.input).absoluteFilePath(), report, code, settings)) {
        printErr(Ui::tr("kivradoc: プロジェクトファイルを読めません: ") + report.warnings.value(0));
        return kFailed;
    }
    for (const QString& warning : report.warnings)
        printReadWarning(warning);
    printIncomplete(code);
    return std::nullopt;
}

int commandXref(const Arguments& args)
{
    code::ProjectCode& project = theCode();
    if (auto failed = readCode(args, project))
        return *failed;
    return writeOutput(args.output, [&](const output::ByteSink& sink) { return output::writeXref(project, sink); });
}

int commandMetrics(const Arguments& args)
{
    code::ProjectCode& project = theCode();
    if (auto failed = readCode(args, project))
        return *failed;
    return writeOutput(args.output, [&](const output::ByteSink& sink) { return output::writeMetrics(project, sink); });
}

int commandCheck(const Arguments& args)
{
    const auto settings = checkSettings(args);
    if (!settings)
        return kFailed;
    code::ProjectCode& project = theCode();
    if (auto failed = readCode(args, project, *settings))
        return *failed;
    const auto format = args.format == u"tsv"_s     ? output::CheckFormat::Tsv
                        : args.format == u"sarif"_s ? output::CheckFormat::Sarif
                                                    : output::CheckFormat::Text;
    const auto findings = [&](const output::ByteSink& sink) {
        return output::writeCheck(project, format, theReport().projectDir, sink);
    };
    if (const int written = writeOutput(args.output, findings); written != kOk)
        return written;
    if (!args.failOn)
        return kOk;
    const code::Severity limit = *args.failOn == u"error"_s     ? code::Severity::Error
                                 : *args.failOn == u"warning"_s ? code::Severity::Warning
                                                                : code::Severity::Note;
    const auto most = output::mostSevere(project);
    return most && *most <= limit ? kFindings : kOk;
}

// The most nodes and edges a picture keeps: past them it cannot be read, and its layout costs
// more than anyone waits for. The busiest are kept and the picture says what it left out. A
// focus graph is about one place: a few hundred nodes show it.
constexpr int kMaxNodes = 2000;
constexpr int kMaxFocusNodes = 400;
constexpr int kMaxEdges = 4000;

int commandGraph(const Arguments& args)
{
    code::ProjectCode& project = theCode();
    if (auto failed = readCode(args, project))
        return *failed;
    const graph::Level level = args.level == u"procedure"_s   ? graph::Level::Procedure
                               : args.level == u"component"_s ? graph::Level::Component
                                                              : graph::Level::File;
    graph::Graph g = graph::projectGraph(level, theReport(), project);
    g.title = theReport().name;
    if (args.focus) {
        const std::vector<int> centre = graph::findNodes(g, project, *args.focus);
        if (centre.empty()) {
            printErr(Ui::tr("kivradoc: --focus に指定したファイルやプロシージャがありません: ") + *args.focus);
            return kFailed;
        }
        g = graph::neighbourhood(g, centre, 2);
    }
    graph::keepBusiest(g, args.focus ? kMaxFocusNodes : kMaxNodes, kMaxEdges);
    const bool dot = args.format ? *args.format == u"dot"_s
                                 : args.output && (args.output->endsWith(u".dot"_s, Qt::CaseInsensitive) ||
                                                   args.output->endsWith(u".gv"_s, Qt::CaseInsensitive));
    QString error;
    const QByteArray picture = dot ? graph::toDot(g, &error) : graph::toSvg(g, &error);
    if (picture.isEmpty()) {
        printErr(Ui::tr("kivradoc: 図を描けません: ") + error);
        return kFailed;
    }
    return writeOutput(args.output, picture);
}

QString codePageList()
{
    QStringList numbers;
    for (const int codePage : platform::CodePage::supported())
        numbers.append(QString::number(codePage));
    return numbers.join(Ui::tr("、"));
}

// Chooses the code page of --codepage; false when it names none. "auto" guesses it from the
// project's files (or the one source file given) and says the guess.
bool useCodePage(const QString& value, const Arguments& args)
{
    if (value == u"auto"_s) {
        QString how;
        const QString input = QFileInfo(args.input).absoluteFilePath();
        int codePage = 932;
        if (input.endsWith(u".vbp"_s, Qt::CaseInsensitive)) {
            codePage = engine::guessProjectCodePage(input, &how);
        } else if (const auto bytes = platform::readFileBytes(input)) {
            codePage = platform::guessCodePage({*bytes}, &how);
        }
        if (!platform::CodePage::setActive(codePage)) // a code page this system cannot convert
            platform::CodePage::setActive(932);
        printErr(Ui::tr("kivradoc: 文字コード %1 で読みます (%2)").arg(platform::CodePage::active()).arg(how));
        return true;
    }
    bool ok = false;
    const int codePage = value.toInt(&ok);
    return ok && platform::CodePage::setActive(codePage);
}

// Which options each command takes: -o for a single output file, -d for a directory; and
// whether it writes text in the code page (the others write UTF-8).
struct Command
{
    const char16_t* name;
    int (*run)(const Arguments&);
    bool takesOutput;
    bool needsDirectory;
    bool writesCodePage;
};

const Command kCommands[] = {
    {u"tree", commandTree, false, false, false},      {u"controls", commandControls, true, false, true},
    {u"custom", commandCustom, true, false, true},    {u"info", commandInfo, true, false, true},
    {u"comment", commandComment, true, false, true},  {u"comments", commandComments, false, true, true},
    {u"report", commandReport, false, true, false},   {u"json", commandJson, true, false, false},
    {u"xref", commandXref, true, false, false},       {u"check", commandCheck, true, false, false},
    {u"metrics", commandMetrics, true, false, false}, {u"graph", commandGraph, true, false, false},
};

// What is wrong with the options given to command, or nothing.
std::optional<QString> optionError(const Command& command, const Arguments& args)
{
    if (args.input.isEmpty())
        return Ui::tr("入力ファイルを指定してください");
    if (args.output && !command.takesOutput)
        return Ui::tr("%1 に -o は指定できません").arg(args.command);
    if (args.directory && !command.needsDirectory)
        return Ui::tr("%1 に -d は指定できません").arg(args.command);
    if (!args.directory && command.needsDirectory)
        return Ui::tr("%1 には -d DIR を指定してください").arg(args.command);
    const bool isCheck = args.command == u"check"_s;
    const bool isGraph = args.command == u"graph"_s;
    if ((args.failOn || args.config || !args.disable.isEmpty()) && !isCheck)
        return Ui::tr("%1 に --format、--fail-on、--config、--disable は指定できません").arg(args.command);
    if (args.format && !isCheck && !isGraph)
        return Ui::tr("%1 に --format、--fail-on、--config、--disable は指定できません").arg(args.command);
    if ((args.level || args.focus) && !isGraph)
        return Ui::tr("%1 に --level、--focus は指定できません").arg(args.command);
    if (isCheck && args.format && *args.format != u"text"_s && *args.format != u"tsv"_s && *args.format != u"sarif"_s)
        return Ui::tr("--format に指定できるのは text、tsv、sarif のどれかです: ") + *args.format;
    if (isGraph && args.format && *args.format != u"dot"_s && *args.format != u"svg"_s)
        return Ui::tr("graph の --format に指定できるのは dot か svg です: ") + *args.format;
    if (args.level && *args.level != u"file"_s && *args.level != u"procedure"_s && *args.level != u"component"_s)
        return Ui::tr("--level に指定できるのは file、procedure、component のどれかです: ") + *args.level;
    for (const QString& rule : args.disable)
        if (!code::isRuleName(rule))
            return Ui::tr("--disable に指定した規則がありません: ") + rule;
    if (args.failOn && *args.failOn != u"error"_s && *args.failOn != u"warning"_s && *args.failOn != u"note"_s)
        return Ui::tr("--fail-on に指定できるのは error、warning、note のどれかです: ") + *args.failOn;
    return std::nullopt;
}

// The language server on standard input and output, until the client says exit.
int commandLsp(const Arguments& args)
{
    if (!args.input.isEmpty() || args.output || args.directory || args.format || args.failOn || args.config ||
        !args.disable.isEmpty() || args.allItems || args.level || args.focus)
        return usageError(Ui::tr("lsp に指定できるのは --codepage と --lang だけです"));
    if (args.codePage && *args.codePage != u"auto"_s && !useCodePage(*args.codePage, args))
        return usageError(
            Ui::tr("--codepage に指定できるのは %1 か auto です: %2").arg(codePageList(), *args.codePage));
    const int exitCode = lsp::runServer(0, 1, args.codePage == u"auto"_s);
    std::fflush(stderr);
    // The thread that reads standard input may still wait in a read: the process ends around it.
    std::_Exit(exitCode);
}

// What follows the command: its input and options into args. The text of a usage error, if any.
std::optional<QString> parseOptions(QStringList argList, Arguments& args)
{
    while (!argList.isEmpty()) {
        const QString a = argList.takeFirst();
        if (a == u"-o"_s) {
            if (argList.isEmpty() || args.output)
                return Ui::tr("-o の後に出力ファイルを 1 つ指定してください");
            args.output = argList.takeFirst();
        } else if (a == u"-d"_s) {
            if (argList.isEmpty() || args.directory)
                return Ui::tr("-d の後に出力フォルダを 1 つ指定してください");
            args.directory = argList.takeFirst();
        } else if (a == u"--all-items"_s) {
            args.allItems = true;
        } else if (a == u"--format"_s || a == u"--fail-on"_s || a == u"--config"_s || a == u"--codepage"_s ||
                   a == u"--level"_s || a == u"--focus"_s) {
            std::optional<QString>& value = a == u"--format"_s    ? args.format
                                            : a == u"--fail-on"_s ? args.failOn
                                            : a == u"--config"_s  ? args.config
                                            : a == u"--level"_s   ? args.level
                                            : a == u"--focus"_s   ? args.focus
                                                                  : args.codePage;
            if (argList.isEmpty() || value)
                return Ui::tr("%1 の後に値を 1 つ指定してください").arg(a);
            value = argList.takeFirst();
        } else if (a == u"--lang"_s) {
            if (argList.isEmpty() || args.language)
                return Ui::tr("%1 の後に値を 1 つ指定してください").arg(a);
            args.language = argList.takeFirst();
            if (*args.language != u"ja"_s && *args.language != u"en"_s)
                return Ui::tr("--lang に指定できるのは ja か en です: ") + *args.language;
        } else if (a == u"--disable"_s) {
            if (argList.isEmpty())
                return Ui::tr("--disable の後に規則の名前を指定してください");
            args.disable.append(argList.takeFirst().toLower());
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return Ui::tr("不明なオプションです: ") + a;
        } else if (args.input.isEmpty()) {
            args.input = a;
        } else {
            return Ui::tr("入力は 1 つだけ指定してください: ") + a;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // The commands that build a model of the whole project (its controls, its code) gain from
    // huge pages; the others read file after file and gain nothing.
    platform::keepFreedMemory();
    if (const bool options = argc > 1 && argv[1][0] == '-'; !options && argc > 1) {
        for (const char* command : {"controls", "tree", "report", "json", "xref", "check", "metrics", "graph", "lsp"})
            if (std::strcmp(argv[1], command) == 0)
                platform::preferHugePages();
    }
    QStringList argList;
    for (int i = 1; i < argc; ++i)
        argList.append(QString::fromLocal8Bit(argv[i]));
    // The language comes first, so that even a usage error is said in it.
    if (const qsizetype at = argList.indexOf(u"--lang"_s); at >= 0 && argList.value(at + 1) == u"en"_s) {
        if (!platform::useLanguage(platform::Language::English))
            printErr(u"kivradoc: warning: the English translation could not be loaded; messages stay Japanese"_s);
    }
    if (argList.contains(u"--help"_s) || argList.contains(u"-h"_s)) {
        printUsage(stdout);
        return kOk;
    }
    if (argList.contains(u"--version"_s)) {
        std::fputs("kivradoc " KIVRA_VERSION_TEXT "\n", stdout);
        return kOk;
    }
    // The options that hold for every command may stand before it too, as with git or cmake:
    // "kivradoc --lang en info P.vbp".
    QStringList global;
    while (!argList.isEmpty() && argList.first().startsWith(u'-')) {
        const QString option = argList.first();
        const bool takesValue = option == u"--lang"_s || option == u"--codepage"_s;
        if (!takesValue && option != u"--all-items"_s)
            break;
        global.append(argList.takeFirst());
        if (takesValue && !argList.isEmpty())
            global.append(argList.takeFirst());
    }
    if (argList.isEmpty())
        return usageError(Ui::tr("コマンドを指定してください"));
    Arguments args;
    args.command = argList.takeFirst();
    argList.append(global);
    if (const auto why = parseOptions(argList, args))
        return usageError(*why);

    if (args.command == u"lsp"_s)
        return commandLsp(args);
    for (const Command& command : kCommands) {
        if (args.command != QStringView(command.name))
            continue;
        if (const auto why = optionError(command, args))
            return usageError(*why);
        if (args.codePage && !useCodePage(*args.codePage, args))
            return usageError(
                Ui::tr("--codepage に指定できるのは %1 か auto です: %2").arg(codePageList(), *args.codePage));
        const int exitCode = command.run(args);
        if (platform::CodePage::takeLostCharacters() && command.writesCodePage)
            printErr(Ui::tr("kivradoc: 注意: 文字コード %1 にない文字を \"?\" として書き込みました")
                         .arg(platform::CodePage::active()));
        return exitCode;
    }
    return usageError(Ui::tr("不明なコマンドです: ") + args.command);
}
