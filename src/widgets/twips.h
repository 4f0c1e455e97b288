#pragma once

#include <QPushButton>
#include <QWidget>

namespace kivra::widgets {

/// Twips to pixels at the screen's logical resolution (1440 twips per inch).
inline int twipsToPixelsX(const QWidget* w, int twips)
{
    return twips * w->logicalDpiX() / 1440;
}
inline int twipsToPixelsY(const QWidget* w, int twips)
{
    return twips * w->logicalDpiY() / 1440;
}

/// Shows a window and brings it in front of the others, with the focus.
inline void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

/// Places a secondary window at a fixed offset in twips from the main window's top-left corner.
inline void placeBeside(QWidget* window, const QWidget* mainWindow, int rightTwips, int downTwips)
{
    if (!mainWindow)
        return;
    const QPoint origin = mainWindow->frameGeometry().topLeft();
    window->move(origin + QPoint(twipsToPixelsX(mainWindow, rightTwips), twipsToPixelsY(mainWindow, downTwips)));
}

/// The height of a row of toolbar buttons: heightTwips, never lower than the font's text needs
/// (at 96 dpi 255 twips is 17 pixels).
inline int buttonRowHeight(const QWidget* w, int heightTwips)
{
    return qMax(twipsToPixelsY(w, heightTwips), w->fontMetrics().height() + 6);
}

/// Places a toolbar button at leftTwips in the top row of the given height, at least widthTwips
/// wide and wide enough for its text; Tab reaches it, a click does not take the focus.
inline void placeToolButton(QPushButton* button, const QWidget* w, int leftTwips, int widthTwips, int rowHeight)
{
    const int width = qMax(twipsToPixelsX(w, widthTwips), w->fontMetrics().horizontalAdvance(button->text()) + 12);
    button->setGeometry(twipsToPixelsX(w, leftTwips), 0, width, rowHeight);
    button->setFocusPolicy(Qt::TabFocus);
}

} // namespace kivra::widgets
