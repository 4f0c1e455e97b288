#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace kivra::platform {

/// A tree of nodes found by a unique text key, as the control tree of a project.
/// Nodes are never removed one by one; clear() empties the whole tree.
class KeyedTree
{
public:
    static constexpr int kNone = -1;

    struct Node
    {
        QString key;
        QString text;
        int image = 0;
        int parent = kNone;
        std::vector<int> children;
        /// The branch grafted on at this node whose keys it holds (kNone: none).
        int branch = kNone;
    };

    /// Adds a top-level node. Fails (returns kNone) when the key is already used.
    int addTopLevel(const QString& key, const QString& text, int image);
    /// Adds the last child of the node parentKey. Fails when the parent does not exist or the
    /// key is already used.
    int addChild(const QString& parentKey, const QString& key, const QString& text, int image);
    /// The same below the node parent, found already (kNone: fails as a missing parent does).
    int addChildOf(int parent, const QString& key, const QString& text, int image)
    {
        return parent == kNone ? kNone : append(parent, key, text, image);
    }
    /// Sets the text of the node index.
    void setTextOf(int index, const QString& text) { m_nodes[size_t(index)].text = text; }

    int find(const QString& key) const
    {
        const int index = m_index.value(key, kNone);
        return index != kNone || m_branches.empty() ? index : findInBranch(key);
    }
    bool setText(const QString& key, const QString& text);
    /// Gives a node a new key; it keeps its place among its siblings. Fails when oldKey does not
    /// exist or newKey is already used.
    bool rekey(const QString& oldKey, const QString& newKey);
    void clear();
    /// Makes room for about this many nodes.
    void reserve(int nodes)
    {
        m_nodes.reserve(size_t(nodes));
        m_row.reserve(size_t(nodes));
        m_index.reserve(nodes);
    }

    /// Hangs a tree built on its own below the node at: branch's one top-level node stands for
    /// at (it must have at's key); its text becomes at's and its children at's last children,
    /// with their keys, their order and their own look-up. Every other key of branch must begin
    /// with at's key and "/", and no key of this tree but at's may begin so: then a branch can be
    /// built apart (on another thread) and its keys need not be taken into this tree's index.
    /// False, and nothing changed, when branch is not such a tree.
    [[nodiscard]] bool graft(int at, KeyedTree&& branch);

    int size() const { return int(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    const Node& node(int index) const { return m_nodes[size_t(index)]; }
    const std::vector<int>& topLevel() const { return m_topLevel; }
    /// The place of a node among its siblings.
    int row(int index) const { return m_row[size_t(index)]; }
    /// The top-level ancestor's child on the path to index (the node itself when its parent is
    /// top level); kNone for a top-level node.
    int ancestorBelowTop(int index) const;

    /// Depth-first pre-order walk.
    template <typename F> void walk(F&& visit) const
    {
        for (int top : m_topLevel)
            walkFrom(top, 0, visit);
    }

private:
    template <typename F> void walkFrom(int index, int depth, F& visit) const
    {
        visit(index, depth);
        for (int child : m_nodes[size_t(index)].children)
            walkFrom(child, depth + 1, visit);
    }
    int append(int parent, const QString& key, const QString& text, int image);
    bool contains(const QString& key) const { return find(key) != kNone; }
    /// A key not in the index: looked up in the branch of the node whose key it begins with.
    int findInBranch(const QString& key) const;

    struct Branch
    {
        QHash<QString, int> index; // the branch's own indexes
        int offset = 0;            // what turns them into this tree's
    };

    std::vector<Node> m_nodes;
    std::vector<int> m_row;
    std::vector<int> m_topLevel;
    QHash<QString, int> m_index;
    std::vector<Branch> m_branches;
};

} // namespace kivra::platform
