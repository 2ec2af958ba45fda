// Child processes: the first-paint child and the memory child.
#include "bench/children.h"

#include <QProcess>
#include <chrono>
#include <cstdint>
#include <optional>

namespace bench {

namespace {

std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The first-paint child prints "first-paint <ns>" on the steady clock, which is the system's
// monotonic clock and so comparable across processes.
std::optional<double> oneFirstPaint(const QString& program)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::int64_t start = monotonicNs();
    child.start(program, {});
    std::optional<double> ms;
    while (!ms && child.waitForReadyRead(10000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("first-paint "))
                ms = static_cast<double>(line.mid(12).toLongLong() - start) / 1e6;
        }
    }
    child.terminate();
    if (!child.waitForFinished(5000))
        child.kill();
    child.waitForFinished(1000);
    return ms;
}

} // namespace

Samples firstPaintMs(const QString& program, int launches)
{
    Samples samples;
    oneFirstPaint(program); // the first start fills the caches; a user's starts find them full
    for (int i = 0; i < launches; ++i)
        if (const auto ms = oneFirstPaint(program))
            samples.add(*ms);
    return samples;
}

double childPeakMb(const QString& program, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, { QString::number(count) });
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return 0;
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("peak-mb "))
            return line.mid(8).toDouble();
    return 0;
}

} // namespace bench
