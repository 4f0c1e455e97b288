#pragma once

#include "filecode.h"

#include "engine/progresssink.h"
#include "engine/projectinfo.h"
#include "engine/projectmodel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace kivra::code {

/// A "Reference=" line taken apart: "*\G{guid}#version#locale#file#description".
struct ProjectReference
{
    QString description;
    QString file;
    QString guid;
    QString version;
};
ProjectReference parseReference(const QString& value);

/// A project value as the report shows it: trimmed, without the double quotes around it
/// ("ExeName32="x.exe"" keeps them in the project's values).
QString unquotedValue(const QString& value);

/// A control of a source file, in the order of the file.
struct ReportControl
{
    /// Its text as the form's tree shows it ("cmdAction(01)[取消]"), which its name, index and
    /// caption are parts of: a form holds hundreds of controls, each kept in one piece.
    explicit ReportControl(QString text = {});
    QString text;
    int image = 0;
    int parent = -1; // index in ReportFile::controls, -1 directly on the form

    /// Its name without the array index.
    QStringView name() const { return QStringView(text).sliced(m_name.first, m_name.second); }
    /// Its array index, empty for a control that is no array element.
    QStringView index() const { return QStringView(text).sliced(m_index.first, m_index.second); }
    QStringView caption() const { return QStringView(text).sliced(m_caption.first, m_caption.second); }
    const QString& kindText() const;

private:
    std::pair<int, int> m_name, m_index, m_caption; // where each part starts in text, and its size
};

/// One source file of the project with what the report shows of it.
struct ReportFile
{
    QString kindText;
    int image = 0;
    QString path;     // as the load found it
    QString name;     // the file name
    QString shownDir; // its directory, relative to the project file's ("" for the same one)
    QString baseName; // the node's name
    QString caption;  // the form's caption or the module's name
    bool readable = false;
    QString readError;
    QString date;
    qint64 size = -1;
    long long steps = 0;
    long long procs = 0;
    std::vector<ReportControl> controls;
    std::vector<int> topControls;
    /// The controls directly on a control (indices in controls, in their order).
    std::span<const int> childrenOf(int control) const { return m_children.of(control); }
    /// The procedures (indices in its procedures) that handle a control's events.
    std::span<const int> eventsOf(int control) const { return m_events.of(control); }
    /// Makes childrenOf from the controls' parents.
    void indexChildren();
    /// Makes eventsOf from (control, procedure) pairs, in the order of the procedures.
    void setEvents(const std::vector<std::pair<int, int>>& controlProcedures);
    /// Its code, as the code reader read it (buildCodeReport sets it; none while it is unread):
    /// the report shows the procedures, their lines, comments and events from this one reading.
    const FileCode* code = nullptr;
    /// Per procedure: the first control its event names, or -1.
    std::vector<int> procedureControl;
    /// The file's page, relative to the report's folder ("files/003-frmMain.frm.html").
    QString page;

    bool isFormLike() const;
    /// Its procedures in the order of the file: the code reader's own.
    std::span<const Procedure> procedures() const
    {
        return code ? std::span<const Procedure>(code->procedures) : std::span<const Procedure>();
    }
    /// Its directory and name as the report shows them.
    QString shownPath() const { return shownDir + name; }

private:
    // Items grouped by their owner, each owner's in one run (a form has hundreds of controls, few
    // of them with children or events: no list of its own for each).
    struct Groups
    {
        std::vector<int> starts; // owner o's items: items[starts[o]] .. items[starts[o + 1] - 1]
        std::vector<int> items;
        std::span<const int> of(int owner) const;
        void make(size_t owners, const std::vector<std::pair<int, int>>& ownerItems);
    };
    Groups m_children;
    Groups m_events;
};

/// Everything the report and the JSON export show, from one reading of all items.
struct ProjectReport
{
    QString projectFile; // the project file's name
    QString projectDir;  // the project file's directory, with its separator
    QString title;       // the project's title text, or "Unknown"
    QString name;        // the project's name text
    engine::ProjectValues values;
    std::vector<ReportFile> files;
    engine::ProjectInfo info;
    std::vector<ProjectReference> references;
    QStringList warnings;

    /// The file a row of one of the info lists names (by its directory and file cells), or -1.
    int fileOfInfoRow(int list, int row) const { return rowFile[size_t(list)][size_t(row)]; }
    /// The rows of one of the info lists that name a file, in the list's order.
    const std::vector<int>& rowsOfFile(int list, int file) const { return fileRows[size_t(list)][size_t(file)]; }
    /// The file of an info row as the report names it: its shown path, or the list's own file
    /// cell when the row names no file of the report.
    QString shownFileOfInfoRow(int list, int row) const;
    /// The rows of the public procedures (the list's one empty row of an empty list not counted).
    int publicProcedureCount() const;

    std::array<std::vector<int>, engine::kInfoLists> rowFile;
    std::array<std::vector<std::vector<int>>, engine::kInfoLists> fileRows;
};

/// Loads vbpPath with the reading of all items and describes its source files (files: kinds,
/// paths, names, pages), without reading them: for a caller that reads each file itself. False
/// when the project file cannot be read (warnings then say why).
bool listProjectFiles(const QString& vbpPath, ProjectReport& report);

/// Called with each readable file's index in ProjectReport::files and its whole text, on the
/// thread that read it, once the file's controls are in the report: the code reader reads the
/// rest of it there.
using FileReading = std::function<void(size_t file, QStringView text)>;

/// Loads vbpPath with the reading of all items and gathers the report. False when the project
/// file cannot be read (warnings then say why). model: where the load goes, for a caller that
/// keeps it; a model of its own otherwise.
bool buildProjectReport(const QString& vbpPath, ProjectReport& report, engine::ProgressSink* progress,
                        engine::ProjectModel* model, const FileReading& reading);

} // namespace kivra::code
