#pragma once

#include "platform/keyedtree.h"
#include "platform/sheet.h"
#include "platform/uitext.h"

#include <QStringList>

#include <vector>

namespace kivra::engine {

/// The columns of the control grid, from 0.
enum ControlColumn { kColFile = 0, kColParent, kColName, kColCaption, kColKind, kColPath, kControlColumns };

/// Image numbers of the tree: the project root, a code module, a form; controls use 4 to 18; a
/// class module and a form-like item (user control, property page, user document, designer)
/// come after them.
enum TreeImage {
    kImageRoot = 1,
    kImageModule = 2,
    kImageForm = 3,
    kImageUnknown = 4,
    kImageClass = 19,
    kImageFormLike = 20
};

/// Files read for their controls as forms are: forms and the form-like items.
constexpr bool isFormImage(int image)
{
    return image == kImageForm || image == kImageFormLike;
}
/// Files of code only, never opened by a load: code and class modules.
constexpr bool isModuleImage(int image)
{
    return image == kImageModule || image == kImageClass;
}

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
    /// The kind cells of a form's and a code module's own row in the grid, and of the items the
    /// reading of all items adds.
    static const platform::UiText kKindForm;
    static const platform::UiText kKindModule;
    static const platform::UiText kKindClass;
    static const platform::UiText kKindUserControl;
    static const platform::UiText kKindPropertyPage;
    static const platform::UiText kKindUserDocument;
    static const platform::UiText kKindDesigner;

    /// Whether a grid row of this kind is a file's own row rather than a control's.
    static bool isFileKind(const QString& kind)
    {
        for (const platform::UiText* file : {&kKindForm, &kKindModule, &kKindClass, &kKindUserControl,
                                             &kKindPropertyPage, &kKindUserDocument, &kKindDesigner})
            if (kind == file->text())
                return true;
        return false;
    }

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
