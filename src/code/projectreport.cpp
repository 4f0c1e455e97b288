#include "projectreport.h"

#include "engine/formreader.h"
#include "engine/projectmodel.h"
#include "engine/projectreader.h"
#include "engine/projectstate.h"

#include "platform/parallel.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/textrules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivra::platform;
using namespace kivra::engine;

namespace kivra::code {

ProjectReference parseReference(const QString& value)
{
    ProjectReference r;
    QString v = value;
    // "*\G{...}" for a type library, "*\A..." for a project; the rest is "#"-separated.
    if (v.startsWith(u"*\\A"_s)) {
        // Another project: its path is all there is.
        r.file = v.mid(3);
        return r;
    }
    if (v.startsWith(u"*\\G"_s))
        v = v.mid(3);
    const QStringList parts = v.split(u'#');
    r.guid = parts.value(0);
    r.version = parts.value(1);
    r.file = parts.value(3);
    r.description = parts.size() > 4 ? parts.mid(4).join(u'#') : QString();
    return r;
}

QString unquotedValue(const QString& value)
{
    const QString v = value.trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        return v.mid(1, v.size() - 2);
    return v;
}

// "cmdAction(01)[取消]": name "cmdAction", index "01", caption "取消".
ReportControl::ReportControl(QString nodeText) : text(std::move(nodeText))
{
    const qsizetype size = text.size();
    const qsizetype bracket = text.indexOf(u'[');
    qsizetype head = bracket < 0 ? size : bracket;
    m_caption =
        bracket < 0 || !text.endsWith(u']') ? std::pair(0, 0) : std::pair(int(bracket + 1), int(size - bracket - 2));
    const qsizetype paren = QStringView(text).first(head).indexOf(u'(');
    m_index = {0, 0};
    if (paren > 0 && text[head - 1] == u')') {
        m_index = {int(paren + 1), int(head - paren - 2)};
        head = paren;
    }
    m_name = {0, int(head)};
}

std::span<const int> ReportFile::Groups::of(int owner) const
{
    if (owner < 0 || size_t(owner) + 1 >= starts.size())
        return {};
    return std::span<const int>(items).subspan(size_t(starts[size_t(owner)]),
                                               size_t(starts[size_t(owner) + 1] - starts[size_t(owner)]));
}

void ReportFile::Groups::make(size_t owners, const std::vector<std::pair<int, int>>& ownerItems)
{
    // Counted, then placed: each owner's items keep the order they were given in.
    starts.assign(owners + 1, 0);
    for (const auto& [owner, item] : ownerItems)
        ++starts[size_t(owner) + 1];
    for (size_t o = 0; o < owners; ++o)
        starts[o + 1] += starts[o];
    items.resize(ownerItems.size());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (const auto& [owner, item] : ownerItems)
        items[size_t(next[size_t(owner)]++)] = item;
}

void ReportFile::indexChildren()
{
    std::vector<std::pair<int, int>> parents;
    for (size_t c = 0; c < controls.size(); ++c)
        if (controls[c].parent >= 0)
            parents.emplace_back(controls[c].parent, int(c));
    m_children.make(controls.size(), parents);
}

void ReportFile::setEvents(const std::vector<std::pair<int, int>>& controlProcedures)
{
    m_events.make(controls.size(), controlProcedures);
}

const QString& ReportControl::kindText() const
{
    return controlKindText(image);
}

QString ProjectReport::shownFileOfInfoRow(int list, int row) const
{
    const int file = fileOfInfoRow(list, row);
    return file < 0 ? info.lists[size_t(list)].cell(row, kInfoColFile) : files[size_t(file)].shownPath();
}

int ProjectReport::publicProcedureCount() const
{
    const Sheet& procedures = info.lists[kInfoProcedures];
    int count = 0;
    for (int r = 0; r < procedures.rowCount(); ++r)
        count += procedures.cell(r, kInfoColFile).isEmpty() ? 0 : 1;
    return count;
}

bool ReportFile::isFormLike() const
{
    return isFormImage(image);
}

namespace {

// The node's text is the base name, "[", the caption or module name, "]"; either may hold
// brackets of its own.
void setCaption(ReportFile& f, const QString& nodeText)
{
    if (nodeText.startsWith(f.baseName + u'[') && nodeText.endsWith(u']'))
        f.caption = nodeText.mid(f.baseName.size() + 1, nodeText.size() - f.baseName.size() - 2);
}

void addControls(const KeyedTree& tree, int node, int parent, ReportFile& file)
{
    for (int child : tree.node(node).children) {
        const auto& n = tree.node(child);
        ReportControl c(n.text);
        c.image = n.image;
        c.parent = parent;
        const int at = int(file.controls.size());
        file.controls.push_back(std::move(c));
        if (parent < 0)
            file.topControls.push_back(at);
        addControls(tree, child, at, file);
    }
}

// The kinds of the files' own rows, by upper-cased directory and file name: the first row's
// where two rows name one file, as in the grid.
QHash<QString, QString> fileKinds(const ProjectReader& reader)
{
    QHash<QString, QString> kinds;
    for (const auto& [key, kind] : reader.fileKinds()) {
        QString dir, file;
        splitDirFile(key, dir, file);
        const QString at = upperText(dir) + u'\n' + upperText(file);
        if (!kinds.contains(at))
            kinds.insert(at, *kind);
    }
    return kinds;
}

// A form's controls, read from its text into a tree of its own whose top node stands for the
// form (with the text the load gave the form's node); the form's caption comes from there too.
void readFormControls(ReportFile& f, const QString& nodeText, QStringView text)
{
    ProjectModel part;
    part.tree.addTopLevel(f.path, nodeText, f.image);
    QString dir, file;
    splitDirFile(f.path, dir, file);
    // The load's text of a form's node is its base name and "[]".
    FormReader(part, false).readForm(text, f.path, nodeText.chopped(2), file, dir);
    setCaption(f, part.tree.node(0).text);
    // A form holds a few hundred controls: room for all of them at once, none left over.
    f.controls.reserve(size_t(part.tree.size() - 1));
    addControls(part.tree, 0, -1, f);
    f.indexChildren();
}

// Letters, digits, ".", "-" and "_" only: the page's name cannot leave its folder or read as
// anything but a file name.
QString pageName(int number, const QString& fileName)
{
    QString safe;
    for (QChar c : fileName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'.' || u == u'-' || u == u'_';
        safe += plain ? c : QChar(u'_');
    }
    return u"files/"_s + QString::number(number).rightJustified(3, u'0') + u'-' + safe.left(80) + u".html"_s;
}

} // namespace

namespace {

// The project's values and references, as the report shows them.
void takeProjectValues(const QFileInfo& vbp, const ProjectState& state, ProjectReport& report)
{
    report.projectFile = vbp.fileName();
    report.values = state.project;
    // As the root node shows them, but from the values: a name may itself hold "(" or "[".
    report.name = state.project.proj_name;
    report.title = state.project.proj_title.isEmpty() ? u"Unknown"_s : state.project.proj_title;
    for (const QString& line : state.project.references)
        report.references.push_back(parseReference(line));
}

// Each file's entry from its node: kind, paths, names, page. Made side by side.
void describeFiles(const ProjectReader& reader, const ProjectModel& model, const std::vector<int>& nodes,
                   const QString& projectDir, ProjectReport& report)
{
    const QHash<QString, QString> kinds = fileKinds(reader);
    report.files.resize(nodes.size());
    forEachIndexInParallel(int(nodes.size()), workerThreads(), [&](int i) {
        const auto& node = model.tree.node(nodes[size_t(i)]);
        ReportFile& f = report.files[size_t(i)];
        f.path = node.key;
        f.image = node.image;
        QString dir;
        splitDirFile(node.key, dir, f.name);
        f.kindText = kinds.value(upperText(dir) + u'\n' + upperText(f.name),
                                 isFormImage(node.image) ? ProjectModel::kKindForm : ProjectModel::kKindModule);
        f.shownDir = QDir::fromNativeSeparators(QDir(projectDir).relativeFilePath(dir));
        if (f.shownDir == u"."_s)
            f.shownDir.clear();
        else if (!f.shownDir.isEmpty() && !f.shownDir.endsWith(u'/'))
            f.shownDir += u'/';
        f.baseName = projectBaseName(f.name);
        // A form read below gets its caption and controls there.
        setCaption(f, node.text);
        addControls(model.tree, nodes[size_t(i)], -1, f);
        f.indexChildren();
        f.page = pageName(i + 1, f.name);
    });
}

// The files' dates, sizes, steps and procedure counts from the project information's file list.
void takeFileListValues(const QHash<QString, int>& fileByDirAndName, ProjectReport& report)
{
    const Sheet& fileList = report.info.lists[kInfoFiles];
    for (int r = 0; r < fileList.rowCount(); ++r) {
        const int i =
            fileByDirAndName.value(fileList.cell(r, kInfoColDir) + u'\n' + fileList.cell(r, kInfoColFile), -1);
        if (i < 0)
            continue;
        ReportFile& f = report.files[size_t(i)];
        f.date = fileList.cell(r, kFileColDate);
        f.size = fileList.cell(r, kFileColSize).isEmpty() ? -1 : fileList.cell(r, kFileColSize).toLongLong();
        f.steps = fileList.cell(r, kFileColSteps).toLongLong();
        f.procs = fileList.cell(r, kFileColProcs).toLongLong();
    }
}

// Which file each row of the info lists names, and the rows of each file.
void indexInfoRows(const QHash<QString, int>& fileByDirAndName, ProjectReport& report)
{
    for (int list = 0; list < kInfoLists; ++list) {
        const Sheet& sheet = report.info.lists[size_t(list)];
        std::vector<int>& rowFile = report.rowFile[size_t(list)];
        rowFile.assign(size_t(sheet.rowCount()), -1);
        report.fileRows[size_t(list)].assign(report.files.size(), {});
        if (list == kInfoOther)
            continue;
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (sheet.cell(r, kInfoColFile).isEmpty())
                continue;
            rowFile[size_t(r)] =
                fileByDirAndName.value(sheet.cell(r, kInfoColDir) + u'\n' + sheet.cell(r, kInfoColFile), -1);
            if (rowFile[size_t(r)] >= 0)
                report.fileRows[size_t(list)][size_t(rowFile[size_t(r)])].push_back(r);
        }
    }
}

} // namespace

