/*
 * Keeps the server's view of the code. discover walks the root folders breadth first for .vbp
 * files and the projects that .vbg files name. load lists a project's files, reads them on worker
 * threads, then has the code layer analyse the whole project. index rebuilds the map from each
 * normalised path to every project and file index that holds it. A source file outside every
 * project gets a one-file project in m_loose when first asked for, dropped when its editor closes.
 * Text comes from the client's open documents before the disk, so update re-reads an edited file
 * in each holding project.
 */
#include "workspace.h"

#include "engine/sourceparts.h"
#include "platform/codepage.h"
#include "platform/parallel.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace kivra::lsp {

namespace {

bool hasSuffix(const QString& path, QStringView suffix)
{
    // The suffix test ignores case, so "MAIN.BAS" and "main.bas" both count.
    return path.endsWith(suffix, Qt::CaseInsensitive);
}

// The projects a group file names ("Project=A\A.vbp", "StartupProject=B.vbp").
QStringList groupProjects(const QString& vbg)
{
    QStringList out;
    // An unreadable group file gives no projects rather than an error.
    const auto text = platform::TextFile::read(vbg);
    if (!text)
        return out;
    // Relative entries are resolved against the group file's own folder, not the working
    // directory.
    const QDir dir = QFileInfo(vbg).absoluteDir();
    // Split on LF only; the trimmed() on the next line removes the CR that a CR LF line end
    // leaves.
    for (QStringView line : QStringView(text->text()).split(u'\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Only the Project and StartupProject keys count; "StartupProject=B\B.vbp" in a group file
        // in C:/w gives C:/w/B/B.vbp once the backslashes become slashes.
        const QStringView key = line.first(eq).trimmed();
        if (key.compare(u"Project", Qt::CaseInsensitive) != 0 &&
            key.compare(u"StartupProject", Qt::CaseInsensitive) != 0)
            continue;
        QString relative = line.sliced(eq + 1).trimmed().toString();
        relative.replace(u'\\', u'/');
        const QString path = QDir::cleanPath(dir.absoluteFilePath(relative));
        // An entry naming no existing file is dropped silently; a path named twice appears twice
        // here, and discover removes the duplicate later.
        if (QFileInfo(path).isFile())
            out.append(path);
    }
    return out;
}

// The Begin lines of a form's design part: each control's name and where it stands.
std::vector<ControlPlace> controlPlaces(QStringView text)
{
    std::vector<ControlPlace> out;
    // Only the text up to design.end is scanned, so Begin lines in the code part are never taken.
    const engine::DesignPart design = engine::formDesignPart(text);
    const QStringView part = text.first(design.end);
    int depth = 0;
    int lineNo = 0;
    for (QStringView line : part.split(u'\n')) {
        // n is the 0-based line number, counted for every line including skipped ones.
        const int n = lineNo++;
        // The CR of a CR LF end is chopped so columns come out the same for either line end.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u"Begin ", Qt::CaseInsensitive) || trimmed.startsWith(u"Begin\t", Qt::CaseInsensitive)) {
            const QList<QStringView> words = trimmed.split(u' ', Qt::SkipEmptyParts);
            // Depth 0 is the form's own Begin line, which is no control; words[1] is the type and
            // words[2] the name, so "   Begin VB.CommandButton Command1" at depth 1 gives type
            // VB.CommandButton, name Command1, column 26.
            if (words.size() >= 3 && depth > 0) {
                // The name is searched for only after the end of the type, so a name that also
                // occurs inside the type or in "Begin" is not found there.
                const qsizetype at = line.indexOf(words[2], line.indexOf(words[1]) + words[1].size());
                out.push_back({words[2].toString(), words[1].toString(), n, int(at), depth});
            }
            // Depth rises for every Begin, including the form's own, so each matching End brings
            // it back to the right level.
            ++depth;
        } else if (trimmed.compare(u"End", Qt::CaseInsensitive) == 0 && depth > 0) {
            // The depth > 0 test keeps a stray End from making depth negative.
            --depth;
        }
    }
    return out;
}

// Every extension other than .bas and .cls, such as .frm, .ctl, .dob, .pag or .dsr, is treated as
// form-like.
code::FileKind kindOfPath(const QString& path)
{
    if (hasSuffix(path, u".bas"))
        return code::FileKind::Module;
    if (hasSuffix(path, u".cls"))
        return code::FileKind::Class;
    return code::FileKind::FormLike;
}

} // namespace

// canonicalFilePath resolves links and ".." but is empty for a file that does not exist; then the
// cleaned absolute path is used, so a deleted file still gets a stable key.
QString Workspace::normalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool Workspace::isSourceFile(const QString& path)
{
    for (const QStringView suffix : {u".bas", u".cls", u".frm", u".ctl", u".dob", u".pag", u".dsr"})
        if (hasSuffix(path, suffix))
            return true;
    return false;
}

