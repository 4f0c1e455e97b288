#include "keyedtree.h"

namespace kivra::platform {

int KeyedTree::append(int parent, const QString& key, const QString& text, int image)
{
    if (m_index.contains(key))
        return kNone;
    const int index = int(m_nodes.size());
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
    if (index == kNone || m_index.contains(newKey))
        return false;
    m_index.remove(oldKey);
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
