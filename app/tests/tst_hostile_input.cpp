// Whatever is typed or pasted into the count field, a build either makes a set of 10 to 650
// values or shows the warning box and leaves everything as it was.
#include "windowprobe.h"

#include <QtTest>
#include <algorithm>

using probe::control;

namespace {

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);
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

void addRow(const char* name, const QString& text, int englishCount, int germanCount)
{
    QTest::newRow(qPrintable(QStringLiteral("en: ") + name)) << english << text << englishCount;
    QTest::newRow(qPrintable(QStringLiteral("de: ") + name)) << german << text << germanCount;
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

    addRow("empty", "", refused, refused);
    addRow("blanks only", "   ", refused, refused);
    addRow("letters", "zwanzig", refused, refused);
    addRow("digits then letters", "20abc", refused, refused);
    addRow("exponent, 1e3 is 1000", "1e3", refused, refused);
    addRow("exponent, 2e1 is 20", "2e1", 20, 20);
    addRow("C hex 0x20", "0x20", refused, refused);
    addRow("Basic hex &H20", "&H20", refused, refused);
    addRow("negative -5", "-5", refused, refused);
    addRow("plus sign +20", "+20", 20, 20);
    addRow("blanks around 20", " 20 ", 20, 20);
    addRow("10,5: German half to even, English bad grouping", "10,5", refused, 10);
    addRow("10.5: English half to even, German bad grouping", "10.5", 10, refused);
    addRow("1.000: English 1, German 1000", "1.000", refused, refused);
    addRow("650.5 in English goes to the even 650", "650.5", 650, refused);
    addRow("650,5 in German goes to the even 650", "650,5", refused, 650);
    addRow("9.4999 is 9", "9.4999", refused, refused);
    addRow("just under a half, 11.4999999999999999", "11.4999999999999999", 11, refused);
    addRow("just over a half, 10,5000000000000001", "10,5000000000000001", refused, 11);
    addRow("32767, top of 16 bits", "32767", refused, refused);
    addRow("32768, past 16 bits", "32768", refused, refused);
    addRow("-32769, below 16 bits", "-32769", refused, refused);
    addRow("1e309 overflows a double", "1e309", refused, refused);
    addRow("nan", "nan", refused, refused);
    addRow("inf", "inf", refused, refused);
    addRow("100,000 nines", QString(100000, u'9'), refused, refused);
    addRow("1,000 leading zeros then 20", QString(1000, u'0') + "20", 20, 20);
    addRow("Arabic-Indic digits 159", QString::fromUtf8("\u0661\u0665\u0669"), refused, refused);
    addRow("fullwidth digits 159", QString::fromUtf8("\uff11\uff15\uff19"), refused, refused);
    addRow("tab and newline around 20", "\t20\n", 20, 20);
    addRow("bell inside 2 0", QString::fromUtf8("2\a0"), refused, refused);
    addRow("escape before 20",
        QString::fromUtf8("\x1b"
                          "20"),
        refused, refused);
    addRow("NUL after 20", QString("20") + QChar(u'\0'), refused, refused);
    addRow("NUL alone", QString(QChar(u'\0')), refused, refused);
}

void TestHostileInput::buildOrWarnAndKeepAll()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, count);

    QLocale::setDefault(locale);
    frmMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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
        QCOMPARE(box.times, 1);
        QCOMPARE(box.name, QString("msgWarnung"));
        QCOMPARE(box.title, QString("Warnung"));
        QCOMPARE(box.text, QString("Es sind nur Werte zwischen 10 und 650 erlaubt"));
        const probe::Snapshot after = probe::snapshot(form);
        QVERIFY(after.values == before.values);
        QCOMPARE(after.lines, before.lines);
        QVERIFY(after.surface == before.surface);
        QCOMPARE(after.window, before.window);
        QVERIFY(after.outer == before.outer);
        QCOMPARE(after.display, before.display);
        QCOMPARE(after.frame, before.frame);
        return;
    }
    QCOMPARE(box.times, 0);
    const std::vector<std::int16_t>& values = form.values();
    QCOMPARE(values.size(), std::size_t(count + 1));
    QCOMPARE(values.back(), std::int16_t(0));
    QVERIFY(probe::isPermutationOfZeroTo(values, count));
    QCOMPARE(probe::listLines(form), probe::valueLines(values, std::size_t(count)));
    QCOMPARE(probe::yellowPixels(probe::surfaceImage(form)), probe::expectedPoints(values));
    QCOMPARE(control(form, "picDisplay")->width(), count + 2);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
