// Tests of the bench's table: a figure that no row shows, or a row left without its figure, is
// a gap that fails the run, so that a misspelt key cannot drop its row silently.
#include "bench/table.h"

#include <QTest>
#include <string>

// Checks tableGaps against platforms built by hand. For each data row, whole() makes a platform
// with one figure for every key that rowKeys gives for the kind; the test then takes a key out,
// puts one in, or does neither, and compares the reported texts with the expected list. The
// metatype declaration lets the kind travel through the data table's columns and QFETCH.
Q_DECLARE_METATYPE(bench::Kind)

namespace {

// The keys come from rowKeys itself, so a row added to the table needs no change here. The
// settings must be the ones the test hands to tableGaps, since both calls take them to settle
// which rows there are.
bench::PlatformFigures whole(bench::Kind kind)
{
    bench::PlatformFigures platform { "here", kind, {} };
    for (const std::string& key : bench::rowKeys(bench::settingsFor(true), kind))
        platform.figures.push_back({ key, bench::programVariant, 1, {}, 1 });
    return platform;
}

} // namespace

class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void gapsAreFound_data();
    void gapsAreFound();
};

void TestTable::gapsAreFound_data()
{
    QTest::addColumn<bench::Kind>("kind");
    QTest::addColumn<QString>("dropped"); // a figure left out
    QTest::addColumn<QString>("added"); // a figure reported beside the others
    QTest::addColumn<QStringList>("gaps");

    using bench::Kind;
    QTest::newRow("offscreen, whole") << Kind::Offscreen << ""
                                      << "" << QStringList();
    QTest::newRow("under X, whole") << Kind::X << ""
                                    << "" << QStringList();
    QTest::newRow("under load, whole") << Kind::Busy << ""
                                       << "" << QStringList();
    QTest::newRow("under a desktop, whole") << Kind::Desktop << ""
                                            << "" << QStringList();
    QTest::newRow("through Xwayland, whole") << Kind::Wayland << ""
                                             << "" << QStringList();
    // The gap text is compared in full, so a change to this row's label or to the counts in it has
    // to be repeated here and in the next case.
    QTest::newRow("a row without its figure")
        << Kind::X << "fit.state.grow.sizes"
        << ""
        << QStringList { "no figure for \"Build 250 from 159 after Build 250, 10, 159 (the "
                         "bench's state): visible sizes (window sizes the X server saw)\" "
                         "(fit.state.grow.sizes) on here" };
    // One slip gives two gaps: the row that lost its figure comes first, then the figure that no
    // row shows.
    QTest::newRow("a misspelt key")
        << Kind::X << "fit.state.grow.sizes"
        << "fit.state.grow.size"
        << QStringList { "no figure for \"Build 250 from 159 after Build 250, "
                         "10, 159 (the bench's state): visible sizes (window "
                         "sizes the X server saw)\" (fit.state.grow.sizes) on "
                         "here",
               "no row shows fit.state.grow.size (program) of here" };
    QTest::newRow("the screen's pictures through Xwayland, which copies none of it")
        << Kind::Wayland << ""
        << "fit.regrow.frames_wrong_pct"
        << QStringList { "no row shows fit.regrow.frames_wrong_pct (program) of here" };
    QTest::newRow("a figure whose row is for other runs")
        << Kind::Offscreen << ""
        << "close.during_sort_ms"
        << QStringList { "no row shows close.during_sort_ms (program) of here" };
}

void TestTable::gapsAreFound()
{
    QFETCH(bench::Kind, kind);
    QFETCH(QString, dropped);
    QFETCH(QString, added);
    QFETCH(QStringList, gaps);
    bench::PlatformFigures platform = whole(kind);
    // Runs before the push below, so an added figure is never taken out again.
    std::erase_if(platform.figures,
        [&](const bench::Figure& figure) { return figure.key == dropped.toStdString(); });
    if (!added.isEmpty())
        platform.figures.push_back({ added.toStdString(), bench::programVariant, 1, {}, 1 });

    QStringList found;
    for (const std::string& gap : bench::tableGaps({ platform }, bench::settingsFor(true)))
        found << QString::fromStdString(gap);
    // Compares length, texts and order, so an extra gap fails as surely as a lacking one.
    QCOMPARE(found, gaps);
}

QTEST_MAIN(TestTable)
#include "tst_table.moc"
