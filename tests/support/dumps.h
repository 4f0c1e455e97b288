#pragma once

#include "platform/keyedtree.h"
#include "platform/sheet.h"

#include <QString>
#include <QStringList>

namespace kivra::test {

/// The tree as golden text: one line per node in pre-order, two blanks per level, then key,
/// TAB, text, TAB, image. Every occurrence of dir (a project directory) is shown as "@/".
inline QString dumpTree(const platform::KeyedTree& tree, const QString& dir = {})
{
    QString out;
    tree.walk([&](int index, int depth) {
        const platform::KeyedTree::Node& n = tree.node(index);
        out += QString(depth * 2, u' ') + n.key + u'\t' + n.text + u'\t' + QString::number(n.image) + u'\n';
    });
    if (!dir.isEmpty())
        out.replace(dir, QStringLiteral("@/"));
    return out;
}

/// The grid as golden text: one line per row, cells joined by "|". Every occurrence of dir is
/// shown as "@/" (pass the directory as the grid holds it, upper-cased).
inline QString dumpGrid(const platform::Sheet& sheet, const QString& dir = {})
{
    QString out;
    for (int r = 0; r < sheet.rowCount(); ++r)
        out += sheet.rowCells(r).join(u'|') + u'\n';
    if (!dir.isEmpty())
        out.replace(dir, QStringLiteral("@/"));
    return out;
}

} // namespace kivra::test
