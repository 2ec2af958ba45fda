// The four sort commands through the real window: the flow around the procedure, the list and
// the picture afterwards.
#include "sorting/commands.h"
#include "windowprobe.h"

#include <QtTest>
#include <memory>

// Runs each sort command by a click on its button, once with a built set and once with none, on a
// new window for each row. The rows come from sorting::sortCommands, so a command added to that
// table is tested without a change here. The window is watched while a sort runs, then its set,
// list and picture are compared with the ascending order.
class TestSortCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sortLeavesTheDiagonal_data();
    void sortLeavesTheDiagonal();
    void sortBeforeTheFirstBuildDoesNothing_data();
    void sortBeforeTheFirstBuildDoesNothing();

private:
    void addCommandRows();
    std::unique_ptr<frmMain> m_form;
};

void TestSortCommands::init()
{
    QLocale::setDefault(QLocale(QLocale::English));
    m_form = std::make_unique<frmMain>();
    QVERIFY(probe::show(*m_form));
}

void TestSortCommands::cleanup() { m_form.reset(); }

// The caption names the row, and the button's object name is the value the tests use to find it.
void TestSortCommands::addCommandRows()
{
    QTest::addColumn<QString>("button");
    for (const sorting::SortCommand& command : sorting::sortCommands)
        QTest::newRow(qPrintable(probe::text(command.caption))) << probe::text(command.button);
}

void TestSortCommands::sortLeavesTheDiagonal_data() { addCommandRows(); }

void TestSortCommands::sortLeavesTheDiagonal()
{
    QFETCH(QString, button);
    constexpr int count = 24;
    probe::typeCount(*m_form, QString::number(count));
    probe::click(*m_form, "btnBuildArray");
    const probe::InsideCommand seen
        = probe::lookInside(*m_form, [&] { probe::click(*m_form, button); });
    // At least one look inside the sort is needed, or the two checks below would prove nothing.
    QVERIFY(seen.looks > 0);
    QVERIFY(seen.allDisabled);
    QVERIFY2(seen.listKept, "the list changed while the sort ran");
    QVERIFY(probe::allCommandsEnabled(*m_form, true));

    const valueset::Values diagonal = probe::zeroTo(count);
    // After a sort the list shows every slot, so 24 gives 25 lines, 0 to 24, where the build had
    // listed 24.
    const QStringList ascending = probe::valueLines(diagonal, diagonal.size());
    QCOMPARE(m_form->values(), diagonal);
    QCOMPARE(probe::listLines(*m_form), ascending);
    QCOMPARE(probe::yellowPixels(probe::surfaceImage(*m_form)), probe::expectedPoints(diagonal));

    // Sorting the sorted set again changes neither the list nor the picture.
    const QImage sortedImage = probe::surfaceImage(*m_form);
    probe::click(*m_form, button);
    QCOMPARE(probe::listLines(*m_form), ascending);
    QCOMPARE(probe::surfaceImage(*m_form), sortedImage);
}

void TestSortCommands::sortBeforeTheFirstBuildDoesNothing_data() { addCommandRows(); }

void TestSortCommands::sortBeforeTheFirstBuildDoesNothing()
{
    QFETCH(QString, button);
    // Taken before the click, as the picture to find unchanged afterwards.
    const QImage blank = probe::surfaceImage(*m_form);
    probe::click(*m_form, button);
    QVERIFY(m_form->values().empty());
    QVERIFY(probe::listLines(*m_form).isEmpty());
    QCOMPARE(probe::surfaceImage(*m_form), blank);
    QVERIFY(probe::allCommandsEnabled(*m_form, true));
}

QTEST_MAIN(TestSortCommands)
#include "tst_sortcommands.moc"