namespace {

// Loads the project with the reading of all items into model and describes its files.
bool loadAndDescribe(const QString& vbpPath, ProjectReport& report, ProgressSink* progress, ProjectModel& model,
                     ProjectState& state)
{
    const QFileInfo vbp(vbpPath);
    state.read_dir = directoryOf(vbp.absoluteFilePath());
    report.projectDir = state.read_dir;
    ProjectReader reader(state, progress);
    reader.setAllItems(true);
    reader.setControlsInGrid(false);
    // A form's controls are read with the rest of its text, in the one reading of every file
    // after this, each into a tree of its own: the report shows each file's controls as the file
    // holds them, also where the window's tree would meet another file's keys (a form listed twice).
    reader.setReadFormContents(false);
    const bool ok = reader.load(vbp.absoluteFilePath(), model);
    report.warnings = reader.warnings();
    if (!ok)
        return false;
    takeProjectValues(vbp, state, report);
    describeFiles(reader, model, ProjectModel::sourceFiles(model.tree), state.read_dir, report);
    return true;
}

} // namespace

bool listProjectFiles(const QString& vbpPath, ProjectReport& report)
{
    ProjectModel model;
    ProjectState state;
    return loadAndDescribe(vbpPath, report, nullptr, model, state);
}

bool buildProjectReport(const QString& vbpPath, ProjectReport& report, ProgressSink* progress, ProjectModel* load,
                        const FileReading& reading)
{
    ProjectModel ownModel;
    ProjectModel& model = load ? *load : ownModel;
    ProjectState state;
    if (!loadAndDescribe(vbpPath, report, progress, model, state))
        return false;
    const std::vector<int>& nodes = ProjectModel::sourceFiles(model.tree);
    // A file named twice is found as its last entry.
    QHash<QString, int> fileByDirAndName;
    for (size_t i = 0; i < nodes.size(); ++i) {
        QString dir, name;
        splitDirFile(report.files[i].path, dir, name);
        fileByDirAndName.insert(dir + u'\n' + name, int(i));
    }

    // The project information reads every file; its controls and code are read from the same
    // text, on the thread that read it.
    ProjectInfoAnalyzer::analyze(model.tree, state.project, report.info, progress, &report.warnings,
                                 [&](size_t i, QStringView text) {
                                     ReportFile& f = report.files[i];
                                     if (f.isFormLike())
                                         readFormControls(f, model.tree.node(nodes[i]).text, text);
                                     f.readable = true;
                                     reading(i, text);
                                 });
    takeFileListValues(fileByDirAndName, report);
    for (ReportFile& f : report.files)
        if (!f.readable) // the reason, for the file's own page
            TextFile::read(f.path, &f.readError);
    indexInfoRows(fileByDirAndName, report);
    report.warnings.removeDuplicates();
    // The report names files relative to the project, wherever it was read.
    for (QString& warning : report.warnings)
        if (warning.startsWith(state.read_dir))
            warning.remove(0, state.read_dir.size());
    return true;
}

} // namespace kivra::code
