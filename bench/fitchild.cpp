// The child whose fittings the bench times: it starts as the program does, runs the builds its
// arguments name, each from the state the one before left, and reports the figures of the
// named ones and the sizes its window took, for the floor to step through; under X a second
// client judges the screen's pictures of the window during each named build, but where the
// screen is not the server's own (--no-screen). --time-only leaves out every second client, for
// the pace's table, which times the program alone as it times the bare window alone.
//   sortbild-bench-fit [--no-screen | --time-only] COUNT[:NAME]...
//                                          e.g. 650:fresh.grow 10:fresh.shrink 159 650:state.grow
#include "app/frmmain.h"
#include "app/startup.h"
#include "app/tests/drive.h"
#include "bench/childwaits.h"
#include "bench/eventcounter.h"
#include "bench/figures.h"
#include "bench/framelayouts.h"
#include "bench/frameprobe.h"
#include "bench/serverfigures.h"
#include "bench/serverwatch.h"
#include "bench/settings.h"
#include "toolkit/surface.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Step
{
    int count = 0;
    std::string name; // empty: a build that only sets the state for the next
};

// The sizes the window took, in the order it took them.
class SizeLog final : public QObject
{
public:
    explicit SizeLog(QWidget& window)
        : m_window(window)
    {
        m_window.installEventFilter(this);
    }
    ~SizeLog() override { m_window.removeEventFilter(this); }

    std::vector<QSize> sizes;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        return false;
    }

private:
    QWidget& m_window;
};

void report(const Step& step, const char* what, double value)
{
    std::printf(
        "figure fit.%s.%s %s %.9g - 1\n", step.name.c_str(), what, bench::programVariant, value);
}

void reportSizes(const Step& step, QSize before, const std::vector<QSize>& sizes)
{
    std::printf("sizes %s %d,%d", step.name.c_str(), before.width(), before.height());
    for (const QSize size : sizes)
        std::printf(" %d,%d", size.width(), size.height());
    std::printf("\n");
}

// The build's pictures on the screen, against the layout of each size the window took.
class FrameWatch
{
public:
    FrameWatch(bench::FrameProbe& probe, QWidget& form)
        : m_probe(probe)
        , m_layouts(form, *form.findChild<QWidget*>(QStringLiteral("picDisplay")),
              *form.findChild<QWidget*>(QStringLiteral("fraConf")))
        , m_face(form.palette().color(QPalette::Window).rgb() & 0xFFFFFFu)
    {
        m_probe.watch(
            static_cast<std::uint32_t>(form.winId()), m_layouts.row(), m_layouts.column());
        m_edges = m_layouts.edges(m_face);
        m_probe.start();
    }

    // The fitting has ended: the copies go on while the window lands.
    bench::FittingFrames figures(const char* name)
    {
        const auto end = std::chrono::steady_clock::now();
        bench::settle(bench::landingMs);
        return bench::judgeFitting(name, m_probe.stop(), end, m_layouts.layouts(), m_edges, m_face,
            m_layouts.row(), m_layouts.column(), m_probe.composited());
    }

private:
    bench::FrameProbe& m_probe;
    bench::FrameLayouts m_layouts;
    std::uint32_t m_face;
    bench::FrameEdges m_edges;
};

void timedBuild(
    frmMain& form, const Step& step, bench::ServerWatch* watch, bench::FrameProbe* probe)
{
    auto& surface = *form.findChild<toolkit::Surface*>(QStringLiteral("picDisplay"));
    bench::EventCounter surfaceResizes(surface, { QEvent::Resize });
    const QSize windowBefore = form.size();
    const QSize innerBefore(surface.innerWidth(), surface.innerHeight());
    const float widthBefore = form.outerWidth();
    const int pixelResizesBefore = form.pixelResizes();
    if (watch)
        watch->take();
    SizeLog sizes(form);
    std::optional<FrameWatch> frames;
    if (probe)
        frames.emplace(*probe, form);
    const auto start = Clock::now();
    drive::build(form, step.count);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frames) {
        const bench::FittingFrames pictures = frames->figures(step.name.c_str());
        report(step, "frames_wrong_pct", pictures.during.wrongPct);
        report(step, "frames_band_px", pictures.during.widestBand);
        report(step, "frames_landing_wrong_pct", pictures.landing.wrongPct);
        report(step, "frames_landing_band_px", pictures.landing.widestBand);
        if (const int unjudged = pictures.during.unjudged + pictures.landing.unjudged)
            std::fprintf(
                stderr, "fit.%s: %d copies at a size of no layout\n", step.name.c_str(), unjudged);
    }

    report(step, "seconds", seconds);
    report(step, "turns_per_s",
        std::abs(static_cast<double>(form.outerWidth() - widthBefore)) / seconds);
    // Each turn moves the width and the height by at most one pixel, so every pixel between
    // the old and the new size is one changed value.
    const int steps = std::abs(surface.innerWidth() - innerBefore.width())
        + std::abs(surface.innerHeight() - innerBefore.height());
    if (steps)
        report(
            step, "surface_resizes_per_change", static_cast<double>(surfaceResizes.count) / steps);
    if (const int changes = form.pixelResizes() - pixelResizesBefore)
        report(
            step, "window_resizes_per_change", static_cast<double>(sizes.sizes.size()) / changes);
    if (watch) {
        const bench::ServerFigures server = bench::serverFigures(watch->take());
        report(step, "sizes", server.sizes);
        report(step, "longest_gap_ms", server.longestGapMs);
        report(step, "geometry_per_frame", server.geometryPerFrame);
        report(step, "paints_per_frame", server.paintsPerFrame);
        report(step, "hints_per_geometry", server.hintsPerGeometry);
    }
    reportSizes(step, windowBefore, sizes.sizes);
    std::fflush(stdout);
}

void run(frmMain& form, const std::vector<Step>& steps, bool copyScreen, bool watchServer)
{
    bench::waitExposed(form);
    bench::settle(500);
    std::unique_ptr<bench::ServerWatch> watch;
    std::unique_ptr<bench::FrameProbe> probe;
    if (watchServer && QGuiApplication::platformName() == QLatin1String("xcb")) {
        watch = std::make_unique<bench::ServerWatch>();
        if (watch->connected())
            watch->watch(static_cast<std::uint32_t>(form.winId()));
        else
            watch.reset();
        if (copyScreen)
            probe = std::make_unique<bench::FrameProbe>();
        if (probe && !probe->connected())
            probe.reset();
    }
    for (const Step& step : steps) {
        if (step.name.empty())
            drive::build(form, step.count);
        else
            timedBuild(form, step, watch.get(), probe.get());
    }
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Step> steps;
    bool copyScreen = true;
    bool watchServer = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--no-screen") {
            copyScreen = false;
            continue;
        }
        if (argument == "--time-only") {
            copyScreen = false;
            watchServer = false;
            continue;
        }
        const auto colon = argument.find(':');
        steps.push_back({ std::atoi(argument.c_str()),
            colon == std::string::npos ? std::string() : argument.substr(colon + 1) });
    }
    return app::runProgram(argc, argv, [&steps, copyScreen, watchServer](frmMain& form) {
        QTimer::singleShot(0, &form, [&form, &steps, copyScreen, watchServer] {
            run(form, steps, copyScreen, watchServer);
        });
    });
}
