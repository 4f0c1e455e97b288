#pragma once

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace kivra::widgets {

/// The hourglass and a disabled window for a long operation, both restored on every way out.
class BusyGuard
{
public:
    explicit BusyGuard(QWidget* window) : m_window(window)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_window)
            m_window->setEnabled(false);
    }
    ~BusyGuard()
    {
        if (m_window)
            m_window->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace kivra::widgets
