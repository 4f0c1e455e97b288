// Bad input, one case a row: what kivradoc and the engine make of damaged, odd or hostile
// projects, and of outputs that cannot be written. No row may crash, hang, or leave a file
// behind that it was not meant to write; every message names the file and the reason.

#include "engine/commentextractor.h"
#include "engine/formreader.h"
#include "engine/projectinfo.h"
#include "engine/projectreader.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "settings/settingsstore.h"
#include "support/filesnapshot.h"
#include "support/fixtures.h"
#include "support/kivradocrun.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivra;
using platform::CodePage;
using test::cp932Crlf;
using test::readBytes;
using test::TempProject;

namespace {

// What kivradoc says once when it wrote "?" for characters code page 932 has no code for.
const QString kLostNote = QStringLiteral("kivradoc: 注意: 文字コード 932 にない文字を \"?\" として書き込みました");

// The effective user ID is the one the kernel checks against permission bits, so zero here means
// chmod-based denials will not take effect and the NotRoot rows are skipped.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The path goes through QFile::encodeName, so a non-ASCII name reaches chmod in the local 8-bit
// encoding. Builders use this to take permissions away, and makeRemovable uses it to give them
// back.
void setMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

/// What a row's builder made: the input given to kivradoc and a second file that messages
/// must name (a form, a source, an output), when there is one.
struct Built
{
    // Replaces "@in" in a step's arguments and messages. It is empty for the settings rows, which
    // have no steps and no project file.
    QString in;
    // Replaces "@named". For the settings rows it holds the Kivra.ini path that the direct check
    // inspects.
    QString named;
};

using Outcome = test::KivradocRun;

/// One run of kivradoc. In args and err, "@in", "@named" and "@dir" (the project directory,
/// with its separator) stand for the row's paths.
struct Step
{
    // Every parameter after the exit code has a default, so most steps list only arguments, exit
    // code and messages. The 60-second timeout is raised to 300 only by the million-line source
    // row.
    Step(QStringList args_, int exitCode_, QStringList err_ = {}, QStringList created_ = {},
         std::function<void(const Outcome&, const Built&)> check_ = {}, QString stdoutFile_ = {},
         int timeoutSeconds_ = 60)
        : args(std::move(args_)), exitCode(exitCode_), err(std::move(err_)), created(std::move(created_)),
          check(std::move(check_)), stdoutFile(std::move(stdoutFile_)), timeoutSeconds(timeoutSeconds_)
    {
    }

    // Arguments still holding placeholders; each one goes through expand before the run.
    QStringList args;
    // Compared only for a run that finished; a run that was stopped by its timeout gets no further
    // checks for that step.
    int exitCode;
    /// Parts that standard error must contain; none means it must stay empty.
    QStringList err;
    /// Entries (relative to the project directory) the run must create; nothing else may appear.
    QStringList created;
    /// What was written: standard output, the created files.
    std::function<void(const Outcome&, const Built&)> check;
    /// Standard output goes here instead of to the test (for /dev/full).
    QString stdoutFile;
    // Passed to runKivradoc as the limit before the child process is stopped.
    int timeoutSeconds;
};

// Rows marked NotRoot depend on permission bits denying access, so they are skipped when the
// effective user is root.
enum class Who { Anyone, NotRoot };

// One parameter of the suite. The test builds it once in a fresh TempProject, runs every step in
// order over that same project, and then calls direct.
struct Row
{
    // Also used as the gtest instance name, so each row needs a distinct name of letters, digits
    // or underscores.
    const char* name;
    // Checked against runningAsRoot before anything is built.
    Who who;
    /// The outcome in words: exit code, message, what is recorded and written.
    const char* outcome;
    // Writes the row's files into the temporary project and returns the paths that the
    // placeholders stand for.
    std::function<Built(const TempProject&)> build;
    // Run in order; files written by an earlier step are already in the snapshot taken before a
    // later step, so they never count as new for it.
    std::vector<Step> steps;
    /// Checks of the model through the engine (or the settings store), in this process.
    std::function<void(const TempProject&, const Built&)> direct;
};

/// A failing row is reported by its name.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Takes the text by value and returns the replaced copy. "@dir" becomes project.dir() with no
// separator added, so "@dirro/list.txt" becomes the project directory followed by "ro/list.txt".
QString expand(QString text, const TempProject& project, const Built& built)
{
    text.replace(u"@named"_s, built.named);
    text.replace(u"@in"_s, built.in);
    text.replace(u"@dir"_s, project.dir());
    return text;
}

// Passes the same epoch string to every run, so output that depends on it is the same from run to
// run.
Outcome runKivradoc(const QStringList& args, const QString& stdoutFile, int timeoutSeconds)
{
    // A hang fails the row instead of blocking the suite.
    test::KivradocOptions options;
    options.epoch = u"874971000"_s;
    options.stdoutFile = stdoutFile;
    options.timeoutSeconds = timeoutSeconds;
    return test::runKivradoc(args, options);
}

// ---- inputs ----

/// The bytes of a literal, NUL bytes included.
template <size_t N> QByteArray bytesOf(const char (&literal)[N])
{
    // N counts the terminating NUL, so N - 1 drops only that one. Embedded NULs are kept, which a
    // C-string constructor would stop at: bytesOf("A\0B") gives 3 bytes.
    return QByteArray(literal, qsizetype(N - 1));
}

/// Deterministic bytes of every value (NUL, 0x80, 0xFF, lone lead bytes) in no order; letters
/// and "=" are left out so that no line can by chance look like a rule's line.
QByteArray garbage(qsizetype size)
{
    // Left uninitialized because the loop writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // Fixed seed, so every run of the suite gets the same bytes. It must not be zero, because a
    // xorshift state of zero stays zero forever.
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        // The three lines are a 32-bit xorshift step with shifts 13, 17 and 5. From a nonzero
        // state it runs through every nonzero 32-bit value before repeating.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low byte is taken, so all 256 byte values occur, NUL and high bytes included.
        char c = char(x & 0xFF);
        // Every letter and "=" becomes "#": a state whose low byte is 0x41 ("A") yields "#".
        // Without letters no line can spell a key such as Form= or Begin.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '=')
            c = '#';
        bytes[i] = c;
    }
    return bytes;
}

// Its Name and Title show up in kSmallTree's root line as "SMALL[小さな]": the name upper-cased, then
// the title in brackets.
const QString kSmallProject = u"Form=Small.frm\n"
                              "Module=modSmall; Small.bas\n"
                              "Title=\"小さな\"\n"
                              "Name=\"Small\"\n"_s;
// A form with one button; kSmallTree expects a node for the form and one for cmdOk, each showing
// its caption in brackets.
const QString kSmallForm = u"VERSION 4.00\n"
                           "Begin VB.Form frmSmall\n"
                           "   Caption         =   \"画面\"\n"
                           "   Begin VB.CommandButton cmdOk\n"
                           "      Caption         =   \"実行\"\n"
                           "   End\n"
                           "End\n"
                           "Attribute VB_Name = \"frmSmall\"\n"_s;
// The comment list shows only the part after the full-width colon of the comment above Run
// ("小さな処理"). The comment inside the procedure shows as "・ 実行する", as the line-end rows check.
const QString kSmallModule = u"Attribute VB_Name = \"modSmall\"\n"
                             "' 共通：小さな処理\n"
                             "Public Sub Run()\n"
                             "    ' 実行する\n"
                             "End Sub\n"_s;
// Each line is indentation (two spaces a level), then key, tab, text, tab and a number. "@dir" is
// replaced by the absolute project directory with a trailing "/".
const QString kSmallTree = u"root\tSMALL[小さな]\t1\n"
                           "  @dirSmall.frm\tSMALL[画面]\t3\n"
                           "    @dirSmall.frm/cmdOk\tcmdOk[実行]\t5\n"
                           "  @dirSmall.bas\tSMALL[MODSMALL]\t2\n"_s;

/// The small project with every line end replaced by lineEnd.
Built smallProject(const TempProject& p, const QByteArray& lineEnd)
{
    // The text uses "\n" alone, so after CP932 encoding one replace gives CR, LF or CR LF ends
    // everywhere.
    auto bytes = [&](const QString& text) {
        QByteArray b = CodePage::encode(text);
        b.replace("\n", lineEnd);
        return b;
    };
    // Only the form's path is dropped; the module path is returned as named because the comment
    // rows extract from the module.
    p.writeBytes(u"Small.frm"_s, bytes(kSmallForm));
    const QString module = p.writeBytes(u"Small.bas"_s, bytes(kSmallModule));
    // The project file is written last and returned as the row's input.
    return {p.writeBytes(u"Small.vbp"_s, bytes(kSmallProject)), module};
}

