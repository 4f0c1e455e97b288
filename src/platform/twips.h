#pragma once

#include <QWidget>

namespace kivra::platform {

/// Twips to pixels at the screen's logical resolution (1440 twips per inch).
inline int twipsToPixelsX(const QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }
inline int twipsToPixelsY(const QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

/// Places a secondary window at a fixed offset in twips from the main window's top-left corner.
inline void placeBeside(QWidget* window, const QWidget* mainWindow, int rightTwips, int downTwips)
{
    if (!mainWindow)
        return;
    const QPoint origin = mainWindow->frameGeometry().topLeft();
    window->move(origin + QPoint(twipsToPixelsX(mainWindow, rightTwips), twipsToPixelsY(mainWindow, downTwips)));
}

} // namespace kivra::platform
