/*
 * Presents a KeyedTree owned elsewhere as a one-column Qt item model. Each index carries its tree
 * node number as its internal id, so index, parent and data all read the node straight back
 * through nodeOf. Children are reached only through childrenOf, which first grows a node whose
 * children still wait, using the callbacks set for children on demand. hasChildren answers for
 * waiting nodes without growing them.
 */
#include "treemodel.h"

namespace kivra::widgets {

void TreeModel::reset(const platform::KeyedTree& tree)
{
    // The pointer changes between begin and end, so views drop every index into the old tree
    // before the new one is read.
    beginResetModel();
    m_tree = &tree;
    endResetModel();
}

QModelIndex TreeModel::indexOfNode(int node) const
{
    // An absent or out-of-range node gives the invalid index, which is the root; top-level nodes'
    // parents resolve to it this way.
    if (node == platform::KeyedTree::kNone || node >= m_tree->size())
        return {};
    // The node's row among its siblings comes from the tree, so indexes made here match those made
    // by index().
    return createIndex(m_tree->row(node), 0, quintptr(node));
}

int TreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? int(index.internalId()) : platform::KeyedTree::kNone;
}

const std::vector<int>& TreeModel::childrenOf(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_tree->topLevel();
    const int node = nodeOf(parent);
    // A const method changes the tree here. The children are made before their count or any of
    // them is returned.
    if (m_waits && m_waits(node))
        m_grow(node);
    return m_tree->node(node).children;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& siblings = childrenOf(parent);
    if (size_t(row) >= siblings.size())
        return {};
    return createIndex(row, 0, quintptr(siblings[size_t(row)]));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(m_tree->node(nodeOf(child)).parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(parent).size());
}

bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    // Asked for every node a view shows: children that wait are not made for it.
    if (parent.isValid() && m_waits && m_waits(nodeOf(parent)))
        return parent.column() == 0;
    return rowCount(parent) > 0;
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const platform::KeyedTree::Node& node = m_tree->node(nodeOf(index));
    switch (role) {
    case Qt::DisplayRole:
        return node.text;
    case Qt::DecorationRole:
        // Image numbers count from 1: image 3 shows m_images[2]. Zero, negatives and numbers past
        // the list show no picture.
        if (node.image >= 1 && size_t(node.image) <= m_images.size())
            return m_images[size_t(node.image - 1)];
        return {};
    case KeyRole:
        return node.key;
    default:
        return {};
    }
}

} // namespace kivra::widgets