Built plainSmallProject(const TempProject& p)
{
    // The CR LF variant, which the line-end rows are compared against.
    return smallProject(p, "\r\n");
}

/// A project of one form; the form's bytes as given.
Built oneForm(const TempProject& p, const QString& fileName, const QByteArray& formBytes)
{
    // The form is written byte for byte, so damaged or binary content reaches the reader
    // unchanged.
    const QString form = p.writeBytes(fileName, formBytes);
    // The project has only one Form= line, with no Name or Title, so its root shows "[Unknown]".
    // named is the form, whose path the warnings must contain.
    return {p.writeCp932(u"P.vbp"_s, u"Form="_s + fileName + u'\n'), form};
}

/// Nested frames fra0001, fra0002, ... each captioned with its number before its child, then
/// a button after the whole nest.
QByteArray nestedForm(int levels)
{
    // Each frame's Begin line is followed by its Caption line before the next frame's Begin. For
    // levels = 2 the frames are fra0001 captioned "1" holding fra0002 captioned "2".
    QByteArray text = "VERSION 4.00\r\nBegin VB.Form frmDeep\r\n";
    for (int i = 1; i <= levels; ++i)
        text += "Begin VB.Frame fra" + QByteArray::number(i).rightJustified(4, '0') + "\r\nCaption = \"" +
                QByteArray::number(i) + "\"\r\n";
    // One End a frame closes the whole nest. The final End after cmdAfter closes the form, so the
    // button sits directly under the form.
    for (int i = 0; i < levels; ++i)
        text += "End\r\n";
    text += "Begin VB.CommandButton cmdAfter\r\nCaption = \"after\"\r\nEnd\r\nEnd\r\n";
    return text;
}

/// The tree kivradoc prints for nestedForm(levels) when `kept` levels are read as controls.
QString nestedTree(int kept)
{
    // The root shows "[Unknown]" because nestedForm's project has no Name or Title. The form node
    // has an empty caption.
    QString out = u"root\t[Unknown]\t1\n  @dirDeep.frm\tDEEP[]\t3\n"_s;
    QString key = u"@dirDeep.frm"_s;
    // Each kept level appends "/name" to the key and two spaces of indentation. fra0001 is at four
    // spaces with key "@dirDeep.frm/fra0001", fra0002 at six with ".../fra0001/fra0002".
    for (int i = 1; i <= kept; ++i) {
        const QString name = u"fra"_s + QString::number(i).rightJustified(4, u'0');
        key += u'/' + name;
        out += QString((i + 1) * 2, u' ') + key + u'\t' + name + u'[' + QString::number(i) + u"]\t8\n"_s;
    }
    // The button stays at four spaces whatever the depth, because it follows the End of every
    // frame.
    return out + u"    @dirDeep.frm/cmdAfter\tcmdAfter[after]\t5\n"_s;
}

