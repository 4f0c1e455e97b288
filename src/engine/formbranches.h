#pragma once

#include "platform/keyedtree.h"

#include <QByteArray>
#include <QString>

#include <unordered_map>

namespace kivra::engine {

/// Hangs a form's branch, read on its own, below its node (KeyedTree::graft). A branch that does
/// not fit is a fault of the reading: it is said as a warning on the standard error, since the
/// form would show no controls; false then.
bool graftFormBranch(platform::KeyedTree& tree, int node, platform::KeyedTree&& branch);

/// The controls of forms, read for the tree only when they are first wanted: a load that keeps a
/// form's bytes here shows the form's node at once, and hangs its controls below it when the
/// window opens the node. The branch is the one a reading of the form at the load would have
/// hung there.
class FormBranches
{
public:
    /// A form node of the tree, its key (the form's path), base name and picture, and the bytes
    /// of its file, which has controls.
    struct Form
    {
        QString key;
        QString base;
        int image = 0;
        QByteArray bytes;
    };

    void add(int node, Form form) { m_waiting.insert_or_assign(node, std::move(form)); }
    /// Whether the controls of node wait to be hung below it (it has some, then).
    bool waits(int node) const { return m_waiting.find(node) != m_waiting.end(); }
    /// Reads the controls of node's form and hangs them below it in tree; nothing when none wait.
    void grow(int node, platform::KeyedTree& tree);
    void clear() { m_waiting.clear(); }

private:
    std::unordered_map<int, Form> m_waiting;
};

} // namespace kivra::engine
