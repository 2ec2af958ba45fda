// A build, then a few seconds of rest, counted.
#include "bench/idlebench.h"

#include "app/frmmain.h"
#include "app/tests/drive.h"
#include "bench/eventcounter.h"
#include "bench/process.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>

namespace bench {

// Builds once, lets the window settle, then runs an event loop for the idle time and turns the CPU
// time and events of that span into two figures of one sample each.
std::vector<Figure> measureIdle(frmMain& form, const Settings& settings)
{
    std::vector<Figure> figures;
    drive::build(form, settings.sortCount);
    // Runs the event loop, so what the build left queued is handled before the counter exists.
    QTest::qWait(200);
    EventCounter events(*qApp, {});
    events.window = &form;
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    QEventLoop rest;
    QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(settings.idleSeconds * 1000)),
        &rest, &QEventLoop::quit);
    rest.exec();
    // The time that really passed, as the timer may fire late.
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Samples cpu, rate;
    // 0.05 s of CPU time over 5 s gives 1.
    cpu.add(100 * (cpuSeconds() - cpuBefore) / seconds);
    rate.add(static_cast<double>(events.count) / seconds);
    figures.push_back(figureOf("idle.cpu_pct", programVariant, cpu, false));
    figures.push_back(figureOf("idle.events_per_s", programVariant, rate, false));
    return figures;
}

} // namespace bench
