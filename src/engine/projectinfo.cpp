#include "projectinfo.h"

#include "projectmodel.h"
#include "sourceparts.h"

#include "platform/fileerror.h"
#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"
#include "platform/uitext.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;

namespace kivra::engine {

namespace {

// The part of text before and after its first sep, both trimmed; false when sep stands first
// or nowhere.
bool cutAt(QStringView text, QStringView sep, QString& before, QStringView& after)
{
    const qsizetype p = text.indexOf(sep);
    if (p <= 0)
        return false;
    before = trimText(text.first(p));
    after = trimmedView(text.sliced(p + sep.size()));
    return true;
}

// The value and the comment of a declaration's rest, cut at its first apostrophe.
void valueAndComment(QStringView v, Sheet& sheet, int row, int valueColumn)
{
    QString value;
    QStringView comment;
    if (cutAt(v, u"'", value, comment)) {
        sheet.setCell(row, valueColumn, value);
        sheet.setCell(row, valueColumn + 1, comment.toString());
    } else {
        sheet.setCell(row, valueColumn, v.toString());
    }
}

class FileClassifier
{
public:
    FileClassifier(ProjectInfo& info, const QString& dir, const QString& name) : m_info(info), m_dir(dir), m_name(name)
    {
    }

    long long steps = 0;
    long long procs = 0;

    void run(QStringView text, bool isForm)
    {
        // The form's description counts as steps but is never classified.
        const DesignPart design = isForm ? formDesignPart(text) : DesignPart{};
        steps += design.lines;
        LineCursor lines(text.sliced(design.end));
        QStringView raw;
        while (lines.next(raw)) {
            ++steps;
            const QStringView t = trimmedView(raw);
            // Every rule's prefix starts with one of four letters.
            if (t.isEmpty())
                continue;
            const char16_t first = upperChar(t[0].unicode());
            if (first != u'F' && first != u'S' && first != u'P' && first != u'T')
                continue;
            if (startsWithUpper(t, u"FUNCTION") || startsWithUpper(t, u"SUB") ||
                startsWithUpper(t, u"PUBLIC FUNCTION") || startsWithUpper(t, u"PUBLIC SUB") ||
                startsWithUpper(t, u"PRIVATE FUNCTION") || startsWithUpper(t, u"PRIVATE SUB")) {
                ++procs;
                if (startsWithUpper(t, u"PUBLIC FUNCTION"))
                    procedure(u"Function"_s, t.sliced(15));
                else if (startsWithUpper(t, u"PUBLIC SUB"))
                    procedure(u"Sub"_s, t.sliced(10));
            } else if (startsWithUpper(t, u"PUBLIC ")) {
                if (startsWithUpper(t, u"PUBLIC CONST "))
                    declaration(kInfoConstants, u"=", t.sliced(13));
                else if (!startsWithUpper(t, u"PUBLIC DECLARE "))
                    declaration(kInfoVariables, u"As", t.sliced(7));
            } else if (startsWithUpper(t, u"TYPE ")) {
                typeBlock(lines, t.sliced(5));
            }
        }
    }

private:
    int newRow(int list)
    {
        Sheet& sheet = m_info.lists[size_t(list)];
        const int r = sheet.appendRow({m_dir, m_name});
        return r;
    }

    void procedure(const QString& kind, QStringView rest)
    {
        const QStringView r = trimmedView(rest);
        const qsizetype paren = r.indexOf(u'(');
        Sheet& sheet = m_info.lists[kInfoProcedures];
        const int row = newRow(kInfoProcedures);
        sheet.setCell(row, kProcColKind, kind);
        sheet.setCell(row, kProcColName, (paren < 0 ? r : r.first(paren)).toString());
    }

    // A constant is cut at its first "=", a variable at its first "As" (in exactly that case).
    void declaration(int list, QStringView separator, QStringView rest)
    {
        const QStringView r = trimmedView(rest);
        Sheet& sheet = m_info.lists[size_t(list)];
        const int row = newRow(list);
        QString name;
        QStringView v;
        if (cutAt(r, separator, name, v)) {
            sheet.setCell(row, kDeclColName, name);
            valueAndComment(v, sheet, row, kDeclColValue);
        } else {
            sheet.setCell(row, kDeclColName, r.toString());
        }
    }

