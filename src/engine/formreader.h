#pragma once

#include "projectmodel.h"

#include "platform/textfile.h"

#include <QString>
#include <QStringView>

namespace kivra::engine {

/// The kind text and kind number (the tree image) of a control type name such as
/// "COMMANDBUTTON" (already upper-cased, library prefix removed).
struct ControlKind
{
    QString text;
    int image;
};
const ControlKind& classifyControl(QStringView typeName);
/// The kind text of a control's tree image ("不明" for one no kind has).
const QString& controlKindText(int image);

/// Reads the control blocks of a form file into the project model.
class FormReader
{
public:
    /// Nesting deeper than this is read as lines of the enclosing block (passed over up to the
    /// deeper block's own End line), so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 1000;

    explicit FormReader(ProjectModel& model) : m_model(model) {}

    /// Reads one control block whose Begin line was first_ln, up to and including its own End
    /// line (or the end of the file), adding a tree node and a grid row for the control and,
    /// recursively, for every control nested in it.
    void colect_ctl(platform::LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                    const QString& part_key, const QString& part_nam, QStringView first_ln, int depth = 0);

private:
    // The upper-cased texts that every row of one form repeats, made once per form.
    struct RowTexts
    {
        QString file;
        QString path;
    };
    const RowTexts& rowTexts(const QString& file_nam, const QString& file_pth);
    /// parent: the node that holds part_key now (kNone when none does).
    void readBlock(platform::LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                   const QString& part_key, int parent, const QString& partUpper, QStringView first_ln, int depth);

    ProjectModel& m_model;
    QString m_cachedFile;
    QString m_cachedPath;
    RowTexts m_rowTexts;
};

/// The text between the first two double quotes of a line; false when there are not two.
bool quotedCaption(QStringView line, QStringView& caption);

} // namespace kivra::engine
