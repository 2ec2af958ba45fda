// Prints the monotonic clock at the first paint of the widget it watches, for the bench's
// start-up figure: the program's child and the bare window's report alike.
#pragma once

#include <QEvent>
#include <QObject>
#include <chrono>
#include <cstdio>

namespace bench {

class FirstPaintReport final : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-paint %lld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace bench
