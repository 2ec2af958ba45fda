// The window as a screen reader and a keyboard-only user meet it: names, roles, every command
// from the keys alone, and keys that must start nothing.
#include "sorting/commands.h"
#include "windowprobe.h"

#include <QAccessible>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

using probe::control;

namespace {

// Presses Tab in whatever has the focus until the named control has it; false if a round of
// the whole window does not reach it.
bool tabTo(const QString& name)
{
    // The focus is looked at before each press, so twelve turns cover the starting control and
    // those up to eleven Tabs further on. The bound also ends the loop when Tab goes round without
    // meeting the name.
    for (int presses = 0; presses < 12; ++presses) {
        QWidget* focus = QApplication::focusWidget();
        // While no window of the program is active no widget has the focus, and there is nothing
        // to send the key to.
        if (!focus)
            return false;
        if (focus->objectName() == name)
            return true;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return false;
}

// Needs a widget that has the focus, as a tabTo that returned true leaves it; the key goes
// wherever the focus is at that moment.
void pressOnFocus(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

// Equal neighbours pass, and so does an empty set, so the tests check the size separately.
bool isAscending(const valueset::Values& values)
{
    return std::is_sorted(values.begin(), values.end());
}

} // namespace

// Qt Test runs init and cleanup round every data row, so a row starts with a new window and with
// nothing built or typed by the row before.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAnnounceNameAndRole_data();
    void controlsAnnounceNameAndRole();
    void countFieldAnnouncesItsText();
    void warningBoxAnnouncesItsText();

    void keysAloneBuildAndSort_data();
    void keysAloneBuildAndSort();
    void otherKeysStartNothing_data();
    void otherKeysStartNothing();

private:
    // A failed check inside this helper returns only to the calling test, which then goes on; the
    // callers therefore check the number of values next.
    void buildByKeys(const QString& count);

    std::unique_ptr<frmMain> m_form;
};

// Set once, before the first window is made, so that the machine's own locale does not decide the
// outcome.
void TestAccessibility::initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

void TestAccessibility::init()
{
    m_form = std::make_unique<frmMain>();
    // Being visible is not enough here: the key helpers go through the application's focus widget,
    // which is null until the window is active.
    QVERIFY(probe::show(*m_form, probe::Until::Active));
}

void TestAccessibility::cleanup() { m_form.reset(); }

void TestAccessibility::controlsAnnounceNameAndRole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QAccessible::Role>("role");

    const auto row = [](const char* name, const char* spoken, QAccessible::Role role) {
        QTest::newRow(name) << name << spoken << role;
    };
    row("frmMain", "Sorierung von Arrays bildlich dargestellt", QAccessible::Window);
    row("picDisplay", "Darstellung", QAccessible::Graphic);
    // The blank at the end belongs to the expected name, since the texts are compared exactly.
    row("fraConf", "Sortierung ", QAccessible::Grouping);
    row("edtAnzahl", "Anzahl (10-650)", QAccessible::EditableText);
    row("lblAnzahl", "Anzahl (10-650)", QAccessible::StaticText);
    row("btnBuildArray", "Build Array", QAccessible::Button);
    // These rows come from the program's own command table, so a sort added there is tested here
    // without a new line.
    for (const sorting::SortCommand& command : sorting::sortCommands)
        QTest::newRow(probe::text(command.button).toUtf8().constData())
            << probe::text(command.button) << probe::text(command.caption) << QAccessible::Button;
    row("lstValues", "Werte", QAccessible::List);
}

void TestAccessibility::controlsAnnounceNameAndRole()
{
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QFETCH(QAccessible::Role, role);

    // The window's own row takes the form itself; the other rows look their control up inside it.
    QObject* widget = name == m_form->objectName() ? static_cast<QObject*>(m_form.get())
                                                   : control(*m_form, name);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
    QCOMPARE(accessible->role(), role);
}

// What the user typed is read out as the field's value, beside its name.
void TestAccessibility::countFieldAnnouncesItsText()
{
    auto* field = control<QLineEdit>(*m_form, "edtAnzahl");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    // The starting text is checked first, so that 42 below proves the value follows the typing.
    QCOMPARE(accessible->text(QAccessible::Value), QString("159"));
    probe::typeCount(*m_form, "42");
    QCOMPARE(accessible->text(QAccessible::Value), QString("42"));
}

