// The window on screens of 96 and 144 dpi: twips become pixels at the screen's logical dpi,
// captions grow with it, and a point is still one pixel of the surface at exactly (i, value).
// CTest runs it once per screen and names the screen in TST_DPI_SCREEN.
#include "toolkit/look.h"
#include "toolkit/twips.h"
#include "windowprobe.h"

#include <QBackingStore>
#include <QScreen>
#include <QtTest>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

using probe::control;

namespace {

struct Screen
{
    const char* name;
    // What Qt makes of the platform's dpi: without its scaling a 144 dpi screen has 144 logical
    // dpi; with it, 96 logical dpi and 1.5 device pixels to each pixel the program sees.
    qreal logicalDpi;
    qreal devicePixelRatio;
    float twipsPerPixel;
    QSize client;
    QSize clientOnScreen;
    int captionPixels; // the 7.5 point font
};

const Screen screens[] = {
    { "96", 96, 1, 15, { 436, 173 }, { 436, 173 }, 10 },
    { "144", 144, 1, 10, { 654, 260 }, { 654, 260 }, 15 },
    { "144-scaled", 96, 1.5, 15, { 436, 173 }, { 654, 260 }, 10 },
};

const Screen* configuredScreen()
{
    const QString wanted = qEnvironmentVariable("TST_DPI_SCREEN", QStringLiteral("96"));
    for (const Screen& screen : screens)
        if (wanted == QLatin1String(screen.name))
            return &screen;
    return nullptr;
}

// What the window shows on the screen, in device pixels: the buffer the platform flushes to
// it. (The offscreen platform's grabWindow cuts it to the window's size in pixels of the
// program, a third short at 1.5.)
QImage onScreen(const frmMain& form)
{
    const auto* buffer = dynamic_cast<const QImage*>(form.backingStore()->paintDevice());
    return buffer ? *buffer : QImage();
}

using Points = std::set<std::pair<int, int>>;

// The device pixels that a pixel of the form covers at the ratio, wholly or in part: those a
// user may see lit for it.
QRect deviceSpan(QPoint pixel, qreal ratio)
{
    const auto first = [ratio](int at) { return static_cast<int>(std::floor(at * ratio)); };
    const auto last = [ratio](int at) { return static_cast<int>(std::ceil((at + 1) * ratio)) - 1; };
    return QRect(
        QPoint(first(pixel.x()), first(pixel.y())), QPoint(last(pixel.x()), last(pixel.y())));
}

QPoint surfaceOrigin(const frmMain& form)
{
    return control<toolkit::Surface>(form, "picDisplay")->mapTo(&form, QPoint(0, 0));
}

// The device pixels the surface covers.
QRect surfaceOnScreen(const frmMain& form, qreal ratio)
{
    const auto* surface = control<toolkit::Surface>(form, "picDisplay");
    const QPoint origin = surfaceOrigin(form);
    return deviceSpan(origin, ratio)
        .united(deviceSpan(origin + QPoint(surface->width() - 1, surface->height() - 1), ratio));
}

// What is wrong with the surface as the screen shows it, or nothing: a point none of whose
// device pixels is yellow, or a yellow device pixel near no point (one left over from a point
// that has moved on). The toolkit rounds a point's edges either way (Qt 6.8 lays a point one
// device pixel further on than 6.4), so a device pixel next to a point's span is the point's.
QString shownProblem(const frmMain& form, const Points& points, qreal ratio)
{
    const QImage screen = onScreen(form);
    const QPoint origin = surfaceOrigin(form);
    const auto yellow = [&screen](int x, int y) { return screen.pixel(x, y) == qRgb(255, 255, 0); };
    QImage claimed(screen.size(), QImage::Format_Mono);
    claimed.fill(0);
    int unlit = 0;
    for (const auto& [x, y] : points) {
        const QRect span = deviceSpan(origin + QPoint(x, y), ratio);
        bool lit = false;
        for (int dy = span.top(); dy <= span.bottom(); ++dy)
            for (int dx = span.left(); dx <= span.right(); ++dx)
                lit = lit || yellow(dx, dy);
        unlit += lit ? 0 : 1;
        const QRect near = span.adjusted(-1, -1, 1, 1) & claimed.rect();
        for (int dy = near.top(); dy <= near.bottom(); ++dy)
            for (int dx = near.left(); dx <= near.right(); ++dx)
                claimed.setPixel(dx, dy, 1);
    }
    const QRect shown = surfaceOnScreen(form, ratio).adjusted(-1, -1, 1, 1) & screen.rect();
    int stray = 0;
    for (int dy = shown.top(); dy <= shown.bottom(); ++dy)
        for (int dx = shown.left(); dx <= shown.right(); ++dx)
            stray += yellow(dx, dy) && !claimed.pixelIndex(dx, dy) ? 1 : 0;
    if (unlit == 0 && stray == 0)
        return {};
    return QStringLiteral("%1 of %2 points unlit, %3 yellow device pixels near no point")
        .arg(unlit)
        .arg(points.size())
        .arg(stray);
}

} // namespace

class TestDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowKeepsItsDesignSize();
    void controlsScaleWithTwips_data();
    void controlsScaleWithTwips();
    void buildGivesOnePixelAPoint_data();
    void buildGivesOnePixelAPoint();
    void sortedDiagonalReachesTheScreen();

private:
    const Screen* m_screen = nullptr;
    std::unique_ptr<frmMain> m_form;
};

void TestDpi::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English));
    toolkit::applyDesignLook(*qApp);
    m_screen = configuredScreen();
    QVERIFY2(m_screen, "TST_DPI_SCREEN names no known screen");
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->logicalDotsPerInchX(), m_screen->logicalDpi);
    QCOMPARE(screen->devicePixelRatio(), m_screen->devicePixelRatio);
}

void TestDpi::init()
{
    m_form = std::make_unique<frmMain>();
    QVERIFY(probe::show(*m_form));
}

void TestDpi::cleanup() { m_form.reset(); }

void TestDpi::windowKeepsItsDesignSize()
{
    QCOMPARE(toolkit::twipsPerPixel(), m_screen->twipsPerPixel);
    QCOMPARE(m_form->size(), m_screen->client);
    QCOMPARE(onScreen(*m_form).size(), m_screen->clientOnScreen);
    const QFontInfo caption(control(*m_form, "btnBuildArray")->font());
    QCOMPARE(caption.pixelSize(), m_screen->captionPixels);
}

void TestDpi::controlsScaleWithTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("at15");
    QTest::addColumn<QRect>("at10");

    // Design rectangles in twips, and the nearest pixels at 15 and at 10 twips a pixel.
    QTest::newRow("picDisplay 50, 120, 2415, 2415")
        << "picDisplay" << QRect(3, 8, 161, 161) << QRect(5, 12, 242, 242);
    QTest::newRow("fraConf 2520, 0, 3975, 2535")
        << "fraConf" << QRect(168, 0, 265, 169) << QRect(252, 0, 398, 254);
    QTest::newRow("edtAnzahl 120, 240, 495, 285")
        << "edtAnzahl" << QRect(8, 16, 33, 19) << QRect(12, 24, 50, 29);
    QTest::newRow("btnBuildArray 120, 600, 2415, 255")
        << "btnBuildArray" << QRect(8, 40, 161, 17) << QRect(12, 60, 242, 26);
    QTest::newRow("btnQuickSort 120, 2160, 2415, 255")
        << "btnQuickSort" << QRect(8, 144, 161, 17) << QRect(12, 216, 242, 26);
    QTest::newRow("lstValues 2640, 240, 1215, 2175")
        << "lstValues" << QRect(176, 16, 81, 145) << QRect(264, 24, 122, 218);
}

void TestDpi::controlsScaleWithTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, at15);
    QFETCH(QRect, at10);
    const QWidget* widget = control(*m_form, name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), m_screen->twipsPerPixel == 15 ? at15 : at10);
}

void TestDpi::buildGivesOnePixelAPoint_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("10 values") << 10;
    QTest::newRow("159 values") << 159;
    QTest::newRow("650 values") << 650;
}

void TestDpi::buildGivesOnePixelAPoint()
{
    QFETCH(int, count);
    probe::typeCount(*m_form, QString::number(count));
    probe::click(*m_form, "btnBuildArray");

    const auto* surface = control<toolkit::Surface>(*m_form, "picDisplay");
    QCOMPARE(surface->innerWidth(), count + 2);
    QCOMPARE(surface->innerHeight(), count + 2);
    QCOMPARE(surface->image().size(), QSize(count + 2, count + 2));
    const auto expected = probe::expectedPoints(m_form->values());
    QCOMPARE(probe::yellowPixels(surface->image()), expected);
    QTRY_COMPARE(shownProblem(*m_form, expected, m_screen->devicePixelRatio), QString());
}

// A sort repaints the surface one exchange at a time; at a device pixel ratio of 1.5 each of
// those small repaints must still land on the device pixels of its point.
void TestDpi::sortedDiagonalReachesTheScreen()
{
    probe::typeCount(*m_form, "100");
    probe::click(*m_form, "btnBuildArray");
    probe::click(*m_form, "btnQuickSort");

    Points diagonal;
    for (int i = 0; i <= 100; ++i)
        diagonal.insert({ i, i });
    QCOMPARE(probe::expectedPoints(m_form->values()), diagonal);
    QTRY_COMPARE(shownProblem(*m_form, diagonal, m_screen->devicePixelRatio), QString());
}

QTEST_MAIN(TestDpi)
#include "tst_dpi.moc"
