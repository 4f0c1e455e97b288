#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace kivra::widgets {

/// A menu entry named as the windows name their entries (so tests and readers find it), with
/// its caption, an optional shortcut and what it does.
template <typename Context, typename Action>
QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                      Context* context, Action action)
{
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    if (!key.isEmpty())
        entry->setShortcut(key);
    QObject::connect(entry, &QAction::triggered, context, action);
    return entry;
}

} // namespace kivra::widgets
