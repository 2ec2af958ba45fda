// How a measuring child waits, the program's and the bare window's alike: until its window is
// on the screen, and for a while with its events running.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace bench {

// Runs the events until the window manager has mapped the widget's window and the platform
// has said so.
inline void waitExposed(const QWidget& widget)
{
    while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the events for ms milliseconds: the window manager frames the window meanwhile, and the
// program centres itself in that frame.
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
