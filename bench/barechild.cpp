// The floor the bench measures the program against: a bare Qt window with every widget the
// program's window has after a build of 650 (a line edit, a label, five buttons and a separator
// line in a group box, a list of 651 lines, a black area of 652 x 652 pixels with 651 points
// that it keeps as a bitmap), in the program's look, and nothing else of the program.
//   sortbild-bench-bare first-paint   prints "first-paint <ns>" at the list's first paint
//   sortbild-bench-bare memory W H    at W x H pixels, driven as the program's memory child
//                                     drives its window: prints "peak-mb <MB>" after it
//   sortbild-bench-bare steps FILE    steps the window through the sizes of each "sizes" line
//                                     of FILE, as the program's fitting took them, and prints
//                                     the time each took as a floor figure
//   sortbild-bench-bare frames FILE   steps through the same sizes one a display frame, while
//                                     a second X client judges the screen's pictures of it
//   sortbild-bench-bare first FILE    the same, handing the X server each next size's picture
//                                     as the window's background (forget gravity) before it
//                                     asks for the size: the floor of the wrong pictures
//   sortbild-bench-bare paced FILE    steps through the same sizes one a display frame, each at
//                                     its frame's start, and prints the time each fitting took
//                                     until its last size was answered and painted
#include "app/tests/userinput.h"
#include "bench/childwaits.h"
#include "bench/firstpaintreport.h"
#include "bench/framelayouts.h"
#include "bench/frameprobe.h"
#include "bench/process.h"
#include "bench/settings.h"
#include "toolkit/look.h"

#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr int values = 651; // a build of 650 holds the slots 0 to 650

// Black, with one yellow point a value. Like the program's surface it keeps its pixels, which a
// sort draws one at a time and an expose must not lose, in the least Qt keeps two colours in:
// a bitmap, which Qt paints with the pen where its bits are set.
class PointArea : public QWidget
{
public:
    PointArea()
        : m_points(values + 1, values + 1)
    {
        setFixedSize(m_points.size());
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        m_points.clear();
        QPainter painter(&m_points);
        painter.setPen(Qt::color1);
        for (int i = 0; i < values; ++i)
            painter.drawPoint(i, (i * 7919) % values);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::yellow);
        painter.drawPixmap(0, 0, m_points);
    }

private:
    QBitmap m_points;
};

struct BareWindow
{
    QWidget window;
    QLineEdit* count = nullptr;
    QList<QPushButton*> commands;
    QListWidget* list = nullptr;
    PointArea* plot = nullptr;
    QGroupBox* frame = nullptr;

    BareWindow()
    {
        frame = new QGroupBox(QStringLiteral("Sortierung"));
        auto* controls = new QVBoxLayout;
        count = new QLineEdit(QStringLiteral("159"));
        controls->addWidget(count);
        controls->addWidget(new QLabel(QStringLiteral("Anzahl (10-650)")));
        commands.append(new QPushButton(QStringLiteral("Build Array")));
        controls->addWidget(commands.back());
        auto* separator = new QFrame;
        separator->setFrameShape(QFrame::HLine);
        controls->addWidget(separator);
        for (const char* caption :
            { "Auswahlverfahren", "Austauschverfahren", "ShellSort", "QuikSort" }) {
            commands.append(new QPushButton(QString::fromLatin1(caption)));
            controls->addWidget(commands.back());
        }
        list = new QListWidget;
        fillList();
        for (QPushButton* command : commands)
            QObject::connect(command, &QPushButton::clicked, list, [this] { runCommand(); });
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->addLayout(controls);
        frameLayout->addWidget(list);
        auto* column = new QVBoxLayout;
        column->addWidget(frame);
        column->addStretch(1);
        // No margins, so that the window takes the program's size exactly: with them its
        // least height was 10 pixels more than the program's window after a build of 650.
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        plot = new PointArea;
        layout->addWidget(plot);
        layout->addLayout(column);
    }

    void fillList()
    {
        list->clear();
        for (int i = 0; i < values; ++i)
            list->addItem(QString::number(i));
    }

    // What a command of the program does to these widgets: every command button disabled while
    // it runs, with the window painted meanwhile, and the list filled again with the result.
    void runCommand()
    {
        for (QPushButton* command : commands)
            command->setEnabled(false);
        bench::settle(50);
        fillList();
        for (QPushButton* command : commands)
            command->setEnabled(true);
        bench::settle(50);
    }
};

void showExposed(QWidget& window)
{
    window.show();
    bench::waitExposed(window);
}

