// The floor the bench measures the program against: a bare Qt window with the program's kinds
// of widgets (a line edit, a label, a button, a group box, a list of 650 lines) beside a black
// area, and nothing of the program.
//   sortbild-bench-bare first-paint   prints "first-paint <ns>" at the list's first paint
//   sortbild-bench-bare memory W H    at W x H pixels: prints "peak-mb <MB>" once painted
//   sortbild-bench-bare steps FILE    steps the window through the sizes of each "sizes" line
//                                     of FILE, as the program's fitting took them, and prints
//                                     the time each took as a floor figure
#include "bench/childwaits.h"
#include "bench/firstpaintreport.h"
#include "bench/process.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

struct BareWindow
{
    QWidget window;
    QListWidget* list = nullptr;

    BareWindow()
    {
        auto* area = new QWidget;
        area->setAutoFillBackground(true);
        QPalette black = area->palette();
        black.setColor(QPalette::Window, Qt::black);
        area->setPalette(black);
        auto* frame = new QGroupBox(QStringLiteral("Frame"));
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(new QLabel(QStringLiteral("Label")));
        frameLayout->addWidget(new QLineEdit(QStringLiteral("159")));
        frameLayout->addWidget(new QPushButton(QStringLiteral("Button")));
        list = new QListWidget;
        for (int i = 0; i <= 650; ++i)
            list->addItem(QString::number(i));
        auto* column = new QVBoxLayout;
        column->addWidget(frame);
        column->addWidget(list);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(area, 1);
        layout->addLayout(column);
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

int steps(QWidget& window, const char* path)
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
        std::printf("figure fit.%s.seconds floor %.9g - 1\n", fields[1].constData(),
            stepThrough(window, sizes));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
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
        std::printf("peak-mb %.3f\n", bench::peakResidentMb());
        return 0;
    }
    if (std::strcmp(mode, "steps") == 0 && argc > 2)
        return steps(bare.window, argv[2]);
    return 2;
}
