#pragma once

#include "projectmodel.h"
#include "projectstate.h"

#include "platform/textfile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace kivra::engine {

class ControlRows;
class FormBranches;
class ProgressSink;

/// Reads a project file and the form files it names into a ProjectModel.
class ProjectReader
{
public:
    /// The default reading shows at most this many forms and this many modules; the rest are
    /// dropped.
    static constexpr int kMaxFiles = 100;

    /// What the default reading of the last load left out: files (VB5/6 items and forms or
    /// modules beyond kMaxFiles) and "Object" lines beyond the custom-control table. Nothing
    /// after a reading of all items.
    struct Hidden
    {
        int files = 0;
        int customControls = 0;
        bool any() const { return files > 0 || customControls > 0; }
        /// What was left out, in words: "ファイル 6 個、カスタムコントロール 2 個".
        QString what() const;
    };

    ProjectReader(ProjectState& state, ProgressSink* progress = nullptr) : m_state(state), m_progress(progress) {}

    /// Loads the project file vbpPath (state.read_dir must hold its directory). The model is
    /// emptied first. Returns false when the project file itself cannot be read; the model then
    /// holds the root node only, as for a project file without lines. A form file that cannot
    /// be read keeps its node and its grid row; its name is added to warnings.
    bool load(const QString& vbpPath, ProjectModel& model);

    /// Whether the form files are read for their controls (on by default). A caller that needs
    /// only the list of files and the project's values switches it off and saves the time.
    void setReadFormContents(bool read) { m_readForms = read; }

    /// The reading of all items: also the classes, user controls, property pages, user documents
    /// and designers of VB5/6 projects, and no table cut at 100 files or 101 custom controls.
    /// Off by default, where only forms, modules and custom controls are read.
    void setAllItems(bool all) { m_allItems = all; }

    /// Whether every control gets its row in the grid (on by default). A caller that shows the
    /// tree alone switches it off and saves the time; the files keep their rows.
    void setControlsInGrid(bool rows) { m_controlsInGrid = rows; }

    /// When given, the load makes the control grid's rows as code page 932 bytes into rows,
    /// sorted as the grid is, for a caller that wants the control list and nothing else of the
    /// forms: the model then may hold no controls and no form rows.
    void setControlRows(ControlRows* rows) { m_rows = rows; }
    /// With control rows: the tree's form nodes get their texts, and when the forms can be read
    /// apart their controls wait in later, to be read for the tree when first wanted, instead of
    /// being read into it now. For a window that shows the project at once.
    void setFormBranchesLater(FormBranches* later) { m_later = later; }

    const Hidden& hidden() const { return m_hidden; }

    /// Every file entry of the last load, its key and the kind cell of its own row, in the order
    /// of those rows in the grid (modules and classes, then forms and form-like items), whether
    /// or not the forms were read.
    const std::vector<std::pair<QString, const QString*>>& fileKinds() const { return m_fileKinds; }

    /// Japanese messages about files that could not be read, each naming the file.
    const QStringList& warnings() const { return m_warnings; }
    /// Whether the last load found any line of the project file that it reads (a file, a
    /// control, a project value); false for a binary or foreign file.
    bool recognisedAnyLine() const { return m_recognisedAny; }

private:
    struct FileEntry
    {
        QString written;     // the path as the project file gives it, trimmed
        QString base;        // its base name
        QString extra;       // the name of a module or class
        const QString* kind; // the kind cell of its own grid row
    };
    /// A form or a form-like item ("FORM=", "USERCONTROL=" ... : the value is the path).
    static FileEntry formEntry(QStringView value, const QString& kind);
    /// A code or class module ("MODULE=", "CLASS=": name ";" path).
    static FileEntry moduleEntry(QStringView value, const QString& kind);
    void readProjectFile(const QString& text, QString& titleText, QString& nameText);
    /// Reads a form's controls into model, whose tree holds the form's node already. Changes
    /// nothing but its arguments, so forms can be read side by side.
    void readForm(const QString& formKey, const FileEntry& form, std::optional<platform::TextFile> source,
                  const QString& error, ProjectModel& model, QStringList& warnings) const;
    static int formImage(const FileEntry& form);
    /// The name and caption of a form's own row, from its node text "NAME[caption]".
    static std::pair<QString, QString> nameAndCaption(const QString& nodeText);
    /// The cells of a file's own row.
    static std::array<QString, kControlColumns> fileRowCells(const QString& dir, const QString& file,
                                                             const QString& name, const QString& caption,
                                                             const QString& kind);
    /// Whether the forms can be read apart and their branches grafted on the form nodes.
    static bool formsReadApart(const platform::KeyedTree& tree, const std::vector<int>& formNodes);
    /// A file's entry in the file box and its own grid row (name and caption as the tree shows them).
    static void addFileRow(ProjectModel& model, const QString& key, const QString& name, const QString& caption,
                           const QString& kind);
    static void sortByBaseName(std::vector<FileEntry>& entries);

    /// The forms and form-like items of a load, in the order of their nodes.
    struct FormFiles
    {
        std::vector<const FileEntry*> entries;
        std::vector<QString> keys; ///< their paths, as the tree's keys
        std::vector<int> nodes;
    };
    void resetForLoad(ProjectModel& model);
    /// Reads the project file's values; false (with its warning) when it cannot be read.
    bool readProjectValues(const QString& vbpPath, QString& titleText, QString& nameText);
    /// The first hundred forms and modules unless all items are read, each kind by base name.
    void cutAndSortEntries();
    /// The nodes of every file under the root, the modules' grid rows and the files' kinds.
    FormFiles addFileNodes(ProjectModel& model);
    /// Reads the forms' controls in one of three ways; false when the user stopped the load.
    bool readForms(const FormFiles& forms, bool readApart, ProjectModel& model,
                   std::vector<platform::Sheet::SortedRun>& sortedRuns);
    bool readFormRowsApart(const FormFiles& forms, ProjectModel& model);
    bool readFormModelsApart(const FormFiles& forms, ProjectModel& model,
                             std::vector<platform::Sheet::SortedRun>& sortedRuns);
    bool readFormsInTurn(const FormFiles& forms, ProjectModel& model);
    /// Names form i in the progress window: in passing while others are read, or as the one
    /// the load waits for.
    void tellProgress(const FormFiles& forms, size_t i, bool inPassing) const;

    ProjectState& m_state;
    ProgressSink* m_progress;
    std::vector<FileEntry> m_forms;
    std::vector<FileEntry> m_formLikes;
    std::vector<FileEntry> m_modules;
    std::vector<FileEntry> m_classes;
    QStringList m_warnings;
    Hidden m_hidden;
    ControlRows* m_rows = nullptr;
    FormBranches* m_later = nullptr;
    std::vector<std::pair<QString, const QString*>> m_fileKinds;
    bool m_readForms = true;
    bool m_controlsInGrid = true;
    bool m_allItems = false;
    bool m_recognisedAny = false;
};

} // namespace kivra::engine
