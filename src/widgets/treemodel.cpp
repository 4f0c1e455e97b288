#include "treemodel.h"

namespace kivra::widgets {

void TreeModel::reset(const platform::KeyedTree& tree)
{
    beginResetModel();
    m_tree = &tree;
    endResetModel();
}

QModelIndex TreeModel::indexOfNode(int node) const
{
    if (node == platform::KeyedTree::kNone || node >= m_tree->size())
        return {};
    return createIndex(m_tree->row(node), 0, quintptr(node));
}

int TreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? int(index.internalId()) : platform::KeyedTree::kNone;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& siblings = parent.isValid() ? m_tree->node(nodeOf(parent)).children : m_tree->topLevel();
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
    return int(parent.isValid() ? m_tree->node(nodeOf(parent)).children.size() : m_tree->topLevel().size());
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