    void typeBlock(LineCursor& lines, QStringView rest)
    {
        Sheet& sheet = m_info.lists[kInfoTypes];
        const QStringView r = trimmedView(rest);
        const int row = newRow(kInfoTypes);
        QString typeName;
        QStringView comment;
        if (cutAt(r, u"'", typeName, comment))
            sheet.setCell(row, kTypeColComment, comment.toString());
        else
            typeName = r.toString();
        sheet.setCell(row, kTypeColName, typeName);

        // Member lines are never classified: a block without its end takes the rest of the file.
        QStringView raw;
        while (lines.next(raw)) {
            ++steps;
            const QStringView t = trimmedView(raw);
            if (startsWithUpper(t, u"END TYPE"))
                return;
            if (startsWithUpper(t, u"' ") || startsWithUpper(t, u"REM "))
                continue;
            const int member = newRow(kInfoTypes);
            sheet.setCell(member, kTypeColName, typeName);
            QString name;
            QStringView v;
            if (cutAt(t, u"As", name, v)) {
                sheet.setCell(member, kTypeColMember, name);
                valueAndComment(v, sheet, member, kTypeColType);
            } else {
                sheet.setCell(member, kTypeColMember, t.toString());
            }
        }
    }

    ProjectInfo& m_info;
    const QString& m_dir;
    const QString& m_name;
};

} // namespace

ProjectInfo::ProjectInfo()
{
    for (int i = 0; i < kInfoLists; ++i)
        lists[size_t(i)].setColumnCount(int(headers(i).size()));
}

QStringList ProjectInfo::headers(int list)
{
    // The other information's second column holds an item's value.
    if (list == kInfoOther)
        return {Ui::tr("項目"), Ui::tr("内容", "value of an item")};
    static const char* const kHeaders[kInfoOther][6] = {
        {QT_TRANSLATE_NOOP("Kivra", "パス"), QT_TRANSLATE_NOOP("Kivra", "ファイル名"),
         QT_TRANSLATE_NOOP("Kivra", "日付"), QT_TRANSLATE_NOOP("Kivra", "サイズ"),
         QT_TRANSLATE_NOOP("Kivra", "ステップ数"), QT_TRANSLATE_NOOP("Kivra", "PROC数")},
        {QT_TRANSLATE_NOOP("Kivra", "パス"), QT_TRANSLATE_NOOP("Kivra", "ファイル名"),
         QT_TRANSLATE_NOOP("Kivra", "種別"), QT_TRANSLATE_NOOP("Kivra", "プロシージャ名")},
        {QT_TRANSLATE_NOOP("Kivra", "パス"), QT_TRANSLATE_NOOP("Kivra", "ファイル名"),
         QT_TRANSLATE_NOOP("Kivra", "定数名"), QT_TRANSLATE_NOOP("Kivra", "値"), QT_TRANSLATE_NOOP("Kivra", "内容")},
        {QT_TRANSLATE_NOOP("Kivra", "パス"), QT_TRANSLATE_NOOP("Kivra", "ファイル名"),
         QT_TRANSLATE_NOOP("Kivra", "変数名"), QT_TRANSLATE_NOOP("Kivra", "タイプ"),
         QT_TRANSLATE_NOOP("Kivra", "内容")},
        {QT_TRANSLATE_NOOP("Kivra", "パス"), QT_TRANSLATE_NOOP("Kivra", "ファイル名"),
         QT_TRANSLATE_NOOP("Kivra", "定義名"), QT_TRANSLATE_NOOP("Kivra", "メンバー名"),
         QT_TRANSLATE_NOOP("Kivra", "タイプ"), QT_TRANSLATE_NOOP("Kivra", "内容")},
    };
    QStringList headers;
    for (const char* header : kHeaders[list])
        if (header)
            headers.append(Ui::tr(header));
    return headers;
}

namespace {

// Empty lists, and the first rows of the other information from the project's values.
void startLists(const ProjectValues& v, ProjectInfo& info)
{
    Sheet& files = info.lists[kInfoFiles];
    files.setRowCount(0);
    files.setRowCount(1);
    for (int i = kInfoProcedures; i <= kInfoTypes; ++i)
        info.lists[size_t(i)].setRowCount(0);
    Sheet& other = info.lists[kInfoOther];
    other.setRowCount(16);
    const QString version = v.versionText();
    // Row 10 repeats the copyright: spreadsheets built on this list count its rows.
    const std::pair<QString, QString> firstRows[] = {
        {Ui::tr("タイトル"), v.proj_title},   {Ui::tr("ＥＸＥ名"), v.proj_exename},
        {Ui::tr("バージョン"), version},      {Ui::tr("プロジェクト名"), v.proj_name},
        {Ui::tr("コメント"), v.ver_comments}, {Ui::tr("ファイル説明"), v.ver_filedesc},
        {Ui::tr("会社名"), v.ver_company},    {Ui::tr("著作者"), v.ver_copyright},
        {Ui::tr("商標"), v.ver_trademarks},   {Ui::tr("著作者"), v.ver_copyright},
        {Ui::tr("製品名"), v.ver_product},
    };
    for (int r = 0; r < 11; ++r) {
        other.setCell(r, 0, firstRows[r].first);
        other.setCell(r, 1, firstRows[r].second);
    }
    info.fileBox.clear();
    info.stepTotal = info.procTotal = 0;
}

// A file's key and picture, taken before the workers start: the workers read them while the
// calling thread lets the windows' events run, and nothing of the tree is held meanwhile.
struct Source
{
    QString key;
    int image;
};

// What one file gives, made on any thread and added to the lists in the project's order.
struct FileResult
{
    QString dir;
    QString name;
    QString date;
    QString size;
    QString error;
    long long steps = 0;
    long long procs = 0;
    ProjectInfo rows;
};

// Reads and classifies file i; hook, when given, sees its text too.
void classifyFile(size_t i, const Source& source, FileResult& result, const ProjectInfoAnalyzer::SourceHook& hook)
{
    splitDirFile(source.key, result.dir, result.name);
    const auto text = TextFile::read(source.key, &result.error);
    FileClassifier classifier(result.rows, result.dir, result.name);
    if (text) {
        const QFileInfo fileInfo(source.key);
        result.date = fileInfo.lastModified().toString(u"yyyy/MM/dd HH:mm:ss"_s);
        result.size = QString::number(fileInfo.size());
        classifier.run(text->text(), isFormImage(source.image));
        if (hook)
            hook(i, text->text());
    }
    result.steps = classifier.steps;
    result.procs = classifier.procs;
}

// A file's row of the file list and its rows of the other lists, after the earlier files'.
void addFileResult(size_t i, const FileResult& result, const Source& source, ProjectInfo& info, QStringList* warnings)
{
    Sheet& files = info.lists[kInfoFiles];
    info.fileBox.append(result.name);
    const int row = i == 0 ? 0 : files.appendRow({});
    files.setCell(row, kInfoColDir, result.dir);
    files.setCell(row, kInfoColFile, result.name);
    if (result.error.isEmpty()) {
        files.setCell(row, kFileColDate, result.date);
        files.setCell(row, kFileColSize, result.size);
    } else if (warnings) {
        warnings->append(fileErrorMessage(source.key, result.error));
    }
    files.setCell(row, kFileColSteps, QString::number(result.steps));
    files.setCell(row, kFileColProcs, QString::number(result.procs));
    info.stepTotal += result.steps;
    info.procTotal += result.procs;
    for (int list = kInfoProcedures; list <= kInfoTypes; ++list)
        info.lists[size_t(list)].appendRows(result.rows.lists[size_t(list)]);
}

// The totals at the end of the other information, and the lists in their order.
void finishLists(ProjectInfo& info)
{
    Sheet& files = info.lists[kInfoFiles];
    Sheet& other = info.lists[kInfoOther];
    const std::pair<QString, QString> totals[] = {
        {Ui::tr("ファイル数"), QString::number(files.rowCount())},
        {Ui::tr("ステップ数"), QString::number(info.stepTotal)},
        {Ui::tr("全ＰＲＯＣ数"), QString::number(info.procTotal)},
        {Ui::tr("共通ＰＲＯＣ数"), QString::number(info.lists[kInfoProcedures].rowCount())},
    };
    for (int i = 0; i < 4; ++i) {
        other.setCell(12 + i, 0, totals[i].first);
        other.setCell(12 + i, 1, totals[i].second);
    }
    files.sortRows({kInfoColDir, kInfoColFile});
    info.lists[kInfoProcedures].sortRows({kInfoColFile, kProcColName});
    info.lists[kInfoConstants].sortRows({kInfoColFile, kDeclColName});
    info.lists[kInfoVariables].sortRows({kInfoColFile, kDeclColValue, kDeclColName});
}

} // namespace

bool ProjectInfoAnalyzer::analyze(const KeyedTree& tree, const ProjectValues& v, ProjectInfo& info,
                                  ProgressSink* progress, QStringList* warnings, const SourceHook& hook)
{
    startLists(v, info);
    std::vector<Source> sources;
    for (int child : ProjectModel::sourceFiles(tree))
        sources.push_back({tree.node(child).key, tree.node(child).image});
    if (sources.empty())
        return false;

    // A few files at a time: the progress window is told from this thread, file by file, and
    // only a few files' texts stand in memory at once.
    forEachInOrder<FileResult>(
        sources.size(), workerThreads(),
        [&](size_t i, FileResult& result) { classifyFile(i, sources[i], result, hook); },
        [&](size_t i, FileResult& result) {
            if (progress) {
                progress->setCount(int(i) + 1, int(sources.size()));
                progress->setFile(result.dir);
            }
            addFileResult(i, result, sources[i], info, warnings);
            return true;
        });
    finishLists(info);
    return true;
}

} // namespace kivra::engine
