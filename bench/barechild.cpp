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
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

int frames(BareWindow& bare, const char* path)
{
    bench::FrameProbe probe;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !probe.connected())
        return 1;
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
        paceThrough(bare.window, sizes);
        const auto end = std::chrono::steady_clock::now();
        bench::settle(bench::landingMs);
        const std::string floorName = std::string(name) + ".floor";
        const bench::FittingFrames figures
            = bench::judgeFitting(floorName.c_str(), probe.stop(), end, layouts.layouts(), edges,
                face, layouts.row(), layouts.column(), probe.composited());
        std::printf(
            "figure fit.%s.frames_wrong_pct floor %.9g - 1\n", name, figures.during.wrongPct);
        std::printf("figure fit.%s.frames_band_px floor %d - 1\n", name, figures.during.widestBand);
        std::printf("figure fit.%s.frames_landing_wrong_pct floor %.9g - 1\n", name,
            figures.landing.wrongPct);
        std::printf("figure fit.%s.frames_landing_band_px floor %d - 1\n", name,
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
        return frames(bare, argv[2]);
    return 2;
}