void TestAccessibility::warningBoxAnnouncesItsText()
{
    // One below the smallest count allowed, 10, so the build is refused.
    probe::typeCount(*m_form, "9");
    // The click is handed over as a function because it does not return until the box is answered;
    // what the box announced is therefore read from the result afterwards.
    const probe::WarningSeen seen
        = probe::answeringWarning([this] { probe::click(*m_form, "btnBuildArray"); });
    const QString& name = seen.spokenName;
    const QString& description = seen.spokenDescription;
    const QAccessible::Role role = seen.role;

    QCOMPARE(name, QString("Warnung"));
    QCOMPARE(description, QString("Es sind nur Werte zwischen 10 und 650 erlaubt"));
    QVERIFY2(role == QAccessible::AlertMessage || role == QAccessible::Dialog,
        qPrintable(QString::number(role)));
}

// From the start, where the surface has the focus: Tab to the count field, type, Tab on to
// Build Array and press Enter.
void TestAccessibility::buildByKeys(const QString& count)
{
    QVERIFY(tabTo("edtAnzahl"));
    // Selecting everything first makes the digits replace the 159 already there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), count);
    pressOnFocus(Qt::Key_Tab);
    // Enter presses whatever has the focus, so a changed Tab order is reported here and not as a
    // missing build.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("btnBuildArray"));
    pressOnFocus(Qt::Key_Enter);
}

void TestAccessibility::keysAloneBuildAndSort_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    // Each of the three keys that press a button, in turn.
    const std::array<std::pair<const char*, Qt::Key>, 3> keys { { { "Space", Qt::Key_Space },
        { "Return", Qt::Key_Return }, { "Enter", Qt::Key_Enter } } };
    for (std::size_t row = 0; row < sorting::sortCommands.size(); ++row) {
        const sorting::SortCommand& command = sorting::sortCommands[row];
        // The keys rotate over the commands: rows 0, 1 and 2 get Space, Return and Enter, and row
        // 3 gets Space again. A command is tried with one key, not with all three.
        const auto& [keyName, key] = keys[row % keys.size()];
        const QString name = QStringLiteral("%1 on %2").arg(keyName, probe::text(command.caption));
        QTest::newRow(name.toUtf8().constData()) << probe::text(command.button) << key;
    }
}

void TestAccessibility::keysAloneBuildAndSort()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);

    buildByKeys("20");
    // A count of 20 gives 21 values, 0 to 20.
    QCOMPARE(m_form->values().size(), std::size_t(21));
    // After a build the list shows one line fewer than there are values, 20 for 21; after a sort
    // it shows all 21, as checked below.
    QCOMPARE(probe::listLines(*m_form).size(), 20);
    // Without this a key that did nothing could pass the check for ascending order below.
    QVERIFY(!isAscending(m_form->values()));

    QVERIFY2(tabTo(button), qPrintable(button));
    pressOnFocus(key);
    // The command runs to its end inside the key press, so the result can be checked at once.
    QVERIFY(isAscending(m_form->values()));
    QCOMPARE(probe::listLines(*m_form), probe::valueLines(m_form->values(), 21));
    QVERIFY(probe::allCommandsEnabled(*m_form, true));
}

void TestAccessibility::otherKeysStartNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter in the count field") << "edtAnzahl" << Qt::Key_Enter;
    QTest::newRow("Return in the count field") << "edtAnzahl" << Qt::Key_Return;
    QTest::newRow("Escape in the count field") << "edtAnzahl" << Qt::Key_Escape;
    QTest::newRow("Enter in the list") << "lstValues" << Qt::Key_Enter;
    QTest::newRow("Escape in the list") << "lstValues" << Qt::Key_Escape;
    QTest::newRow("Enter on the surface") << "picDisplay" << Qt::Key_Enter;
    QTest::newRow("Escape on the surface") << "picDisplay" << Qt::Key_Escape;
    QTest::newRow("Escape on Build Array") << "btnBuildArray" << Qt::Key_Escape;
    QTest::newRow("Escape on QuikSort") << "btnQuickSort" << Qt::Key_Escape;
}

// A valid count stands in the field, so a build would make a new set and a sort would order
// this one: either shows in the values.
void TestAccessibility::otherKeysStartNothing()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);

    buildByKeys("20");
    // A copy, so that it keeps the state before the key whatever the form does to its own values.
    const auto values = m_form->values();
    QCOMPARE(values.size(), std::size_t(21));
    QVERIFY(tabTo(focus));
    pressOnFocus(key);
    QCOMPARE(m_form->values(), values);
    // Still 20 lines, as a build leaves them; a sort would have listed 21.
    QCOMPARE(probe::listLines(*m_form), probe::valueLines(values, 20));
    // Escape must not close the window either, as it would a dialog.
    QVERIFY(m_form->isVisible());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