/// The deepest node of a tree, counted from its top level (0).
int treeDepth(const platform::KeyedTree& tree)
{
    // Counts the parent hops from every node and keeps the largest. The root is 0 and the form 1,
    // so a nest of 200 frames gives 201.
    int deepest = 0;
    for (int i = 0; i < tree.size(); ++i) {
        int depth = 0;
        for (int p = tree.node(i).parent; p != platform::KeyedTree::kNone; p = tree.node(p).parent)
            ++depth;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// What one in-process load leaves behind, so the direct checks can inspect state, model and
// warnings together.
struct Loaded
{
    engine::ProjectState state;
    engine::ProjectModel model;
    QStringList warnings;
    // Stays false unless load is reached and reports success.
    bool ok = false;
};

// Loads the project in this process, without kivradoc. readForms = false skips form contents,
// which the big-source and object rows do not need.
Loaded loadProject(const QString& vbp, bool readForms = true)
{
    Loaded l;
    // read_dir is filled with the project's folder before the reader is made over the state.
    l.state.read_dir = platform::directoryOf(QFileInfo(vbp).absoluteFilePath());
    engine::ProjectReader reader(l.state);
    reader.setReadFormContents(readForms);
    l.ok = reader.load(vbp, l.model);
    // Copied after load, so it holds every warning gathered during that load.
    l.warnings = reader.warnings();
    return l;
}

// Gives "(missing)" instead of indexing with kNone, so an absent node shows as a plain mismatch in
// EXPECT_EQ.
QString nodeText(const engine::ProjectModel& model, const QString& key)
{
    const int i = model.tree.find(key);
    return i == platform::KeyedTree::kNone ? u"(missing)"_s : model.tree.node(i).text;
}

// The 1,000,000-line source: 100,000 blocks of ten lines, each with one outside comment, one
// public constant, variable and procedure (with two comments inside) and a type of one member.
constexpr int kBigBlocks = 100000;

// Each block is ten lines: the comment, the constant, the variable, the Sub head, two comments,
// End Sub and the three lines of the Type. 100,000 blocks make 1,000,000 lines, each ended with CR
// LF.
QByteArray bigSource()
{
    QByteArray text;
    // About 200 bytes a block, reserved once so the buffer is not regrown a hundred thousand
    // times.
    text.reserve(kBigBlocks * 200);
    // The three Japanese lines are encoded to CP932 once, outside the loop, and joined with ASCII
    // bytes for each block.
    const QByteArray comment = CodePage::encode(u"' 説明：ブロック"_s);
    const QByteArray inside = CodePage::encode(u"    ' 処理"_s);
    const QByteArray deeper = CodePage::encode(u"    '' 詳細"_s);
    for (int i = 0; i < kBigBlocks; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The block number follows the comment text, so every block's comment differs.
        text += comment + n + "\r\n";
        text += "Public Const C_" + n + " = " + n + " ' c\r\n";
        text += "Public V_" + n + " As Integer ' v\r\n";
        // ByVal parameter and Public scope on each procedure; the info row expects the 100,000
        // procedures counted both as all and as common.
        text += "Public Sub P_" + n + "(ByVal a As Integer)\r\n";
        text += inside + "\r\n" + deeper + "\r\n";
        text += "End Sub\r\n";
        // One member a type, M As Long, then End Type.
        text += "Type T_" + n + "\r\n    M As Long\r\nEnd Type\r\n";
    }
    return text;
}

// ---- checks of written output ----

/// The lines of a CR LF file.
QList<QByteArray> crlfLines(const QByteArray& bytes)
{
    // Splitting on LF leaves an empty last piece after a final line end, which is dropped.
    // "a\r\nb\r\n" gives "a" and "b".
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        // EXPECT rather than ASSERT, so every line lacking its CR is reported; the last byte is
        // chopped either way.
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

// The settings store over a Kivra.ini the program cannot replace: each row's direct check.
void expectIniUntouchedAndMessages(const TempProject& p, const QString& iniPath, bool isDirectory,
                                   const QByteArray& bytesBefore, const QString& valueRead)
{
    // Records the messages the store would show, so they can be compared as text.
    test::ScriptedInteraction user;
    settings::SettingsStore store(user, p.path(u"conf"_s));
    // The store must resolve Kivra.ini to the path the row prepared; otherwise the checks below
    // would look at another file.
    ASSERT_EQ(store.filePath(u"Kivra.ini"_s), iniPath);

    QString value;
    // The read reports failure in both rows, yet value is still filled: the stored
    // "/projects/old/" for the read-only file, the default "/default/" for the directory.
    EXPECT_FALSE(store.GetIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"RD"_s, u"/default/"_s, value));
    EXPECT_EQ(value, valueRead);
    EXPECT_FALSE(store.PutIniFile(u"Kivra.ini"_s, u"QTM_FORM"_s, u"WD"_s, u"/new/"_s));
    // Exactly two messages, the read failure and then the write failure, in that order.
    EXPECT_EQ(user.messageTexts(),
              (QStringList{u"Iniファイルの読み込みに失敗しました"_s, u"Iniﾌｧｲﾙの書き込みに失敗しました。"_s}));

    // The start-up reading still fills every value (defaults where nothing could be read).
    settings::RunState state;
    // Cleared so the count below holds only what readStartup showed.
    user.messages.clear();
    store.readStartup(state);
    // readStartup is expected to show six messages over this Kivra.ini.
    EXPECT_EQ(user.messages.size(), 6u);
    // With a directory nothing is read, so read_dir falls back to the home directory; the
    // read-only file still yields its stored value.
    EXPECT_EQ(state.read_dir, isDirectory ? platform::homeDirectory() : valueRead);
    EXPECT_EQ(state.proj_mode, 1);

    // Nothing was replaced and no temporary file was left beside it.
    EXPECT_EQ(QDir(p.path(u"conf"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{u"Kivra.ini"_s});
    // Whatever Kivra.ini was (file or directory), it still is.
    EXPECT_EQ(QFileInfo(iniPath).isDir(), isDirectory);
    if (isDirectory)
        EXPECT_EQ(QDir(iniPath).entryList(QDir::Files), QStringList{u"keep.txt"_s});
    else
        EXPECT_EQ(readBytes(iniPath), bytesBefore);
}

// ---- the table ----

/// The tree of the ManyFormsAndModules project: forms F<firstForm>..F120, then modules
/// M<firstModule>..M150.
QString manyFilesTree(const Built& b, int firstForm, int firstModule)
{
    // The builder writes F120 down to F001 and M150 down to M001. With the 100-item limit the
    // first 100 in file order, F120..F021 and M150..M051, are kept and sorted, so firstForm = 21
    // and firstModule = 51.
    const QString dir = QFileInfo(b.in).absolutePath() + u'/';
    QString expected = u"root\t[Unknown]\t1\n"_s;
    for (int i = firstForm; i <= 120; ++i) {
        // Three-digit zero padding makes name order and number order the same, so the expected
        // ascending list is also the sorted one.
        const QString name = u"F"_s + QString::number(i).rightJustified(3, u'0');
        expected += u"  "_s + dir + name + u".frm\t"_s + name + u"[]\t3\n"_s;
    }
    for (int i = firstModule; i <= 150; ++i) {
        const QString name = u"M"_s + QString::number(i).rightJustified(3, u'0');
        // Each module is shown as its name followed by the same name in brackets.
        expected += u"  "_s + dir + name + u".bas\t"_s + name + u'[' + name + u"]\t2\n"_s;
    }
    return expected;
}

// Builds every row once; table keeps the result.
std::vector<Row> rows()
{
    // Reasons and message prefixes shared by several rows, joined with "@in", "@named" or "@dir"
    // paths in each step.
    const QString notFound = u"ファイルまたはフォルダが見つかりません"_s;
    const QString denied = u"アクセスが拒否されました"_s;
    const QString readProject = u"kivradoc: プロジェクトファイルを読めません: "_s;
    const QString cannotRead = u"kivradoc: 警告: ファイルを読めません: "_s;
    const QString cannotWrite = u"kivradoc: ファイルを書き込めません: "_s;
    const QString noRows = u"kivradoc: コントロール一覧に行がないため、何も書き込みませんでした"_s;

    return {
        // ---- the project file ----
        {"ProjectFileMissing",
         Who::Anyone,
         "exit 1; stderr names the file: not found; nothing written; the model is the root alone",
         [](const TempProject& p) {
             // Nothing is written, so every step reads a path that does not exist.
             return Built{p.path(u"Missing.vbp"_s), {}};
         },
         {{{u"tree"_s, u"@in"_s},
           1,
           {readProject + u"@in: "_s + notFound},
           {},
           [](const Outcome& r, const Built&) { EXPECT_TRUE(r.out.isEmpty()); }},
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s}, 1, {readProject + u"@in: "_s + notFound}},
          {{u"report"_s, u"@in"_s, u"-d"_s, u"@dirout"_s}, 1, {readProject + u"@in: "_s + notFound}},
          {{u"json"_s, u"@in"_s, u"-o"_s, u"@dirp.json"_s}, 1, {readProject + u"@in: "_s + notFound}}},
         [](const TempProject&, const Built& b) {
             // Load fails and the tree holds the root alone. The one warning is the path, ": " and
             // the reason, the same reason the command line prints.
             const Loaded l = loadProject(b.in);
             EXPECT_FALSE(l.ok);
             EXPECT_EQ(l.model.tree.size(), 1);
             EXPECT_EQ(l.warnings, QStringList{b.in + u": "_s + u"ファイルまたはフォルダが見つかりません"_s});
         }},

        {"ProjectFileIsADirectory",
         Who::Anyone,
         "exit 1; stderr names the path: a folder, not a file; nothing written",
         [](const TempProject& p) {
             // A directory whose name ends in .vbp, so the name alone does not reveal that it is
             // no file.
             QDir().mkpath(p.path(u"Dir.vbp"_s));
             return Built{p.path(u"Dir.vbp"_s), {}};
         },
         {{{u"tree"_s, u"@in"_s}, 1, {readProject + u"@in: フォルダです（ファイルではありません）"_s}},
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s},
           1,
           {readProject + u"@in: フォルダです（ファイルではありません）"_s}}},
         {}},

        {"ProjectFileEmpty",
         Who::Anyone,
         "exit 0; the root alone; no control or custom list file (said on stderr); an information file of empty lists",
         [](const TempProject& p) {
             // A project file of zero bytes.
             return Built{p.writeBytes(u"Empty.vbp"_s, {}), {}};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built&) { EXPECT_EQ(r.out, "root\t[Unknown]\t1\n"); }},
          // Nothing to list: no file at all, said on standard error, and still success.
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s}, 0, {noRows}},
          {{u"custom"_s, u"@in"_s, u"-o"_s, u"@dircustom.txt"_s},
           0,
           {u"kivradoc: カスタムコントロールがないため、何も書き込みませんでした"_s}},
          // The information file always has its lists, even empty ones.
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s},
           0,
           {},
           {u"info.txt"_s},
           [](const Outcome&, const Built& b) {
               // The information file starts with its heading row and the title row, and has the
               // user-defined-type list even though that list is empty.
               const QByteArray info = readBytes(QFileInfo(b.in).absolutePath() + u"/info.txt"_s);
               EXPECT_TRUE(info.startsWith(CodePage::encode(u"項目\t内容\r\nタイトル"_s)))
                   << info.left(40).toStdString();
               EXPECT_TRUE(info.contains(CodePage::encode(u"\r\nユーザ定義型\r\n"_s)));
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             EXPECT_TRUE(l.ok);
             EXPECT_TRUE(l.warnings.isEmpty());
             engine::ProjectInfo info;
             // analyze reports false for this empty project, yet the file list still holds one
             // row.
             EXPECT_FALSE(engine::ProjectInfoAnalyzer::analyze(l.model.tree, l.state.project, info));
             EXPECT_EQ(info.lists[engine::kInfoFiles].rowCount(), 1);
         }},

        {"ProjectFileBinaryGarbage",
         Who::Anyone,
         "exit 0; the root alone, no warning; an information file",
         [](const TempProject& p) {
             // 64 KiB of garbage bytes; garbage leaves no letters, so no line can be a key.
             return Built{p.writeBytes(u"Garbage.vbp"_s, garbage(65536)), {}};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built&) { EXPECT_EQ(r.out, "root\t[Unknown]\t1\n"); }},
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s}, 0, {}, {u"info.txt"_s}}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             EXPECT_TRUE(l.ok);
             EXPECT_EQ(l.model.tree.size(), 1);
             EXPECT_EQ(l.model.grid.rowCount(), 0);
             // cstm_last is the index of the last custom control kept, so -1 means none; the
             // object row has 101 entries and 100 here.
             EXPECT_EQ(l.state.project.cstm_last, -1);
         }},

        // A last line without a line end still counts, however long.
        {"ProjectFileOneLineOf10MBWithoutLineEnd",
         Who::Anyone,
         "exit 0; the whole 10 MB name is read into the root's text",
         [](const TempProject& p) {
             // Ten million "n" inside quotes, with no line end after the closing quote.
             return Built{p.writeBytes(u"Long.vbp"_s, "Name=\"" + QByteArray(10'000'000, 'n') + "\""), {}};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built&) {
               // 5 bytes of "root\t", 9 of "[Unknown]" and 3 of "\t1\n" make the 17 added to the
               // name.
               EXPECT_EQ(r.out.size(), qsizetype(10'000'000 + 17));
               // The name is expected upper-cased. Compared with == so a mismatch does not print
               // ten megabytes.
               EXPECT_TRUE(r.out == "root\t" + QByteArray(10'000'000, 'N') + "[Unknown]\t1\n");
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             // The full ten million characters reach the project name in memory too.
             EXPECT_EQ(l.state.project.proj_name.size(), 10'000'000);
         }},

        // ---- form files ----
        {"FormFileMissing",
         Who::Anyone,
         "exit 0; a warning names the form: not found; the form keeps its node and its row; the other form is read",
         [](const TempProject& p) {
             // Only Here.frm exists. Gone.frm is listed first, so the reader must carry on past
             // the failed form.
             p.writeCp932(u"Here.frm"_s,
                          u"Begin VB.Form frmHere\n   Caption = \"ここ\"\n"
                          "   Begin VB.CommandButton cmdHere\n      Caption = \"押す\"\n   End\nEnd\n"_s);
             return Built{p.writeCp932(u"P.vbp"_s, u"Form=Gone.frm\nForm=Here.frm\n"_s), p.path(u"Gone.frm"_s)};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {cannotRead + u"@named: "_s + notFound},
           {},
           [](const Outcome& r, const Built& b) {
               // The missing form still gets its node, with an empty caption, before the form that
               // was read.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n"
                                                   "  @dirGone.frm\tGONE[]\t3\n"
                                                   "  @dirHere.frm\tHERE[ここ]\t3\n"
                                                   "    @dirHere.frm/cmdHere\tcmdHere[押す]\t5\n"_s.replace(
                                                       u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }},
          // The missing form keeps its row in the control list.
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s},
           0,
           {cannotRead + u"@named: "_s + notFound},
           {u"list.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray list = readBytes(QFileInfo(b.in).absolutePath() + u"/list.txt"_s);
               // The missing form's row has an empty caption column; the read form's row carries
               // its caption.
               EXPECT_TRUE(list.contains(CodePage::encode(u"\r\nGONE.FRM\t/\tGONE\t\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t"_s)));
               EXPECT_TRUE(list.contains(CodePage::encode(u"\r\nHERE.FRM\t/\tHERE\tここ\tﾌｫｰﾑﾓｼﾞｭｰﾙ\t"_s)));
           }},
          // The information is made without it, and says so once.
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s},
           0,
           {cannotRead + u"@named: "_s + notFound},
           {u"info.txt"_s}}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             EXPECT_TRUE(l.ok);
             EXPECT_EQ(l.warnings, QStringList{b.named + u": ファイルまたはフォルダが見つかりません"_s});
             // Three rows: the missing form, the read form and its button.
             EXPECT_EQ(l.model.grid.rowCount(), 3);
         }},

        // Cut in the middle of a double-byte character inside a nested block.
        {"FormTruncatedInsideANestedBlock",
         Who::Anyone,
         "exit 0, no warning; the controls read up to the cut stay in the tree",
         [](const TempProject& p) {
             // The text ends with "途", which CP932 encodes in two bytes. Dropping the final byte
             // leaves a lone lead byte with no closing quote and no End lines.
             QByteArray form = cp932Crlf(u"VERSION 4.00\nBegin VB.Form frmCut\n   Caption = \"切断\"\n"
                                         "   Begin VB.Frame fraOuter\n      Begin VB.TextBox txtInner\n"
                                         "         Text = \"途"_s);
             form.chop(1);
             return oneForm(p, u"Cut.frm"_s, form);
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // Both controls whose Begin lines were read keep their nodes, although neither
               // block is closed.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n"
                                                   "  @dirCut.frm\tCUT[切断]\t3\n"
                                                   "    @dirCut.frm/fraOuter\tfraOuter[]\t8\n"
                                                   "      @dirCut.frm/fraOuter/txtInner\ttxtInner[]\t9\n"_s.replace(
                                                       u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }}},
         {}},

        {"FormFileBinary",
         Who::Anyone,
         "exit 0, no warning; the form's node without controls; a control list with the form's row",
         [](const TempProject& p) { return oneForm(p, u"Bin.frm"_s, "Begin VB.Form frmBin\r\n" + garbage(65536)); },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // Only the form node is expected; nothing in the garbage starts a control block.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n  "_s + b.named + u"\tBIN[]\t3\n"_s);
           }},
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s}, 0, {}, {u"list.txt"_s}}},
         {}},

        // NUL is a character like any other: kept in captions, passed over on its own line.
        {"FormWithNulBytes",
         Who::Anyone,
         "exit 0; NUL kept in captions as read and written to the list; a NUL line is passed over",
         [](const TempProject& p) {
             // bytesOf keeps the NUL inside each caption and the line of four NULs between the
             // form caption and the button.
             return oneForm(p, u"Nul.frm"_s,
                            bytesOf("Begin VB.Form frmNul\r\n   Caption = \"N\0L\"\r\n\0\0\0\0\r\n"
                                    "   Begin VB.CommandButton cmdNul\r\n      Caption = \"A\0B\"\r\n   End\r\n"
                                    "   Begin VB.Label lblAfter\r\n   End\r\nEnd\r\n"));
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               const QByteArray form = b.named.toUtf8();
               // Compared as raw bytes, so the NUL inside each bracket must come through in the
               // tree output. lblAfter after the NUL line proves reading went on.
               EXPECT_EQ(r.out, "root\t[Unknown]\t1\n  " + form + bytesOf("\tNUL[N\0L]\t3\n    ") + form +
                                    bytesOf("/cmdNul\tcmdNul[A\0B]\t5\n    ") + form + "/lblAfter\tlblAfter[]\t14\n");
           }},
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s},
           0,
           {},
           {u"list.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray list = readBytes(QFileInfo(b.in).absolutePath() + u"/list.txt"_s);
               // The list carries the upper-cased control name and the caption with its NUL.
               EXPECT_TRUE(list.contains(bytesOf("\tCMDNUL\tA\0B\t")));
           }}},
         {}},

        // "Begin VB.Label" without a name: a control whose name is empty; a second one shares
        // the first one's key, so it adds a row but no node, and the controls after it are read.
        {"FormBeginLineWithoutName",
         Who::Anyone,
         "exit 0; a control with an empty name (the second shares its node, adds a row); the next control is read",
         [](const TempProject& p) {
             // Two labels without names, then a named text box.
             return oneForm(p, u"NoName.frm"_s,
                            cp932Crlf(u"Begin VB.Form frmNoName\n"
                                      "   Begin VB.Label\n      Caption = \"一つ目\"\n   End\n"
                                      "   Begin VB.Label\n      Caption = \"二つ目\"\n   End\n"
                                      "   Begin VB.TextBox txtAfter\n   End\nEnd\n"_s));
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // Both labels share the key "@f/", so there is one node, and it shows the second
               // label's caption.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n"
                                                   "  @f\tNONAME[]\t3\n"
                                                   "    @f/\t[二つ目]\t4\n"
                                                   "    @f/txtAfter\ttxtAfter[]\t9\n"_s.replace(u"@f"_s, b.named));
           }},
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s},
           0,
           {},
           {u"list.txt"_s},
           [](const Outcome&, const Built& b) {
               const auto lines = crlfLines(readBytes(QFileInfo(b.in).absolutePath() + u"/list.txt"_s));
               // Title, heading, the form, the two nameless labels in file order, the text box.
               ASSERT_EQ(lines.size(), 6);
               EXPECT_TRUE(lines[3].startsWith(CodePage::encode(u"NONAME.FRM\t/NONAME.FRM\t\t一つ目\t不明\t"_s)));
               EXPECT_TRUE(lines[4].startsWith(CodePage::encode(u"NONAME.FRM\t/NONAME.FRM\t\t二つ目\t不明\t"_s)));
               EXPECT_TRUE(lines[5].startsWith(CodePage::encode(u"NONAME.FRM\t/NONAME.FRM\tTXTAFTER\t"_s)));
           }}},
         {}},

        // "Begin " and nothing more: trimmed, the line lacks the blank that starts a block, so
        // it is no block and its End ends the enclosing one; the lines after it are read one
        // level further out.
        {"FormBeginLineAlone",
         Who::Anyone,
         "exit 0, no warning; the line starts no block; its End ends the frame, the frame's caption line "
         "then counts for the form and the frame's End ends the form",
         [](const TempProject& p) {
             // "Begin " ends in a blank that trimming removes, so the line no longer has the blank
             // a block start needs.
             return oneForm(
                 p, u"Bare.frm"_s,
                 cp932Crlf(u"Begin VB.Form frmBare\n"
                           "   Begin VB.Frame fraA\n      Begin \n      End\n      Caption = \"後\"\n   End\n"
                           "   Begin VB.TextBox txtAfter\n   End\nEnd\n"_s));
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // Only the frame node is expected. The caption "後" is credited to the form, and
               // txtAfter comes after the form's End, so it gets no node.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n"
                                                   "  @f\tBARE[後]\t3\n"
                                                   "    @f/fraA\tfraA[]\t8\n"_s.replace(u"@f"_s, b.named));
           }}},
         {}},

        {"FormNested200Levels",
         Who::Anyone,
         "exit 0; all 200 levels in the tree (depth 201 below the root)",
         [](const TempProject& p) { return oneForm(p, u"Deep.frm"_s, nestedForm(200)); },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // With 200 levels, below the reader's limit, every level is expected in the tree.
               EXPECT_EQ(QString::fromUtf8(r.out),
                         nestedTree(200).replace(u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             // Root 0, form 1, then 200 frames: the deepest frame is at 201.
             EXPECT_EQ(treeDepth(l.model.tree), 201);
             // The form, 200 frames and cmdAfter make 202 rows.
             EXPECT_EQ(l.model.grid.rowCount(), 202);
         }},

        // Deeper than the reader follows: the levels past the limit are lines of the block at
        // the limit, End lines included, so the tree stops there and what follows is still read.
        {"FormNested5000Levels",
         Who::Anyone,
         "exit 0, no stack overflow; 1,000 levels in the tree, deeper blocks passed over as lines of the deepest; the "
         "control after the nest is read",
         [](const TempProject& p) { return oneForm(p, u"Deep.frm"_s, nestedForm(5000)); },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // Compared with == inside EXPECT_TRUE, so a mismatch does not print both trees,
               // whose keys grow by eight characters a level.
               EXPECT_TRUE(
                   QString::fromUtf8(r.out) ==
                   nestedTree(engine::FormReader::kMaxDepth).replace(u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
               // The row states 1,000 levels, so the next frame's name must not appear, while the
               // button after the nest must.
               EXPECT_FALSE(r.out.contains("fra1001"));
               EXPECT_TRUE(r.out.contains("cmdAfter"));
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             // Root, form, then at most kMaxDepth levels of controls.
             EXPECT_EQ(treeDepth(l.model.tree), 1 + engine::FormReader::kMaxDepth);
             // The form, kMaxDepth frames and cmdAfter; the deeper Begin lines add no rows.
             EXPECT_EQ(l.model.grid.rowCount(), engine::FormReader::kMaxDepth + 2);
         }},

        // ---- line ends and code pages ----
        {"LinesEndedByCrOnly",
         Who::Anyone,
         "exit 0; the same tree and comment list as with CR LF",
         [](const TempProject& p) { return smallProject(p, "\r"); },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // CR-only ends must give exactly the CR LF tree.
               EXPECT_EQ(QString::fromUtf8(r.out),
                         QString(kSmallTree).replace(u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }}},
         [](const TempProject&, const Built& b) {
             // Extraction runs on the module file directly, not through the project.
             const engine::CommentList list = engine::CommentExtractor::extract(b.named);
             // The comment above the procedure, its head, the comment inside, the separator.
             ASSERT_EQ(list.rows.rowCount(), 4);
             // Row 0 is the comment above Run, showing only the part after the full-width colon.
             // Row 2 is the inner comment with its "・ " prefix, and row 3 the separator.
             EXPECT_EQ(list.rows.cell(0, engine::kCmtText1 + 1), u"小さな処理"_s);
             EXPECT_EQ(list.rows.cell(2, engine::kCmtText1 + 1), u"・ 実行する"_s);
             EXPECT_TRUE(list.rows.isSeparator(3));
         }},

        {"LinesEndedByLfOnly",
         Who::Anyone,
         "exit 0; the same tree and comment list as with CR LF",
         [](const TempProject& p) { return smallProject(p, "\n"); },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               EXPECT_EQ(QString::fromUtf8(r.out),
                         QString(kSmallTree).replace(u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }}},
         [](const TempProject&, const Built& b) {
             // The same comment rows with LF-only ends as with CR-only ends.
             const engine::CommentList list = engine::CommentExtractor::extract(b.named);
             ASSERT_EQ(list.rows.rowCount(), 4);
             EXPECT_EQ(list.rows.cell(0, engine::kCmtText1 + 1), u"小さな処理"_s);
             EXPECT_EQ(list.rows.cell(2, engine::kCmtText1 + 1), u"・ 実行する"_s);
         }},

        // Every byte that is no character becomes U+FFFD and the reading goes on; written
        // back to a file, U+FFFD is "?".
        {"InvalidCp932Sequences",
         Who::Anyone,
         "exit 0; U+FFFD for each bad sequence in the tree, \"?\" in the written list; the next control is read",
         [](const TempProject& p) {
             // The literal is cut after each escape because a hex escape takes every hex digit
             // that follows: "\x80B" would be one escape, not 0x80 and "B". Each of the five
             // sequences is expected to give one U+FFFD, and the last one must not swallow the
             // closing quote.
             return oneForm(p, u"Bad.frm"_s,
                            "Begin VB.Form frmBad\r\n   Begin VB.Label lblBad\r\n"
                            "      Caption = \"A\x80"
                            "B\xA0"
                            "C\xFD"
                            "D\x85\x40"
                            "E\x81\"\r\n   End\r\n" +
                                cp932Crlf(u"   Begin VB.Label lblNext\n      Caption = \"次\"\n   End\nEnd\n"_s));
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // The caption keeps each letter with one U+FFFD after it, and lblNext is read with
               // its caption.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n"
                                                   "  @f\tBAD[]\t3\n"
                                                   "    @f/lblBad\tlblBad[A\uFFFDB\uFFFDC\uFFFDD\uFFFDE\uFFFD]\t14\n"
                                                   "    @f/lblNext\tlblNext[次]\t14\n"_s.replace(u"@f"_s, b.named));
           }},
          {{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirlist.txt"_s},
           0,
           {kLostNote},
           {u"list.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray list = readBytes(QFileInfo(b.in).absolutePath() + u"/list.txt"_s);
               // On writing in CP932 each U+FFFD becomes "?", and kLostNote is printed once.
               EXPECT_TRUE(list.contains("\tLBLBAD\tA?B?C?D?E?\t"));
               EXPECT_TRUE(list.contains(CodePage::encode(u"\tLBLNEXT\t次\t"_s)));
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             // The in-process load holds the same replacement characters as the printed tree.
             EXPECT_EQ(nodeText(l.model, b.named + u"/lblBad"_s), u"lblBad[A\uFFFDB\uFFFDC\uFFFDD\uFFFDE\uFFFD]"_s);
         }},

        {"Utf8FilesWithByteOrderMark",
         Who::Anyone,
         "exit 0; read as UTF-8 (kanji and emoji in the tree); the emoji written as \"?\" in the comment file",
         [](const TempProject& p) {
             // The UTF-8 byte order mark, put before all three files.
             const QByteArray bom = "\xEF\xBB\xBF";
             p.writeBytes(u"Utf.frm"_s, bom + u"Begin VB.Form frmUtf\r\n   Caption = \"照会 😀\"\r\nEnd\r\n"_s.toUtf8());
             const QString module = p.writeBytes(
                 u"Utf.bas"_s, bom + u"' 記号：😀\r\nSub Emoji()\r\n    ' 絵文字 😀\r\nEnd Sub\r\n"_s.toUtf8());
             return Built{
                 p.writeBytes(u"Utf.vbp"_s, bom + u"Form=Utf.frm\r\nTitle=\"在庫\"\r\nName=\"Utf\"\r\n"_s.toUtf8()),
                 module};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // The tree is printed as UTF-8, so the emoji survives in the form's caption; the
               // root shows name and title from the UTF-8 project.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\tUTF[在庫]\t1\n  @dirUtf.frm\tUTF[照会 😀]\t3\n"_s.replace(
                                                       u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }},
          // What code page 932 cannot hold is written as one "?" a character, and said.
          {{u"comment"_s, u"@named"_s, u"-o"_s, u"@dircomment.txt"_s},
           0,
           {kLostNote},
           {u"comment.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray file = readBytes(QFileInfo(b.in).absolutePath() + u"/comment.txt"_s);
               // In the CP932 comment file the emoji becomes one "?", after the text that follows
               // the full-width colon.
               EXPECT_TRUE(file.contains(CodePage::encode(u"\t記号\t?"_s)));
               EXPECT_TRUE(file.contains(CodePage::encode(u"\t・ 絵文字 ?\t"_s)));
           }}},
         {}},

        // ---- sizes of the project file's lists ----
        // The first 100 forms and the first 100 modules in file order are kept, then sorted, and
        // a note says how many are not; with --all-items every one is kept.
        {"ManyFormsAndModules",
         Who::Anyone,
         "exit 0; the first 100 forms and the first 100 modules in file order, each sorted by name, and a note; "
         "with --all-items all 120 and 150",
         [](const TempProject& p) {
             // Forms are listed from 120 down to 1, so the first 100 in file order are not the
             // first 100 by name.
             QString vbp;
             for (int i = 120; i >= 1; --i) {
                 const QString name = u"F"_s + QString::number(i).rightJustified(3, u'0');
                 p.writeCp932(name + u".frm"_s, u"Begin VB.Form "_s + name + u"\nEnd\n"_s);
                 vbp += u"Form="_s + name + u".frm\n"_s;
             }
             // Module lines are added in descending order too. Their .bas files are never written,
             // and the tree steps expect no warning for them.
             for (int i = 150; i >= 1; --i) {
                 const QString name = u"M"_s + QString::number(i).rightJustified(3, u'0');
                 vbp += u"Module="_s + name + u"; "_s + name + u".bas\n"_s;
             }
             // 20 forms and 50 modules go beyond the limit, the 70 in the expected note.
             return Built{p.writeCp932(u"Many.vbp"_s, vbp), {}};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {u"kivradoc: 注意: ファイル 70 個を読み込んでいません (--all-items で読み込みます)"_s},
           {},
           [](const Outcome& r, const Built& b) { EXPECT_EQ(QString::fromUtf8(r.out), manyFilesTree(b, 21, 51)); }},
          {{u"tree"_s, u"--all-items"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) { EXPECT_EQ(QString::fromUtf8(r.out), manyFilesTree(b, 1, 1)); }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in);
             // The in-process load also stops at 100 forms and 100 modules: 200 children of the
             // root and 200 entries in fileBox.
             EXPECT_EQ(l.model.tree.node(l.model.tree.find(u"root"_s)).children.size(), 200u);
             EXPECT_EQ(l.model.fileBox.size(), 200);
         }},

        // The custom-control table holds 101 entries; later "Object=" lines are not kept, and a note
        // says so; with --all-items all are.
        {"TwoHundredObjectLines",
         Who::Anyone,
         "exit 0; 101 entries kept: the custom list file has its title and 101 entry lines; 200 with --all-items",
         [](const TempProject& p) {
             // Name and Title make the custom list's heading line "部品のカスタムコントロール一覧".
             QString vbp = u"Name=\"Objects\"\nTitle=\"部品\"\n"_s;
             for (int i = 1; i <= 200; ++i)
                 vbp += u"Object={GUID-%1}#1.0#0; CTL%1.OCX\n"_s.arg(i);
             return Built{p.writeCp932(u"Objects.vbp"_s, vbp), {}};
         },
         {{{u"custom"_s, u"@in"_s, u"-o"_s, u"@dircustom.txt"_s},
           0,
           {u"kivradoc: 注意: カスタムコントロール 99 個を読み込んでいません (--all-items で読み込みます)"_s},
           {u"custom.txt"_s},
           [](const Outcome&, const Built& b) {
               const auto lines = crlfLines(readBytes(QFileInfo(b.in).absolutePath() + u"/custom.txt"_s));
               // Title plus 101 entries. Each line is the file part, a tab, then the class
               // identifier without its leading "{". The note counts 200 - 101 = 99 entries left
               // out.
               ASSERT_EQ(lines.size(), 102);
               EXPECT_EQ(lines[0], CodePage::encode(u"部品のカスタムコントロール一覧"_s));
               EXPECT_EQ(lines[1], "CTL1.OCX\tGUID-1}#1.0#0");
               EXPECT_EQ(lines[101], "CTL101.OCX\tGUID-101}#1.0#0");
           }},
          {{u"custom"_s, u"@in"_s, u"--all-items"_s, u"-o"_s, u"@dirall.txt"_s},
           0,
           {},
           {u"all.txt"_s},
           [](const Outcome&, const Built& b) {
               const auto lines = crlfLines(readBytes(QFileInfo(b.in).absolutePath() + u"/all.txt"_s));
               // Title plus all 200 entries with --all-items.
               ASSERT_EQ(lines.size(), 201);
               EXPECT_EQ(lines[101], "CTL101.OCX\tGUID-101}#1.0#0");
               EXPECT_EQ(lines[200], "CTL200.OCX\tGUID-200}#1.0#0");
           }}},
         [](const TempProject&, const Built& b) {
             const Loaded l = loadProject(b.in, false);
             // Index 100 is the 101st entry, the last kept without --all-items; cstm_ctl[1] holds
             // the file part, "CTL101.OCX".
             EXPECT_EQ(l.state.project.cstm_last, 100);
             EXPECT_EQ(l.state.project.cstm_ctl[1][100], u"CTL101.OCX"_s);
         }},

        // Without ";" a module line is all path (its name is the base name) and an object line
        // all class identifier (no file part).
        {"ModuleAndObjectWithoutSemicolon",
         Who::Anyone,
         "exit 0; the module is all path, named by its base name; the object has no file part",
         [](const TempProject& p) {
             // The module is named by its path alone, with no "name; " part.
             const QString module = p.writeCp932(u"Tools.bas"_s, u"' 道具\nSub Tool()\n    ' 使う\nEnd Sub\n"_s);
             return Built{p.writeCp932(u"Semi.vbp"_s, u"Module=Tools.bas\nObject={AAAA-1111}#1.0#0\n"
                                                      "Name=\"Semi\"\nTitle=\"区切り\"\n"_s),
                          module};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // With no name part the module is shown by its base name upper-cased, twice.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\tSEMI[区切り]\t1\n  "_s + b.named + u"\tTOOLS[TOOLS]\t2\n"_s);
           }},
          {{u"custom"_s, u"@in"_s, u"-o"_s, u"@dircustom.txt"_s},
           0,
           {},
           {u"custom.txt"_s},
           [](const Outcome&, const Built& b) {
               // Without ";" the file part is empty, so the entry line starts with a tab.
               EXPECT_EQ(readBytes(QFileInfo(b.in).absolutePath() + u"/custom.txt"_s),
                         CodePage::encode(u"区切りのカスタムコントロール一覧\r\n\tAAAA-1111}#1.0#0\r\n"_s));
           }},
          {{u"comments"_s, u"@in"_s, u"-d"_s, u"@dirout"_s},
           0,
           {},
           {u"out"_s, u"out/Tools.bas.txt"_s},
           [](const Outcome& r, const Built& b) {
               // comments prints the path of each file it wrote, one a line.
               EXPECT_EQ(QString::fromUtf8(r.out), QFileInfo(b.in).absolutePath() + u"/out/Tools.bas.txt\n"_s);
           }}},
         {}},

        // No quadratic step: the claiming walk of the comment extraction and the row inserts
        // of both must stay linear, or the guard below stops the run.
        {"SourceOfOneMillionLines",
         Who::Anyone,
         "exit 0 within the guard; 500,001 comment rows; 1,000,000 steps and 100,000 procedures counted",
         [](const TempProject& p) {
             // Written raw, since bigSource already holds CP932 bytes with CR LF ends.
             const QString source = p.writeBytes(u"Big.bas"_s, bigSource());
             return Built{p.writeCp932(u"Big.vbp"_s, u"Module=Big; Big.bas\n"_s), source};
         },
         {{{u"comment"_s, u"@named"_s, u"-o"_s, u"@dircomment.txt"_s},
           0,
           {},
           {u"comment.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray file = readBytes(QFileInfo(b.in).absolutePath() + u"/comment.txt"_s);
               // One "・ 処理" row and one "説明 / ブロック" row for each block; the deeper "''" comment
               // does not count as either.
               EXPECT_EQ(file.count(CodePage::encode(u"\t・ 処理\t"_s)), kBigBlocks);
               EXPECT_EQ(file.count(CodePage::encode(u"\t説明\tブロック"_s)), kBigBlocks);
               // The row for the last procedure, with the source file name, procedure, public
               // scope and kind.
               EXPECT_TRUE(file.contains("\r\nBig.bas\tP_99999\t002\tPublic\tSub\tP_99999\t"));
           },
           {},
           300},
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s},
           0,
           {},
           {u"info.txt"_s},
           [](const Outcome&, const Built& b) {
               const QByteArray file = readBytes(QFileInfo(b.in).absolutePath() + u"/info.txt"_s);
               // The steps, all procedures and common procedures are expected in the information
               // file as 1,000,000, 100,000 and 100,000.
               EXPECT_TRUE(file.contains(CodePage::encode(u"\r\nステップ数\t1000000\r\n"_s)));
               EXPECT_TRUE(file.contains(CodePage::encode(u"\r\n全ＰＲＯＣ数\t100000\r\n"_s)));
               EXPECT_TRUE(file.contains(CodePage::encode(u"\r\n共通ＰＲＯＣ数\t100000\r\n"_s)));
           },
           {},
           300}},
         [](const TempProject&, const Built& b) {
             // The comment list straight from the extractor, with no timeout guard.
             const engine::CommentList list = engine::CommentExtractor::extract(b.named);
             // A separator first, then five rows a block.
             EXPECT_EQ(list.rows.rowCount(), 1 + 5 * kBigBlocks);
             // Form contents are skipped; the project has no forms, only the big module.
             const Loaded l = loadProject(b.in, false);
             engine::ProjectInfo info;
             ASSERT_TRUE(engine::ProjectInfoAnalyzer::analyze(l.model.tree, l.state.project, info));
             EXPECT_EQ(info.stepTotal, 1'000'000);
             EXPECT_EQ(info.lists[engine::kInfoConstants].rowCount(), kBigBlocks);
             EXPECT_EQ(info.lists[engine::kInfoVariables].rowCount(), kBigBlocks);
             // The type list is expected to hold twice as many rows as there are blocks.
             EXPECT_EQ(info.lists[engine::kInfoTypes].rowCount(), 2 * kBigBlocks);
         }},

        // ---- files that cannot be opened ----
        // Permission bits do not stop root, so these rows run for other users only.
        {"UnreadableProjectFile",
         Who::NotRoot,
         "exit 1; stderr names the file: access denied; nothing written",
         [](const TempProject& p) {
             // Mode 0 leaves the project file unreadable for anyone but root.
             Built b = plainSmallProject(p);
             setMode(b.in, 0);
             return b;
         },
         {{{u"tree"_s, u"@in"_s}, 1, {readProject + u"@in: "_s + denied}},
          {{u"report"_s, u"@in"_s, u"-d"_s, u"@dirout"_s}, 1, {readProject + u"@in: "_s + denied}},
          {{u"json"_s, u"@in"_s}, 1, {readProject + u"@in: "_s + denied}}},
         {}},

        {"UnreadableFormAndSource",
         Who::NotRoot,
         "tree and info exit 0 with a warning naming each file: access denied; comment exits 1 with the same reason",
         [](const TempProject& p) {
             // The form and the module both become unreadable; the project file stays readable.
             Built b = plainSmallProject(p);
             setMode(p.path(u"Small.frm"_s), 0);
             // named is the module path from plainSmallProject.
             setMode(b.named, 0);
             return b;
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {cannotRead + u"@dirSmall.frm: "_s + denied},
           {},
           [](const Outcome& r, const Built& b) {
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\tSMALL[小さな]\t1\n"
                                                   "  @dirSmall.frm\tSMALL[]\t3\n"
                                                   "  @dirSmall.bas\tSMALL[MODSMALL]\t2\n"_s.replace(
                                                       u"@dir"_s, QFileInfo(b.in).absolutePath() + u'/'));
           }},
          {{u"comment"_s, u"@named"_s, u"-o"_s, u"@dircomment.txt"_s},
           1,
           {u"kivradoc: ソースファイルを読めません: @named: "_s + denied}},
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirinfo.txt"_s},
           0,
           {cannotRead + u"@dirSmall.frm: "_s + denied, cannotRead + u"@named: "_s + denied},
           {u"info.txt"_s}}},
         {}},

        // Opening a pipe without a writer must not wait: it reads as an empty form.
        {"FormIsANamedPipe",
         Who::Anyone,
         "exit 0 at once; the pipe reads as an empty form",
         [](const TempProject& p) {
             // The FIFO must exist before the run; it has no writer, so a blocking open would wait
             // for ever.
             const QString pipe = p.path(u"Pipe.frm"_s);
             EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
             // named is the pipe's path, which the form node must show.
             return Built{p.writeCp932(u"P.vbp"_s, u"Form=Pipe.frm\n"_s), pipe};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {},
           {},
           [](const Outcome& r, const Built& b) {
               // The pipe gives a form node with an empty caption and no controls.
               EXPECT_EQ(QString::fromUtf8(r.out), u"root\t[Unknown]\t1\n  "_s + b.named + u"\tPIPE[]\t3\n"_s);
           }}},
         {}},

        // A device without end is cut off with a message instead of taking all memory.
        {"FormIsAnEndlessDevice",
         Who::Anyone,
         "tree exits 0 with a warning naming /dev/zero: too large, the form keeps its node; comment exits 1 "
         "with the same reason",
         [](const TempProject& p) {
             // An absolute path to a device that never ends; the form node is keyed by that path
             // as written.
             return Built{p.writeCp932(u"P.vbp"_s, u"Form=/dev/zero\n"_s), u"/dev/zero"_s};
         },
         {{{u"tree"_s, u"@in"_s},
           0,
           {cannotRead + u"/dev/zero: ファイルが大きすぎます"_s},
           {},
           [](const Outcome& r, const Built&) { EXPECT_EQ(r.out, "root\t[Unknown]\t1\n  /dev/zero\tZERO[]\t3\n"); }},
          {{u"comment"_s, u"@named"_s},
           1,
           {u"kivradoc: ソースファイルを読めません: /dev/zero: ファイルが大きすぎます"_s}}},
         {}},

        // ---- outputs that cannot be written ----
        {"OutputToDevFull",
         Who::Anyone,
         "exit 1; stderr names /dev/full: disk full (or says standard output cannot be written)",
         [](const TempProject& p) { return plainSmallProject(p); },
         {{{u"controls"_s, u"@in"_s, u"-o"_s, u"/dev/full"_s},
           1,
           {cannotWrite + u"/dev/full: ディスクの空き容量が足りません"_s}},
          {{u"comment"_s, u"@named"_s, u"-o"_s, u"/dev/full"_s},
           1,
           {cannotWrite + u"/dev/full: ディスクの空き容量が足りません"_s}},
          {{u"json"_s, u"@in"_s, u"-o"_s, u"/dev/full"_s},
           1,
           {cannotWrite + u"/dev/full: ディスクの空き容量が足りません"_s}},
          {{u"tree"_s, u"@in"_s}, 1, {u"kivradoc: 標準出力に書き込めません"_s}, {}, {}, u"/dev/full"_s},
          {{u"info"_s, u"@in"_s}, 1, {u"kivradoc: 標準出力に書き込めません"_s}, {}, {}, u"/dev/full"_s},
          {{u"json"_s, u"@in"_s}, 1, {u"kivradoc: 標準出力に書き込めません"_s}, {}, {}, u"/dev/full"_s},
          // The report is written; only the path of its index cannot be said.
          {{u"report"_s, u"@in"_s, u"-d"_s, u"@dirout"_s},
           1,
           {u"kivradoc: 標準出力に書き込めません"_s},
           {u"out"_s, u"out/checks.html"_s, u"out/files"_s, u"out/files/001-Small.frm.html"_s,
            u"out/files/002-Small.bas.html"_s, u"out/index.html"_s},
           {},
           u"/dev/full"_s}},
         {}},

        // A folder to write into that is a plain file is said with its reason, by every command
        // that takes one.
        {"OutputFolderIsAFile",
         Who::Anyone,
         "exit 1; stderr: the folder cannot be made, naming it, a non-folder on the way; nothing written",
         [](const TempProject& p) {
             // A plain file named "afile" stands where the output folder should be made.
             Built b = plainSmallProject(p);
             p.writeBytes(u"afile"_s, "x");
             return b;
         },
         {{{u"report"_s, u"@in"_s, u"-d"_s, u"@dirafile"_s},
           1,
           {u"kivradoc: フォルダを作成できません: @dirafile: パスの途中にフォルダでないものがあります"_s}},
          {{u"comments"_s, u"@in"_s, u"-d"_s, u"@dirafile"_s},
           1,
           {u"kivradoc: フォルダを作成できません: @dirafile: パスの途中にフォルダでないものがあります"_s}}},
         {}},

        {"OutputIntoReadOnlyDirectory",
         Who::NotRoot,
         "exit 1; stderr names the target: access denied; nothing created, no temporary file left",
         [](const TempProject& p) {
             // 0555 lets the folder be listed and entered but nothing be created in it.
             Built b = plainSmallProject(p);
             QDir().mkpath(p.path(u"ro"_s));
             setMode(p.path(u"ro"_s), 0555);
             return b;
         },
         {{{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirro/list.txt"_s},
           1,
           {cannotWrite + u"@dirro/list.txt: "_s + denied}},
          {{u"comments"_s, u"@in"_s, u"-d"_s, u"@dirro"_s}, 1, {cannotWrite + u"@dirro/Small.bas.txt: "_s + denied}}},
         {}},

        // Root writes into any directory, but a file whose write permission is off is refused
        // for every user, and its old content stays.
        {"OutputOverAReadOnlyFile",
         Who::Anyone,
         "exit 1; stderr names the target: access denied; the old content stays",
         [](const TempProject& p) {
             // Both files are written into "ro", then made read-only, each holding a text with its
             // own name so the check below can tell them apart.
             Built b = plainSmallProject(p);
             for (const QString& name : {u"ro/list.txt"_s, u"ro/Small.bas.txt"_s})
                 setMode(p.writeBytes(name, "old " + name.toUtf8()), 0444);
             return b;
         },
         {{{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirro/list.txt"_s},
           1,
           {cannotWrite + u"@dirro/list.txt: "_s + denied}},
          {{u"comments"_s, u"@in"_s, u"-d"_s, u"@dirro"_s}, 1, {cannotWrite + u"@dirro/Small.bas.txt: "_s + denied}}},
         [](const TempProject& p, const Built&) {
             // After both failed steps the old contents must be byte for byte the same.
             EXPECT_EQ(readBytes(p.path(u"ro/list.txt"_s)), "old ro/list.txt");
             EXPECT_EQ(readBytes(p.path(u"ro/Small.bas.txt"_s)), "old ro/Small.bas.txt");
         }},

        {"OutputDirectoryDoesNotExist",
         Who::Anyone,
         "exit 1; stderr names the target: not found; no directory or file created",
         [](const TempProject& p) { return plainSmallProject(p); },
         {{{u"controls"_s, u"@in"_s, u"-o"_s, u"@dirnone/sub/list.txt"_s},
           1,
           {cannotWrite + u"@dirnone/sub/list.txt: "_s + notFound}},
          {{u"comment"_s, u"@named"_s, u"-o"_s, u"@dirnone/c.txt"_s},
           1,
           {cannotWrite + u"@dirnone/c.txt: "_s + notFound}},
          {{u"info"_s, u"@in"_s, u"-o"_s, u"@dirnone/info.txt"_s},
           1,
           {cannotWrite + u"@dirnone/info.txt: "_s + notFound}}},
         {}},

        // ---- the settings file ----
        // The writer refuses a file whose write permission is off, for root as well.
        {"IniFileReadOnly",
         Who::Anyone,
         "read and write messages shown; the stored value still returned; the file unchanged",
         [](const TempProject& p) {
             // The stored value the read is still expected to return; the file is then made
             // read-only.
             const QString ini = p.writeCp932(u"conf/Kivra.ini"_s, u"[QTM_FORM]\nRD=/projects/old/\n"_s);
             setMode(ini, 0444);
             // No input project: named carries the ini path to the direct check.
             return Built{{}, ini};
         },
         {},
         [](const TempProject& p, const Built& b) {
             expectIniUntouchedAndMessages(p, b.named, false, cp932Crlf(u"[QTM_FORM]\nRD=/projects/old/\n"_s),
                                           u"/projects/old/"_s);
         }},

        {"IniFileIsADirectory",
         Who::Anyone,
         "read and write messages shown; the default returned; the directory unchanged",
         [](const TempProject& p) {
             // Kivra.ini is made a directory by writing a file inside it, so it is not empty and
             // cannot be replaced by a file.
             p.writeBytes(u"conf/Kivra.ini/keep.txt"_s, "keep");
             return Built{{}, p.path(u"conf/Kivra.ini"_s)};
         },
         {},
         [](const TempProject& p, const Built& b) {
             // The default is expected as the value read, and keep.txt must still be there
             // afterwards.
             expectIniUntouchedAndMessages(p, b.named, true, {}, u"/default/"_s);
             EXPECT_EQ(readBytes(b.named + u"/keep.txt"_s), "keep");
         }},
    };
}

