#pragma once

#include "projectmodel.h"

#include "formscan.h"

#include "platform/textfile.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace kivra::engine {

/// The kind text of a control's tree image ("不明" for one no kind has).
const QString& controlKindText(int image);

/// Reads the control blocks of a form file into the project model: a tree node (found by its
/// key, parent path and name and array index) and a grid row for every control.
class FormReader
{
public:
    static constexpr int kMaxDepth = kMaxControlDepth;

    /// gridRows: whether each control gets its grid row (the tree's nodes it always gets).
    explicit FormReader(ProjectModel& model, bool gridRows = true) : m_model(model), m_gridRows(gridRows) {}

    /// Reads a whole form file (its node formKey is in the tree; base: its base name, which
    /// the form's Caption line puts before the caption in the node's text).
    void readForm(QStringView text, const QString& formKey, const QString& base, const QString& file_nam,
                  const QString& file_pth);
    /// Reads one control block whose Begin line was first_ln, up to and including its own End
    /// line (or the end of the file), adding a tree node and a grid row for the control and for
    /// every control nested in it.
    void colect_ctl(platform::LineCursor& file_num, const QString& file_nam, const QString& file_pth,
                    const QString& part_key, const QString& part_nam, QStringView first_ln);

    // What the form reading tells (see scanControlBlock).
    void formCaption(QStringView caption);
    void beginControl(const ControlKind& kind, QStringView name);
    void caption(QStringView caption);
    void index(std::int16_t n);
    void endControl()
    {
        setTextDue(m_open.back());
        m_open.pop_back();
    }

private:
    void startForm(const QString& formKey, const QString& file_nam, const QString& file_pth, const QString& part_nam);

    // An open control block.
    struct Open
    {
        QString key;
        int node;
        QString name;
        QString nameUpper;
        QString caption;
        int row;
        QString partUpper;    // its parent cell
        bool created = false; // its node is this block's own, still without its text
        bool textDue = false; // the node's text waits to be set from name and caption
    };
    void setTextDue(Open& o);

    ProjectModel& m_model;
    bool m_gridRows;
    QString m_formKey;
    QString m_base;
    int m_formNode = platform::KeyedTree::kNone;
    QString m_fileUpper;
    QString m_pathUpper;
    QString m_topPartUpper;
    std::vector<Open> m_open;
};

} // namespace kivra::engine