// A step as the program's fitting makes it: the new size, then the pump a few times over.
double stepThrough(QWidget& window, const QList<QSize>& sizes)
{
    constexpr int pumpsAStep = 15;
    const auto start = std::chrono::steady_clock::now();
    for (const QSize size : sizes) {
        window.setFixedSize(size);
        for (int pump = 0; pump < pumpsAStep; ++pump)
            QCoreApplication::processEvents();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same sizes at the program's pace, one a display frame, each painted as Qt paints it.
void paceThrough(QWidget& window, const QList<QSize>& sizes)
{
    constexpr int frameMs = 16;
    for (const QSize size : sizes) {
        window.setFixedSize(size);
        bench::settle(frameMs);
    }
}

// The events handled until deadline, woken to the nanosecond by a timerfd as the program's
// pace is, so that the two step alike.
class FrameWait
{
public:
    FrameWait()
        : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
        , m_notifier(m_fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] {
            std::uint64_t expirations = 0;
            (void)!::read(m_fd, &expirations, sizeof expirations);
        });
    }
    ~FrameWait() { ::close(m_fd); }

    void until(std::chrono::steady_clock::time_point deadline)
    {
        const auto since = deadline.time_since_epoch();
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        itimerspec expiry {};
        expiry.it_value.tv_sec = seconds.count();
        expiry.it_value.tv_nsec
            = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
        while (std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    int m_fd;
    QSocketNotifier m_notifier;
};

// The sizes the X server has given the window, as its platform window hears of them.
class Answers final : public QObject
{
public:
    explicit Answers(QWindow& window)
        : m_window(window)
    {
        m_window.installEventFilter(this);
    }
    ~Answers() override { m_window.removeEventFilter(this); }
    QSize last;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && event->spontaneous())
            last = static_cast<QResizeEvent*>(event)->size();
        return false;
    }

private:
    QWindow& m_window;
};

// The program's pace without its program: each size at the start of its display frame, the
// events handled in between, and the fitting over once the server has given the last size and
// the window has painted at it, as the program's build ends on its last size answered.
double pacedThrough(QWidget& window, const QList<QSize>& sizes)
{
    constexpr auto frame = std::chrono::milliseconds(16);
    constexpr auto answerLimit = std::chrono::milliseconds(250);
    FrameWait wait;
    Answers answers(*window.windowHandle());
    const auto start = std::chrono::steady_clock::now();
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        wait.until(start + i * frame);
        window.setFixedSize(sizes[i]);
        QCoreApplication::processEvents();
    }
    const auto limit = std::chrono::steady_clock::now() + answerLimit;
    while (answers.last != sizes.back() && std::chrono::steady_clock::now() < limit)
        wait.until(std::min(limit, std::chrono::steady_clock::now() + frame));
    window.repaint();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The picture-first step done the plain way: the window's picture at the next size, rendered
// from a twin that no screen shows, goes into a server pixmap that becomes the window's
// background with forget gravity, and only then is the size asked for, over the same
// connection, so that the server fills the window with that picture as it takes the size.
class PictureFirst
{
public:
    PictureFirst(QWidget& window, QWidget& twin)
        : m_window(window)
        , m_twin(twin)
    {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            m_x = x11->connection();
        if (!m_x)
            return;
        m_id = static_cast<xcb_window_t>(m_window.winId());
        m_gc = xcb_generate_id(m_x);
        xcb_create_gc(m_x, m_gc, m_id, 0, nullptr);
        m_twin.setAttribute(Qt::WA_DontShowOnScreen);
        m_twin.show();
    }
    ~PictureFirst()
    {
        if (m_x)
            xcb_free_gc(m_x, m_gc);
    }
    bool ready() const { return m_x != nullptr; }

    void step(QSize size)
    {
        m_twin.setFixedSize(size);
        QCoreApplication::sendPostedEvents(&m_twin, QEvent::LayoutRequest);
        if (m_twin.layout())
            m_twin.layout()->activate();
        const QImage image = m_twin.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const xcb_pixmap_t pixmap = xcb_generate_id(m_x);
        const auto width = static_cast<std::uint16_t>(image.width());
        const auto height = static_cast<std::uint16_t>(image.height());
        xcb_create_pixmap(m_x, 24, pixmap, m_id, width, height);
        const std::uint32_t most = xcb_get_maximum_request_length(m_x) * 4 - 64;
        const auto line = static_cast<std::uint32_t>(image.bytesPerLine());
        const int rows = std::max<int>(1, static_cast<int>(most / line));
        for (int top = 0; top < image.height(); top += rows) {
            const int band = std::min(rows, image.height() - top);
            xcb_put_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, m_gc, width,
                static_cast<std::uint16_t>(band), 0, static_cast<std::int16_t>(top), 0, 24,
                line * static_cast<std::uint32_t>(band), image.constScanLine(top));
        }
        const std::uint32_t attributes[] = { pixmap, XCB_GRAVITY_BIT_FORGET };
        xcb_change_window_attributes(
            m_x, m_id, XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY, attributes);
        xcb_free_pixmap(m_x, pixmap);
        xcb_flush(m_x);
        m_window.setFixedSize(size);
    }