bool Workspace::inWorkspace(const QString& path) const
{
    // Appending "/" before startsWith keeps "C:/work2/a.bas" from counting as under "C:/work"; a
    // root already ending in "/" is used as it is. The comparison is case-sensitive.
    for (const QString& root : m_roots)
        if (path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/'))
            return true;
    return false;
}

void Workspace::discover(const QStringList& roots, const QString& onlyProject, QStringList& log, Limits limits)
{
    // Roots are normalised like the paths in m_byPath so the prefix tests in inWorkspace match.
    m_roots.clear();
    for (const QString& root : roots)
        if (!root.isEmpty())
            m_roots.append(normalPath(root));
    QStringList found;
    // The one project given is not checked here; a project that cannot be read is reported when it
    // is loaded.
    if (!onlyProject.isEmpty()) {
        found.append(normalPath(onlyProject));
    } else {
        // Breadth first, so that a limit keeps the projects nearest the top.
        std::deque<std::pair<QString, int>> folders;
        for (const QString& root : m_roots)
            folders.emplace_back(root, 0);
        QSet<QString> seen;
        // The loop stops once the limit is reached, but one .vbg can add several projects at once,
        // so found may exceed the limit; the trimming below cuts it back.
        while (!folders.empty() && found.size() < limits.projects) {
            const auto [folder, depth] = folders.front();
            folders.pop_front();
            // seen keeps a folder reached twice, through two roots or a link that normalPath
            // resolves to one path, from being listed twice.
            if (seen.contains(folder))
                continue;
            seen.insert(folder);
            const QFileInfoList entries = QDir(folder).entryInfoList(
                QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name | QDir::DirsLast);
            for (const QFileInfo& e : entries) {
                if (e.isDir()) {
                    // Folders whose names start with "." and node_modules are not entered; a
                    // folder at depth limits.depth is listed but its subfolders are not.
                    if (depth < limits.depth && !e.fileName().startsWith(u'.') && e.fileName() != u"node_modules"_s)
                        folders.emplace_back(normalPath(e.filePath()), depth + 1);
                } else if (hasSuffix(e.fileName(), u".vbp")) {
                    found.append(normalPath(e.filePath()));
                } else if (hasSuffix(e.fileName(), u".vbg")) {
                    for (const QString& p : groupProjects(e.filePath()))
                        found.append(normalPath(p));
                }
            }
        }
        if (found.size() >= limits.projects)
            log.append(
                u"more than %1 projects below the workspace folders: the first %1 are read"_s.arg(limits.projects));
    }
    // removeDuplicates keeps the first occurrence, so the breadth-first order stays.
    found.removeDuplicates();
    // Cutting from the end keeps the projects nearest the roots.
    while (found.size() > limits.projects)
        found.removeLast();
    // All earlier projects and loose files go; new projects start unloaded with no paths, so the
    // index below maps nothing until loadAll.
    m_projects.clear();
    m_loose.clear();
    for (const QString& vbp : found) {
        auto p = std::make_unique<Project>();
        p->vbp = vbp;
        m_projects.push_back(std::move(p));
    }
    index();
}

void Workspace::loadAll(QStringList& log)
{
    for (auto& p : m_projects)
        if (!p->loaded)
            load(*p, log);
    // The index is rebuilt once, after every project has been read.
    index();
}

void Workspace::load(Project& project, QStringList& log)
{
    // loaded is set before anything can fail, so loadAll does not retry a project that could not
    // be read; the earlier results are cleared so a reload starts from scratch.
    project.loaded = true;
    project.report = code::ProjectReport();
    project.code = code::ProjectCode();
    project.paths.clear();
    project.controls.clear();
    // A loose project has no project file to list, so there is nothing more to load.
    if (project.vbp.isEmpty())
        return;
    if (!code::listProjectFiles(project.vbp, project.report)) {
        // value(0) gives an empty string when the report holds no warning.
        log.append(u"the project %1 cannot be read: %2"_s.arg(project.vbp, project.report.warnings.value(0)));
        return;
    }
    // The per-file vectors are sized before the parallel read, so each worker writes only its own
    // index and nothing reallocates under it.
    const size_t n = project.report.files.size();
    project.paths.resize(n);
    project.controls.resize(n);
    project.code.files.resize(n);
    for (size_t i = 0; i < n; ++i)
        project.paths[i] = normalPath(project.report.files[i].path);
    // Each file is read on a worker: the code layer's reading, as check's.
    platform::forEachIndexInParallel(int(n), platform::workerThreads(), [&](int i) { readFile(project, i); });
    // Unreadable files are logged after the workers are done, on this thread, since log is not
    // shared with them.
    for (size_t i = 0; i < n; ++i)
        if (!project.code.files[i].readable)
            log.append(u"%1 cannot be read"_s.arg(project.paths[i]));
    // Analysis comes after every file is read because it resolves names across the whole project.
    project.kind = code::projectKind(project.report);
    code::analyzeProject(project.code, project.kind, m_settings);
}

void Workspace::readFile(Project& project, int file)
{
    const size_t i = size_t(file);
    code::CodeFile c;
    // A loose file has no report entry, so its code file is made from its path: the file name, the
    // kind from the extension, and the name without the last suffix ("a.b.bas" gives "a.b").
    if (project.vbp.isEmpty()) {
        const QFileInfo info(project.paths[i]);
        c.path = info.fileName();
        c.kind = kindOfPath(project.paths[i]);
        c.context.kind = c.kind;
        c.names.append(info.completeBaseName());
    } else {
        c = code::codeFileOf(project.report.files[i]);
    }
    c.context.forReport = true; // the comments that a hover shows
    // The controls are cleared first, so a failed read leaves none from an earlier text.
    project.controls[i].clear();
    if (const auto source = text(project.paths[i])) {
        code::readCodeFile(c, *source);
        if (c.kind == code::FileKind::FormLike)
            project.controls[i] = controlPlaces(*source);
    } else {
        c.readable = false;
    }
    project.code.files[i] = std::move(c);
}

// Rebuilt from scratch each time; a path listed in several projects maps to each of them. The
// pointers stay valid while the projects' unique_ptrs live.
void Workspace::index()
{
    m_byPath.clear();
    for (const auto* list : {&m_projects, &m_loose})
        for (const auto& p : *list)
            for (size_t i = 0; i < p->paths.size(); ++i)
                m_byPath[p->paths[i]].emplace_back(p.get(), int(i));
}

std::vector<FileRef> Workspace::filesAt(const QString& path)
{
    std::vector<FileRef> out;
    // A known path returns every holder without reading anything again.
    if (const auto found = m_byPath.constFind(path); found != m_byPath.cend()) {
        for (const auto& [project, file] : *found)
            out.push_back({project, file});
        return out;
    }
    // A path that is no source file, such as a .vbp, gets no project.
    if (!isSourceFile(path))
        return out;
    // Otherwise a one-file project with no vbp is made, analysed alone and kept in m_loose until
    // close.
    auto p = std::make_unique<Project>();
    p->loaded = true;
    p->paths = {path};
    p->controls.resize(1);
    p->code.files.resize(1);
    readFile(*p, 0);
    code::analyzeProject(p->code, p->kind, m_settings);
    out.push_back({p.get(), 0});
    m_loose.push_back(std::move(p));
    index();
    return out;
}

void Workspace::open(const QString& path, QString text)
{
    m_open.insert(path, TextDocument(std::move(text)));
}

TextDocument* Workspace::document(const QString& path)
{
    const auto found = m_open.find(path);
    // A pointer into m_open; a later open or close can move or remove the entry it points at.
    return found == m_open.end() ? nullptr : &*found;
}

void Workspace::close(const QString& path)
{
    // The open text goes first, so later reads of path come from the disk; a project listing path
    // keeps it.
    m_open.remove(path);
    // A file of no project goes with its editor.
    const auto loose = std::find_if(m_loose.begin(), m_loose.end(), [&](const auto& p) { return p->paths[0] == path; });
    if (loose != m_loose.end()) {
        m_loose.erase(loose);
        index();
    }
}

std::optional<QString> Workspace::text(const QString& path, QString* error) const
{
    if (const auto found = m_open.constFind(path); found != m_open.cend())
        return found->text();
    auto file = platform::TextFile::read(path, error);
    if (!file)
        return std::nullopt;
    return file->text();
}

std::vector<Project*> Workspace::update(const QString& path, QStringList& log)
{
    std::vector<Project*> touched;
    const auto found = m_byPath.constFind(path);
    // A path no project holds changes nothing; unlike filesAt, no loose project is made.
    if (found == m_byPath.cend())
        return touched;
    for (const auto& [project, file] : *found) {
        readFile(*project, file);
        if (!project->code.files[size_t(file)].readable)
            log.append(u"%1 cannot be read"_s.arg(path));
        // A project is collected once even when it holds the path more than once, so each is
        // analysed a single time.
        if (std::find(touched.begin(), touched.end(), project) == touched.end())
            touched.push_back(project);
    }
    for (Project* project : touched)
        code::analyzeProject(project->code, project->kind, m_settings);
    return touched;
}

void Workspace::reloadProject(const QString& vbp, QStringList& log)
{
    // vbp is compared exactly with the stored normalised path, so the caller passes a normalised
    // path.
    auto found = std::find_if(m_projects.begin(), m_projects.end(), [&](const auto& p) { return p->vbp == vbp; });
    if (found == m_projects.end()) {
        // A project not yet known is added only when it lies under a root and exists on disk.
        if (!inWorkspace(vbp) || !QFileInfo(vbp).isFile())
            return;
        m_projects.push_back(std::make_unique<Project>());
        m_projects.back()->vbp = vbp;
        found = std::prev(m_projects.end());
    }
    load(**found, log);
    index();
}

} // namespace kivra::lsp
