// Tests of the look: a group box's top line stands where Fusion itself draws it for a title in
// DejaVu Sans at 7.5 points, as the X11 build had it before its style kept it there, whichever
// of the two faces the program may draw its title in (DejaVu Sans, on X11 and beside the Windows
// program; Tahoma where that is missing). Where that is depends on Qt's Fusion: row 18 of the
// box in Qt 6.4's, row 14 in 6.8's, which puts the frame a title's line height down.
#include "toolkit/look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

namespace {

// fraConf's caption and its size at design, in pixels at 96 dpi.
const QString caption = QStringLiteral("Sortierung ");
constexpr QSize frameSize { 265, 169 };
const QString dejaVuSans = QStringLiteral(SORTBILD_TEST_DEJAVU_SANS);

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

// The face of a font file, loaded for the application; empty where it cannot be.
QString loadedFamily(const QString& file)
{
    const QStringList families
        = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
    return families.isEmpty() ? QString() : families.first();
}

// The row of the top line of fraConf's box with its caption in the family at the program's size,
// drawn in the given style or, with none, the program's.
int topLineRow(const QString& family, QStyle* style)
{
    QFont font = QApplication::font();
    font.setFamily(family);
    QGroupBox box(caption);
    if (style != nullptr)
        box.setStyle(style);
    box.setFont(font);
    box.resize(frameSize);
    if (box.fontInfo().family() != family)
        return -1;
    // Past the caption, the line runs alone; at the middle, as far from its ends' corners.
    const int column = frameSize.width() / 2;
    if (box.fontMetrics().horizontalAdvance(caption) >= column)
        return -1;
    return firstLineBelowTop(box.grab().toImage(), column);
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupBoxTopLine_data();
    void groupBoxTopLine();

private:
    int m_fusionRow = -1; // Fusion's own, with DejaVu Sans
};

void TestLook::initTestCase()
{
    QCOMPARE(QApplication::primaryScreen()->logicalDotsPerInchY(), 96.0);
    toolkit::applyDesignLook(*qApp);
    if (!QFile::exists(dejaVuSans))
        QSKIP(qPrintable(QStringLiteral("no %1 on this machine").arg(dejaVuSans)));
    const QString family = loadedFamily(dejaVuSans);
    QVERIFY2(!family.isEmpty(), qPrintable(dejaVuSans));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    m_fusionRow = topLineRow(family, fusion.get());
    QVERIFY2(m_fusionRow > 0, "Fusion draws no line below fraConf's caption");
}

void TestLook::groupBoxTopLine_data()
{
    QTest::addColumn<QString>("fontFile");

    QTest::newRow("DejaVu Sans, the X11 build's and the shipped face") << dejaVuSans;
    // Its line a pixel apart in height from DejaVu Sans's (shorter with FreeType, taller with
    // wine's GDI), which Qt 6.8's Fusion would move the line by.
    QTest::newRow("Tahoma, where the shipped face is missing on Windows")
        << QStringLiteral(SORTBILD_TEST_TAHOMA);
}

void TestLook::groupBoxTopLine()
{
    QFETCH(QString, fontFile);

    if (!QFile::exists(fontFile))
        QSKIP(qPrintable(QStringLiteral("no %1 on this machine").arg(fontFile)));
    const QString family = loadedFamily(fontFile);
    QVERIFY2(!family.isEmpty(), qPrintable(fontFile));
    QCOMPARE(topLineRow(family, nullptr), m_fusionRow);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