private:
    QWidget& m_window;
    QWidget& m_twin;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_id = 0;
    xcb_gcontext_t m_gc = 0;
};

// Each "sizes" line of the file, by its name, its first size and the sizes after it.
template <class Each> int forEachFitting(QWidget& window, const char* path, Each each)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    showExposed(window);
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() < 3 || fields[0] != "sizes")
            continue;
        QList<QSize> sizes;
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const QList<QByteArray> pair = fields[i].split(',');
            sizes.append(QSize(pair.value(0).toInt(), pair.value(1).toInt()));
        }
        window.setFixedSize(sizes.takeFirst());
        bench::settle(200);
        each(fields[1].constData(), sizes);
        std::fflush(stdout);
    }
    return 0;
}

int steps(QWidget& window, const char* path)
{
    return forEachFitting(window, path, [&window](const char* name, const QList<QSize>& sizes) {
        std::printf("figure fit.%s.seconds floor %.9g - 1\n", name, stepThrough(window, sizes));
    });
}

int paced(QWidget& window, const char* path)
{
    return forEachFitting(window, path, [&window](const char* name, const QList<QSize>& sizes) {
        std::printf("figure fit.%s.seconds paced %.9g - 1\n", name, pacedThrough(window, sizes));
    });
}

// variant names the floor's figures: "floor" for Qt's own steps, "first" for the picture first.
int frames(BareWindow& bare, const char* path, PictureFirst* first)
{
    bench::FrameProbe probe;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !probe.connected())
        return 1;
    const char* variant = first ? "first" : "floor";
    const std::uint32_t face = bare.window.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    // A compositor's map animation runs for a while after the window is exposed.
    showExposed(bare.window);
    bench::settle(500);
    return forEachFitting(bare.window, path, [&](const char* name, const QList<QSize>& sizes) {
        const bench::FrameLayouts layouts(bare.window, *bare.plot, *bare.frame);
        probe.watch(
            static_cast<std::uint32_t>(bare.window.winId()), layouts.row(), layouts.column());
        const bench::FrameEdges edges = layouts.edges(face);
        probe.start();
        if (first)
            for (const QSize size : sizes) {
                first->step(size);
                bench::settle(16);
            }
        else
            paceThrough(bare.window, sizes);
        const auto end = std::chrono::steady_clock::now();
        bench::settle(bench::landingMs);
        const std::string floorName = std::string(name) + "." + variant;
        const bench::FittingFrames figures
            = bench::judgeFitting(floorName.c_str(), probe.stop(), end, layouts.layouts(), edges,
                face, layouts.row(), layouts.column(), probe.composited());
        std::printf(
            "figure fit.%s.frames_wrong_pct %s %.9g - 1\n", name, variant, figures.during.wrongPct);
        std::printf(
            "figure fit.%s.frames_band_px %s %d - 1\n", name, variant, figures.during.widestBand);
        std::printf("figure fit.%s.frames_landing_wrong_pct %s %.9g - 1\n", name, variant,
            figures.landing.wrongPct);
        std::printf("figure fit.%s.frames_landing_band_px %s %d - 1\n", name, variant,
            figures.landing.widestBand);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    QApplication application(argc, argv);
    toolkit::applyDesignLook(application);
    BareWindow bare;
    if (std::strcmp(mode, "first-paint") == 0) {
        bench::FirstPaintReport report;
        bare.list->viewport()->installEventFilter(&report);
        bare.window.show();
        return QApplication::exec();
    }
    if (std::strcmp(mode, "memory") == 0 && argc > 3) {
        bare.window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
        showExposed(bare.window);
        bench::settle(200);
        // As the memory child: the count typed, a build and a sort clicked.
        userinput::typeOver(*bare.count, QStringLiteral("650"));
        userinput::click(*bare.commands.front());
        userinput::click(*bare.commands[1]);
        std::printf("peak-mb %.3f\n", bench::peakResidentMb());
        return 0;
    }
    if (std::strcmp(mode, "steps") == 0 && argc > 2)
        return steps(bare.window, argv[2]);
    if (std::strcmp(mode, "frames") == 0 && argc > 2)
        return frames(bare, argv[2], nullptr);
    if (std::strcmp(mode, "paced") == 0 && argc > 2)
        return paced(bare.window, argv[2]);
    if (std::strcmp(mode, "first") == 0 && argc > 2) {
        BareWindow twin;
        PictureFirst first(bare.window, twin.window);
        if (!first.ready())
            return 1;
        const int result = frames(bare, argv[2], &first);
        return result;
    }
    return 2;
}
