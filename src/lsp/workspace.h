#pragma once

#include "code/codereader.h"
#include "code/projectcode.h"
#include "code/projectreport.h"
#include "textdocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kivra::lsp {

/// Where a control of a form is declared: the name on its Begin line (0-based line and
/// UTF-16 column, as the protocol counts).
struct ControlPlace
{
    QString name;
    QString type; ///< "VB.CommandButton"
    int line = 0;
    int column = 0;
    int depth = 0; ///< 1: on the form itself, 2: inside a frame or picture box, ...
};

/// A project the server keeps analysed: a .vbp and its files, or one source file in no project.
struct Project
{
    QString vbp; ///< empty: a file of no project, analysed on its own
    code::ProjectReport report;
    code::ProjectCode code;
    code::ProjectKind kind;
    std::vector<QString> paths;                      ///< per file: its absolute path
    std::vector<std::vector<ControlPlace>> controls; ///< per file
    bool loaded = false;
};

/// One file of one project.
struct FileRef
{
    Project* project = nullptr;
    int file = -1;
    const code::CodeFile& code() const { return project->code.files[size_t(file)]; }
};

/// The projects under the workspace's folders, the texts the client holds open, and every
/// file's analysis. The code layer does the reading and resolving; a change to one file
/// reads that file again and resolves its projects again.
class Workspace
{
public:
    struct Limits
    {
        int depth = 8;      ///< folders below a workspace folder looked through for projects
        int projects = 200; ///< projects taken at most
    };

    /// Finds the projects below roots (every .vbp, and the projects a .vbg names); onlyProject,
    /// when given, is the one project taken. Messages for the log go to log.
    void discover(const QStringList& roots, const QString& onlyProject, QStringList& log, Limits limits);
    void setSettings(const code::CheckSettings& settings) { m_settings = settings; }
    const code::CheckSettings& settings() const { return m_settings; }

    /// Reads and resolves every project not yet loaded.
    void loadAll(QStringList& log);

    /// The projects that list path, or a project of path alone when none does (made when asked,
    /// for a source file; none for another file).
    std::vector<FileRef> filesAt(const QString& path);
    const std::vector<std::unique_ptr<Project>>& projects() const { return m_projects; }

    /// The texts the client holds open, by absolute path.
    void open(const QString& path, QString text);
    TextDocument* document(const QString& path);
    void close(const QString& path);
    /// The text of path: the client's while it is open, the file's on disk otherwise (decoded in
    /// the code page in use); nothing when it cannot be read.
    std::optional<QString> text(const QString& path, QString* error = nullptr) const;

    /// path changed (its text, open or on disk): the projects that hold it read it again and
    /// are resolved again. Returns the projects touched.
    std::vector<Project*> update(const QString& path, QStringList& log);
    /// A project file changed on disk: it is read again from scratch.
    void reloadProject(const QString& vbp, QStringList& log);
    /// A file was deleted: its projects read it as unreadable.
    bool holds(const QString& path) const { return m_byPath.contains(path); }

    /// Whether path lies under one of the workspace's folders.
    bool inWorkspace(const QString& path) const;
    const QStringList& roots() const { return m_roots; }

    static QString normalPath(const QString& path);
    static bool isSourceFile(const QString& path);

private:
    void load(Project& project, QStringList& log);
    void readFile(Project& project, int file);
    void index();

    QStringList m_roots;
    std::vector<std::unique_ptr<Project>> m_projects;
    std::vector<std::unique_ptr<Project>> m_loose; // files of no project
    QHash<QString, std::vector<std::pair<Project*, int>>> m_byPath;
    QHash<QString, TextDocument> m_open;
    code::CheckSettings m_settings;
};

} // namespace kivra::lsp
