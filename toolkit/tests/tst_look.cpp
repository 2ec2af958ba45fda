// Tests of the look: a group box's top line stands where the X11 build draws it, one line of
// DejaVu Sans at 7.5 points below the box's top, whichever of the two faces the program may draw
// its title in (DejaVu Sans, on X11 and beside the Windows program; Tahoma where that is missing).
#include "toolkit/look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace {

// fraConf's caption and its size at design, in pixels at 96 dpi.
const QString caption = QStringLiteral("Sortierung ");
constexpr QSize frameSize { 265, 169 };
// The top line's row in the X11 build's window: its client area at start, fraConf at y 0.
constexpr int topLineRow = 18;

// The first row, counted from the box's top, whose pixel in the given column is not the box's
// background: -1 where none is.
int firstLineBelowTop(const QImage& image, int column)
{
    const QRgb ground = image.pixel(column, 0);
    for (int y = 1; y < image.height(); ++y) {
        if (image.pixel(column, y) != ground)
            return y;
    }
    return -1;
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupBoxTopLine_data();
    void groupBoxTopLine();
};

void TestLook::initTestCase()
{
    QCOMPARE(QApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
    toolkit::applyDesignLook(*qApp);
}

void TestLook::groupBoxTopLine_data()
{
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<int>("row");

    QTest::newRow("DejaVu Sans, the X11 build's and the shipped face")
        << QStringLiteral(SORTBILD_TEST_DEJAVU_SANS) << topLineRow;
    // A pixel taller in its line (ascent 1.0 of the size against 0.93), which Qt 6.8's Fusion
    // would have moved the line down by.
    QTest::newRow("Tahoma, where the shipped face is missing on Windows")
        << QStringLiteral(SORTBILD_TEST_TAHOMA) << topLineRow;
}

void TestLook::groupBoxTopLine()
{
    QFETCH(QString, fontFile);
    QFETCH(int, row);

    if (!QFile::exists(fontFile))
        QSKIP(qPrintable(QStringLiteral("no %1 on this machine").arg(fontFile)));
    const QStringList families
        = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fontFile));
    QVERIFY2(!families.isEmpty(), qPrintable(fontFile));
    QFont font = QApplication::font();
    font.setFamily(families.first());

    QGroupBox box(caption);
    box.setFont(font);
    box.resize(frameSize);
    QCOMPARE(box.fontInfo().family(), families.first());
    const QImage picture = box.grab().toImage();
    // Past the caption, the line runs alone; at the middle, as far from its ends' corners.
    const int column = frameSize.width() / 2;
    QVERIFY(box.fontMetrics().horizontalAdvance(caption) < column);
    QCOMPARE(firstLineBelowTop(picture, column), row);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