// The function-local static builds the rows once, and ValuesIn reads a vector that lives as long
// as the program.
const std::vector<Row>& table()
{
    static const std::vector<Row> kRows = rows();
    return kRows;
}

/// Gives back write permission below dir, so that the temporary directory can be removed.
void makeRemovable(const QString& dir)
{
    // The directory itself first, then every entry below it. Symbolic links are skipped because
    // chmod follows them to their targets.
    setMode(dir, 0755);
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (!info.isSymLink())
            setMode(path, info.isDir() ? 0755 : 0644);
    }
}

// Empty fixture; each parameter carries everything a test needs.
class BadInput : public ::testing::TestWithParam<Row>
{
};

// One test a row: build, run each step and compare exit code, standard error and the set of new
// files, then run the direct checks.
TEST_P(BadInput, OutcomeAsStated)
{
    const Row& row = GetParam();
    // The skip happens before build, so no row's files are written.
    if (row.who == Who::NotRoot && runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root; this case runs for other users only";

    // Every failure in the row is reported with the row's outcome in words.
    SCOPED_TRACE(row.outcome);
    // A fresh project for every row, so one row's files never reach another.
    TempProject project;
    const Built built = row.build(project);
    for (const Step& step : row.steps) {
        QStringList args;
        for (const QString& a : step.args)
            args.append(expand(a, project, built));
        // Failures also show the command line with its placeholders replaced.
        SCOPED_TRACE((u"kivradoc "_s + args.join(u' ')).toStdString());

        // Taken before each step, so only what this step adds or changes counts.
        const test::Snapshot before = test::takeSnapshot(project.dir());
        const Outcome run = runKivradoc(args, step.stdoutFile, step.timeoutSeconds);
        // A stopped run's exit code and files are not checked; the remaining steps still run.
        if (!run.finished)
            continue;
        EXPECT_EQ(run.exitCode, step.exitCode) << run.err.toStdString();
        // An empty err list means standard error must be empty.
        if (step.err.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
        // Each stated message once: a warning said twice reads as two problems.
        for (const QString& part : step.err)
            EXPECT_EQ(run.err.count(expand(part, project, built)), 1)
                << "expected once: " << expand(part, project, built).toStdString() << "\nin: " << run.err.toStdString();

        // Exactly the stated files are new; nothing else appeared (no temporary file left
        // behind) and nothing that was there changed.
        QStringList expected;
        // The stated entries become the "new: " lines the differences are expected to be.
        for (const QString& created : step.created)
            expected.append(u"new: "_s + created);
        QStringList differences = test::snapshotDifferences(before, test::takeSnapshot(project.dir()), false);
        // Any change to an existing file, or a new file not stated, makes the list differ; the
        // created list must match the differences in order.
        EXPECT_EQ(differences, expected);
        if (step.check)
            step.check(run, built);
    }
    // Runs after all steps, so it sees the project as they left it.
    if (row.direct)
        row.direct(project, built);
    // Restores permissions taken away by builders, so the temporary project can be removed.
    makeRemovable(project.dir());
}

// Each instance is named after its row's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Rows, BadInput, ::testing::ValuesIn(table()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
