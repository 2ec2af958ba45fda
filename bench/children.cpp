// Child processes: the first-paint child, the memory child and the bare window.
#include "bench/children.h"

#include "bench/closerequester.h"
#include "toolkit/quietsizehints.h"

#include <QProcess>
#include <chrono>
#include <cstdint>
#include <cstdio>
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
std::optional<double> oneFirstPaint(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The clock is read before the start, so creating and loading the process count towards the
    // first paint.
    const std::int64_t start = monotonicNs();
    child.start(program, arguments);
    std::optional<double> ms;
    // Each wait gives the child 10 s to write something; if it exits or stays silent the loop ends
    // and ms stays empty. Only whole lines are taken, so a line that arrives in pieces waits in
    // the buffer for its end.
    while (!ms && child.waitForReadyRead(10000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            // The prefix is 12 characters long. With a start of 5000000000, "first-paint
            // 5230000000" leaves 230000000 ns, which is 230 ms.
            if (line.startsWith("first-paint "))
                ms = static_cast<double>(line.mid(12).toLongLong() - start) / 1e6;
        }
    }
    // Reporting the paint does not end the child, so it is asked to quit, gets 5 s, and is then
    // killed. The last wait lets it end before the QProcess goes out of scope.
    child.terminate();
    if (!child.waitForFinished(5000))
        child.kill();
    child.waitForFinished(1000);
    return ms;
}

} // namespace

WithFloor firstPaintMs(const QString& program, const QString& bare, int launches)
{
    WithFloor samples;
    // The first start of each fills the caches; a user's starts find them full.
    oneFirstPaint(program, {});
    oneFirstPaint(bare, { QStringLiteral("first-paint") });
    for (int i = 0; i < launches; ++i) {
        // A launch that reports nothing adds no sample, so the two sets can differ in size.
        if (const auto ms = oneFirstPaint(program, {}))
            samples.program.add(*ms);
        if (const auto ms = oneFirstPaint(bare, { QStringLiteral("first-paint") }))
            samples.floor.add(*ms);
    }
    return samples;
}

WithFloor peakMemoryMb(const QString& child, const QString& bare, int count, int runs)
{
    WithFloor samples;
    for (int run = 0; run < runs; ++run) {
        const QList<QByteArray> lines = childLines(child, { QString::number(count) }, {});
        QStringList size;
        for (const QByteArray& line : lines) {
            if (line.startsWith("peak-mb "))
                samples.program.add(line.mid(8).toDouble());
            if (line.startsWith("window "))
                size = QString::fromLatin1(line.mid(7)).split(QLatin1Char(' '));
        }
        // The bare window needs a width and a height, as from "window 640 480". Without them the
        // run adds no floor, though its program peak may already be in.
        if (size.size() != 2)
            continue;
        for (const QByteArray& peak :
            childLines(bare, QStringList { QStringLiteral("memory") } + size, "peak-mb "))
            samples.floor.add(peak.toDouble());
    }
    return samples;
}

Samples closeDuringSortMs(const QString& program, int runs)
{
    Samples samples;
    CloseRequester closer;
    if (!closer.connected())
        return samples;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, { QStringLiteral("close") });
        std::optional<std::uint32_t> window;
        // The child prints its window's id once it sorts; an exit or 10 s of silence leaves window
        // empty and the run without a sample.
        while (!window && child.waitForReadyRead(10000)) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("sorting "))
                window = static_cast<std::uint32_t>(line.mid(8).toULongLong());
        }
        // Well inside the sort: ShellSort of 160 values runs for seconds.
        if (window && !child.waitForFinished(300)) {
            closer.requestClose(*window);
            // requestClose returns only after syncing with the server, so sending the request is
            // not in the figure.
            const std::int64_t asked = monotonicNs();
            // A crash, or a child still running after 5 s, gives no sample.
            if (child.waitForFinished(5000) && child.exitStatus() == QProcess::NormalExit)
                samples.add(static_cast<double>(monotonicNs() - asked) / 1e6);
        }
        // Reached with a live child when it named no window or did not close in time; it must be
        // gone before the next run starts.
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(1000);
        }
    }
    return samples;
}

QList<QByteArray> childLines(
    const QString& program, const QStringList& arguments, const QByteArray& tag)
{
    QProcess child;
    child.start(program, arguments);
    // Ten minutes is the limit. A child that could not start, timed out, crashed or returned a
    // nonzero code counts as failed, but its error output is still passed on below before the
    // empty result is returned.
    const bool ran = child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit
        && child.exitCode() == 0;
    // The offscreen platform says at every geometry that it has no size hints to send.
    for (const QByteArray& line : child.readAllStandardError().split('\n'))
        if (!line.isEmpty() && !line.contains(toolkit::sizeHintWarning))
            std::fprintf(stderr, "%s\n", line.constData());
    if (!ran)
        return {};
    QList<QByteArray> lines;
    // The split drops the newlines and leaves an empty piece after the last one. An empty tag
    // matches every piece, that one included, so callers that pass one must pick out their lines
    // themselves.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith(tag))
            lines.append(line.mid(tag.size()));
    return lines;
}

} // namespace bench
