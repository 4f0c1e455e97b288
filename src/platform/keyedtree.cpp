/*
 * Keeps a tree in one flat vector of nodes, with each node's row among its siblings and a hash
 * from key to index. find looks in that hash first, and once branches are grafted, in a branch's
 * own hash with the branch's offset added. Keys stay unique across the tree and all its branches,
 * which is checked before any append or rekey.
 */
#include "keyedtree.h"

namespace kivra::platform {

int KeyedTree::append(int parent, const QString& key, const QString& text, int image)
{
    // contains also looks in grafted branches, so a key that a branch holds is refused too.
    if (contains(key))
        return kNone;
    const int index = int(m_nodes.size());
    // The new node's row is its siblings' count before it is added, so rows run 0, 1, 2 in the
    // order of adding.
    std::vector<int>& siblings = parent == kNone ? m_topLevel : m_nodes[size_t(parent)].children;
    m_row.push_back(int(siblings.size()));
    siblings.push_back(index);
    m_nodes.push_back(Node{key, text, image, parent, {}});
    m_index.insert(key, index);
    return index;
}

int KeyedTree::addTopLevel(const QString& key, const QString& text, int image)
{
    return append(kNone, key, text, image);
}

int KeyedTree::addChild(const QString& parentKey, const QString& key, const QString& text, int image)
{
    const int parent = find(parentKey);
    if (parent == kNone)
        return kNone;
    return append(parent, key, text, image);
}

bool KeyedTree::setText(const QString& key, const QString& text)
{
    const int index = find(key);
    if (index == kNone)
        return false;
    m_nodes[size_t(index)].text = text;
    return true;
}

bool KeyedTree::rekey(const QString& oldKey, const QString& newKey)
{
    const int index = find(oldKey);
    if (index == kNone || contains(newKey))
        return false;
    // A key that is missing from the main index can only be in a branch's index. It is removed
    // there, and the node, which keeps its index, is reached from now on through the main index.
    if (m_index.remove(oldKey) == 0)
        for (Branch& branch : m_branches)
            branch.index.remove(oldKey);
    m_index.insert(newKey, index);
    m_nodes[size_t(index)].key = newKey;
    return true;
}

void KeyedTree::clear()
{
    m_nodes.clear();
    m_row.clear();
    m_topLevel.clear();
    m_index.clear();
    m_branches.clear();
}

bool KeyedTree::graft(int at, KeyedTree&& branch)
{
    // A branch is built from its top node, so that node comes first.
    if (branch.m_topLevel.size() != 1 || branch.m_topLevel.front() != 0 || !branch.m_branches.empty() ||
        branch.m_nodes.front().key != m_nodes[size_t(at)].key)
        return false;
    // The minus one is there because branch node 0 is not copied but merged into at. With 10 nodes
    // here, branch node 1 becomes node 10.
    const int offset = int(m_nodes.size()) - 1; // branch node i becomes node i + offset
    Node& top = branch.m_nodes.front();
    // at may already have children; the top's children follow them, so their rows shift by this
    // count.
    const int firstRow = int(m_nodes[size_t(at)].children.size());
    m_nodes[size_t(at)].text = std::move(top.text);
    for (int child : top.children)
        m_nodes[size_t(at)].children.push_back(child + offset);
    for (size_t i = 1; i < branch.m_nodes.size(); ++i) {
        Node& node = branch.m_nodes[i];
        const bool belowTop = node.parent == 0;
        node.parent = belowTop ? at : node.parent + offset;
        for (int& child : node.children)
            child += offset;
        // Only the top's children shift their rows; deeper nodes keep theirs, since all their
        // siblings came from the branch.
        m_row.push_back(belowTop ? firstRow + branch.m_row[i] : branch.m_row[i]);
        m_nodes.push_back(std::move(node));
    }
    // at's key stays only in the main index; the branch index keeps every other key with its
    // branch-local index.
    branch.m_index.remove(m_nodes[size_t(at)].key);
    m_nodes[size_t(at)].branch = int(m_branches.size());
    m_branches.push_back({std::move(branch.m_index), offset});
    branch.clear();
    return true;
}

int KeyedTree::findInBranch(const QString& key) const
{
    // The node of the longest key that the key begins with, then "/".
    for (qsizetype slash = key.lastIndexOf(u'/'); slash > 0; slash = key.lastIndexOf(u'/', slash - 1)) {
        const int holder = m_index.value(key.first(slash), kNone);
        if (holder == kNone)
            continue;
        const int branch = m_nodes[size_t(holder)].branch;
        if (branch == kNone)
            continue; // a node given its key after the graft
        const Branch& b = m_branches[size_t(branch)];
        const int local = b.index.value(key, kNone);
        // The first holder that has a branch decides: a key its branch lacks is not sought in a
        // shorter prefix's branch.
        return local == kNone ? kNone : local + b.offset;
    }
    return kNone;
}

int KeyedTree::ancestorBelowTop(int index) const
{
    if (index == kNone || node(index).parent == kNone)
        return kNone;
    while (node(node(index).parent).parent != kNone)
        index = node(index).parent;
    return index;
}

} // namespace kivra::platform
