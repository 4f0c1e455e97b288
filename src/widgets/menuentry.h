#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include "platform/uitext.h"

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

/// Builds a window's menu bar: each menu and entry named, captioned, and connected to what it
/// does in the window.
template <typename Window> class MenuBuilder
{
public:
    explicit MenuBuilder(Window* window) : m_window(window) {}

    /// A menu of the menu bar; an empty name leaves it unnamed.
    QMenu* menu(const QString& caption, const QString& name = {})
    {
        QMenu* added = m_window->menuBar()->addMenu(caption);
        if (!name.isEmpty())
            added->setObjectName(name);
        return added;
    }
    /// An entry of menu.
    template <typename Action>
    QAction* operator()(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                        Action action)
    {
        return addMenuEntry(menu, name, caption, key, m_window, action);
    }

private:
    Window* m_window;
};

/// The words of the File menu, the same in every window.
namespace fileMenu {
inline const platform::UiText kMenu{QT_TRANSLATE_NOOP("Kivra", "ﾌｧｲﾙ(&F)")};
inline const platform::UiText kSave{QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄﾌｧｲﾙに保存(&S)")};
inline const platform::UiText kSaveOpen{QT_TRANSLATE_NOOP("Kivra", "ﾃｷｽﾄﾌｧｲﾙに保存した後、開く(&E)")};
inline const platform::UiText kClose{QT_TRANSLATE_NOOP("Kivra", "画面を閉じる(&H)")};
inline const platform::UiText kEnd{QT_TRANSLATE_NOOP("Kivra", "終了(&X)")};
} // namespace fileMenu

} // namespace kivra::widgets
