#pragma once

#include "platform/keyedtree.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <vector>

namespace kivra::widgets {

/// Shows a KeyedTree. The tree is owned elsewhere; call reset() after it has changed.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeModel(const platform::KeyedTree& tree, QObject* parent = nullptr)
        : QAbstractItemModel(parent), m_tree(&tree)
    {
    }

    /// Pictures by image number (index 0 is picture 1).
    void setImages(std::vector<QIcon> images) { m_images = std::move(images); }
    void reset(const platform::KeyedTree& tree);
    void reset() { reset(*m_tree); }
    /// Children made when first wanted: waits(node) tells whether a node's children wait to be
    /// made (it has some, then), grow(node) makes them in the tree. A node's children are made
    /// before anyone is told how many it has.
    void setChildrenOnDemand(std::function<bool(int)> waits, std::function<void(int)> grow)
    {
        m_waits = std::move(waits);
        m_grow = std::move(grow);
    }

    QModelIndex indexOfNode(int node) const;
    int nodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static constexpr int KeyRole = Qt::UserRole + 1;

private:
    /// The children of the node of parent, made first when they wait.
    const std::vector<int>& childrenOf(const QModelIndex& parent) const;

    const platform::KeyedTree* m_tree;
    std::function<bool(int)> m_waits;
    std::function<void(int)> m_grow;
    std::vector<QIcon> m_images;
};

} // namespace kivra::widgets
