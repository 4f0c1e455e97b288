#pragma once

#include "platform/keyedtree.h"
#include "platform/sheet.h"

#include <QStringList>

#include <vector>

namespace kivra::engine {

/// The columns of the control grid, from 0.
enum ControlColumn { kColFile = 0, kColParent, kColName, kColCaption, kColKind, kColPath, kControlColumns };

/// Image numbers of the tree: the project root, a code module, a form; controls use 4 to 18.
enum TreeImage { kImageRoot = 1, kImageModule = 2, kImageForm = 3, kImageUnknown = 4 };

/// What a load builds and the main window shows: the control tree, the control grid and the
/// file names of the file box.
struct ProjectModel
{
    ProjectModel() : grid(kControlColumns) {}

    platform::KeyedTree tree;
    platform::Sheet grid;
    QStringList fileBox;
    /// The main window's caption after the project file has been read; empty before.
    QString caption;

    static const QString kRootKey;
    /// The kind cells of a form's and a code module's own row in the grid.
    static const QString kKindForm;
    static const QString kKindModule;

    /// The caption of a node text "NAME[caption]": what follows the first "[" less its last
    /// character, when more than two characters follow it; empty otherwise.
    static QString captionOf(QStringView nodeText)
    {
        const qsizetype bracket = nodeText.indexOf(u'[');
        if (bracket < 0 || nodeText.size() - bracket - 1 <= 2)
            return {};
        return nodeText.sliced(bracket + 1).chopped(1).toString();
    }

    /// The nodes of the source files: the children of the project root, in tree order; none
    /// without a root.
    static const std::vector<int>& sourceFiles(const platform::KeyedTree& tree)
    {
        static const std::vector<int> kNoFiles;
        const int root = tree.find(kRootKey);
        return root == platform::KeyedTree::kNone ? kNoFiles : tree.node(root).children;
    }

    /// The text of the project root "NAME[TITLE]"; empty when there is no root.
    QString rootText() const
    {
        const int root = tree.find(kRootKey);
        return root == platform::KeyedTree::kNone ? QString() : tree.node(root).text;
    }

    void clear()
    {
        tree.clear();
        grid.clear();
        fileBox.clear();
        caption.clear();
    }
};

} // namespace kivra::engine
