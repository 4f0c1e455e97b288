#pragma once

#include "projectmodel.h"
#include "projectstate.h"

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivra::engine {

class ProgressSink;

/// Reads a project file and the form files it names into a ProjectModel.
class ProjectReader
{
public:
    /// At most this many forms and this many modules are shown; the rest are dropped.
    static constexpr int kMaxFiles = 100;

    ProjectReader(ProjectState& state, ProgressSink* progress = nullptr) : m_state(state), m_progress(progress) {}

    /// Loads the project file vbpPath (state.read_dir must hold its directory). The model is
    /// emptied first. Returns false when the project file itself cannot be read; the model then
    /// holds the root node only, as for a project file without lines. A form file that cannot
    /// be read keeps its node and its grid row; its name is added to warnings.
    bool load(const QString& vbpPath, ProjectModel& model);

    /// Whether the form files are read for their controls (on by default). A caller that needs
    /// only the list of files and the project's values switches it off and saves the time.
    void setReadFormContents(bool read) { m_readForms = read; }

    /// Japanese messages about files that could not be read, each naming the file.
    const QStringList& warnings() const { return m_warnings; }
    /// Whether the last load found any line of the project file that it reads (a file, a
    /// control, a project value); false for a binary or foreign file.
    bool recognisedAnyLine() const { return m_recognisedAny; }

private:
    struct FileEntry
    {
        QString written; // the path as the project file gives it, trimmed
        QString base;    // its base name
        QString extra;   // the caption of a form, the name of a module
    };
    void readProjectFile(const QString& text, QString& titleText, QString& nameText);
    void readForm(const QString& formKey, const FileEntry& form, std::optional<platform::TextFile> source,
                  const QString& error, ProjectModel& model);
    /// A file's entry in the file box and its own grid row (name and caption as the tree shows them).
    static void addFileRow(ProjectModel& model, const QString& key, const QString& name, const QString& caption,
                           const QString& kind);
    static void sortByBaseName(std::vector<FileEntry>& entries);

    ProjectState& m_state;
    ProgressSink* m_progress;
    std::vector<FileEntry> m_forms;
    std::vector<FileEntry> m_modules;
    QStringList m_warnings;
    bool m_readForms = true;
    bool m_recognisedAny = false;
};

} // namespace kivra::engine
