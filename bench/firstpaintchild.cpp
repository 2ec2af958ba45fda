// The child whose start the bench times: it starts exactly as the program does and prints the
// monotonic clock at the surface's first paint, so the program itself needs no hook for it.
#include "app/frmmain.h"
#include "app/startup.h"

#include <QEvent>
#include <chrono>
#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    FirstPaintReport report;
    return app::runProgram(argc, argv, [&report](frmMain& form) {
        form.findChild<QWidget*>(QStringLiteral("picDisplay"))->installEventFilter(&report);
    });
}
