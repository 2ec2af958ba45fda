// Whatever is typed or pasted into the count field, a build either makes a set of 10 to 650
// values or shows the warning box and leaves everything as it was.
#include "valueset/tests/counttexts.h"
#include "windowprobe.h"

#include <QtTest>
#include <algorithm>

using probe::control;

namespace {

constexpr int refused = 0;

// Keys for what a keyboard types; the clipboard's way, setText, for the rest.
void enterCount(frmMain& form, const QString& text)
{
    const bool typable = text.size() < 100 && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    if (typable)
        probe::typeCount(form, text);
    else
        control<QLineEdit>(form, "edtAnzahl")->setText(text);
}

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void buildOrWarnAndKeepAll_data();
    void buildOrWarnAndKeepAll();
};

void TestHostileInput::cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

void TestHostileInput::buildOrWarnAndKeepAll_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count"); // 0: refused with the warning box

    // Only a count from 10 to 650 builds; anything else the locale reads, or cannot read, is
    // refused.
    counttexts::forEachRow([](const QString& name, const QLocale& locale, const QString& text,
                               std::optional<qint16> read) {
        const bool allowed = read && *read >= 10 && *read <= 650;
        QTest::newRow(qPrintable(name)) << locale << text << (allowed ? int(*read) : refused);
    });
}

void TestHostileInput::buildOrWarnAndKeepAll()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, count);

    QLocale::setDefault(locale);
    frmMain form;
    QVERIFY(probe::show(form));
    probe::click(form, "btnBuildArray"); // 159: a set to keep, and no fitting needed
    QCOMPARE(form.values().size(), std::size_t(160));
    enterCount(form, text);
    const probe::Snapshot before = probe::snapshot(form);

    const probe::WarningSeen box
        = probe::answeringWarning([&form] { probe::click(form, "btnBuildArray"); });

    QVERIFY(!form.commandRunning());
    QVERIFY(probe::allCommandsEnabled(form, true));
    QCOMPARE(control<QLineEdit>(form, "edtAnzahl")->text(), before.field);
    if (count == refused) {
        QVERIFY(box.shown);
        QCOMPARE(box.times, 1);
        QCOMPARE(box.name, QString("msgWarnung"));
        QCOMPARE(box.title, QString("Warnung"));
        QCOMPARE(box.text, QString("Es sind nur Werte zwischen 10 und 650 erlaubt"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, 1);
        const probe::Snapshot after = probe::snapshot(form);
        QVERIFY(after.values == before.values);
        QCOMPARE(after.lines, before.lines);
        QVERIFY(after.surface == before.surface);
        QCOMPARE(after.window, before.window);
        QCOMPARE(after.frameGeometry, before.frameGeometry);
        QVERIFY(after.outer == before.outer);
        QCOMPARE(after.display, before.display);
        QCOMPARE(after.frame, before.frame);
        return;
    }
    QCOMPARE(box.times, 0);
    const valueset::Values& values = form.values();
    QCOMPARE(values.size(), std::size_t(count + 1));
    QCOMPARE(values.back(), std::int16_t(0));
    QVERIFY(probe::isPermutationOfZeroTo(values, count));
    QCOMPARE(probe::listLines(form), probe::valueLines(values, std::size_t(count)));
    QCOMPARE(probe::yellowPixels(probe::surfaceImage(form)), probe::expectedPoints(values));
    QVERIFY(probe::yellowPixels(probe::surfaceImage(form)).count({ count, 0 }));
    QCOMPARE(control(form, "picDisplay")->width(), count + 2);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"

#include <cstdint>
