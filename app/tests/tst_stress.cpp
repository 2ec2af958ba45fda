// Ten thousand random inputs on the real window, many of them sent from inside running commands:
// clicks anywhere, Space and Enter on buttons, counts and garbage typed, window moves. After every
// command the set, the list, the picture and the buttons must agree, and no command may start
// inside another.
#include "valueset/countreader.h"
#include "windowprobe.h"

#include <QElapsedTimer>
#include <QtTest>
#include <random>

using probe::control;

namespace {

// Counts outer and inner steps together, answered warning boxes included.
constexpr int totalEvents = 10000;
// A fixed seed repeats the draws, but not the whole run: outer and inner steps share one
// generator, and the timer decides which of them draws next.
constexpr std::uint32_t seed = 20261222;

// Nothing here says which texts are refused; checkBuild asks valueset::readCount. They are put in
// with setText, as not all of them can be typed.
const QStringList garbage = { "", "   ", "abc", "5", "9", "651", "1e3", "-20", "0x20", "20.5",
    "10,5", "nan", "32768", QString::fromUtf8("\uff11\uff15"), QString::fromUtf8("\u0661\u0665"),
    QString("2") + QChar(u'\0') };

// Plays the user and the judge at once. outerStep acts on an idle window, and innerStep, called by
// a timer, acts during a command's pauses or on its warning box. The constructor's connections
// check the window as each command ends, against the state that outerStep noted before it acted.
// The first mismatch is kept in m_failure, which the test loop reads.
class Stress
{
public:
    explicit Stress(frmMain& form);

    void outerStep();
    void innerStep();
    int events() const { return m_events; }
    int innerEvents() const { return m_innerEvents; }
    int commands() const { return m_commands; }
    int nestedStarts() const { return m_nestedStarts; }
    int boxesAnswered() const { return m_boxes; }
    QString failure() const { return m_failure; }

private:
    // below must be at least 1, as the distribution needs a range that is not empty. The result
    // runs from 0 to below - 1.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    void typeCount();
    void clickCommand();
    void keyOnButton();
    void clickAnywhere();
    void moveWindow();
    void commandEnded(const QString& button);
    void checkBuild(const valueset::Values& before);
    void checkPicture(std::size_t lines);
    void fail(const QString& what);

    frmMain& m_form;
    std::mt19937 m_random { seed };
    int m_events = 0;
    int m_innerEvents = 0;
    int m_commands = 0;
    int m_nestedStarts = 0;
    int m_boxes = 0;
    // Reset by each outer step and set by innerStep, so it tells whether a box came up during the
    // current step.
    bool m_boxSeen = false;
    // The window before the current outer step. Inner steps leave it alone, so a build is judged
    // by the count that stood in the field when the step began.
    probe::Snapshot m_atStart;
    QString m_failure;
};

Stress::Stress(frmMain& form)
    : m_form(form)
{
    // Connected after the window's own handlers, so this runs once the command is over, or at
    // once if the click came while another command was still running.
    for (const QString& name : probe::commandButtons) {
        // The handler keeps a pointer to this object, so the Stress must live as long as the form
        // can still be clicked.
        QObject::connect(
            control<QPushButton>(form, name), &QPushButton::clicked, &form, [this, name] {
                if (m_form.commandRunning())
                    ++m_nestedStarts;
                else
                    commandEnded(name);
            });
    }
}

// Between commands: what a user does with an idle window.
void Stress::outerStep()
{
    m_atStart = probe::snapshot(m_form);
    m_boxSeen = false;
    ++m_events;
    // Each branch takes the rolls up to its limit: 0 to 29 type a count, 30 to 44 click a command,
    // 45 to 54 press a key on a button.
    const int roll = pick(100);
    if (roll < 30)
        typeCount();
    else if (roll < 45)
        clickCommand();
    else if (roll < 55)
        keyOnButton();
    else if (roll < 90)
        clickAnywhere();
    else
        moveWindow();
}

// From inside a running command's pauses, or over the warning box.
void Stress::innerStep()
{
    // The box has to be answered first, since the command waits for it and the outer step would
    // never return.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++m_events;
        m_boxSeen = true;
        ++m_boxes;
        if (chance(50))
            box->button(QMessageBox::Ok)->click();
        else
            QTest::keyClick(box, chance(50) ? Qt::Key_Return : Qt::Key_Escape);
        return;
    }
    // Most ticks do nothing, which lets the command get on between the disturbances.
    if (!m_form.commandRunning() || !chance(30))
        return;
    ++m_events;
    ++m_innerEvents;
    // Digits typed here are added to what the field holds. They cannot upset the check of the
    // running build, which uses the text in m_atStart.
    const int roll = pick(100);
    if (roll < 35)
        clickCommand();
    else if (roll < 50)
        keyOnButton();
    else if (roll < 70)
        QTest::keyClicks(control(m_form, "edtAnzahl"), QString::number(pick(700)));
    else if (roll < 90)
        clickAnywhere();
    else
        moveWindow();
}

void Stress::typeCount()
{
    if (chance(80)) {
        // Gives 10 to 30, so most builds are allowed and small enough to run in great number.
        probe::typeCount(m_form, QString::number(10 + pick(21)));
    } else if (chance(50)) {
        control<QLineEdit>(m_form, "edtAnzahl")->setText(garbage[pick(int(garbage.size()))]);
    } else {
        QString text;
        // Makes one to six characters, as the loop also runs for 0. The codes go from 0x20 to 0x20
        // + 0x5e = 0x7e, the printable ASCII range.
        for (int i = pick(6); i >= 0; --i)
            text += QChar(char16_t(0x20 + pick(0x5f)));
        probe::typeCount(m_form, text);
    }
}

void Stress::clickCommand()
{
    probe::click(m_form, probe::commandButtons[pick(int(probe::commandButtons.size()))]);
}

void Stress::keyOnButton()
{
    QWidget* button
        = control(m_form, probe::commandButtons[pick(int(probe::commandButtons.size()))]);
    button->setFocus();
    QTest::keyClick(button, chance(50) ? Qt::Key_Space : Qt::Key_Return);
}

void Stress::clickAnywhere()
{
    const QPoint point(pick(m_form.width()), pick(m_form.height()));
    // childAt gives null where no control lies, and the click then goes to the window itself. The
    // point must be turned into the target's own coordinates.
    QWidget* target = m_form.childAt(point);
    if (!target)
        target = &m_form;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&m_form, point));
}

void Stress::moveWindow() { m_form.move(pick(400), pick(300)); }

void Stress::commandEnded(const QString& button)
{
    ++m_commands;
    if (!probe::allCommandsEnabled(m_form, true))
        fail("a button stayed disabled");
    if (button == "btnBuildArray") {
        checkBuild(m_atStart.values);
        return;
    }
    // Before the first build a sort has nothing to do, and the size - 1 below would be -1.
    if (m_form.values().empty()) {
        if (!probe::listLines(m_form).isEmpty())
            fail("a sort before any build listed something");
        return;
    }
    // A set of 21 values must now read 0 to 20. A sort lists all its slots, so the full size goes
    // to checkPicture, while a build passes N.
    if (m_form.values() != probe::zeroTo(static_cast<int>(m_form.values().size()) - 1))
        fail(button + " left the set unsorted");
    checkPicture(m_form.values().size());
}

void Stress::checkBuild(const valueset::Values& before)
{
    // Reads the noted text again with the window's locale, to know what the build had to do with
    // it.
    const auto count = valueset::readCount(m_atStart.field, m_form.locale());
    if (!valueset::countAllowed(count)) {
        if (!m_boxSeen)
            fail("refused count \"" + m_atStart.field + "\" showed no box");
        if (m_form.values() != before || probe::listLines(m_form) != m_atStart.lines
            || probe::surfaceImage(m_form) != m_atStart.surface)
            fail("refused count \"" + m_atStart.field + "\" changed the window");
        // Leaves before count is dereferenced, as a refused text may have given no number.
        return;
    }
    if (!probe::isPermutationOfZeroTo(m_form.values(), *count) || m_form.values().back() != 0)
        fail("build of \"" + m_atStart.field + "\" is no set 0..N");
    if (control(m_form, "picDisplay")->width() != *count + 2)
        fail("the surface is not N + 2 pixels wide");
    checkPicture(std::size_t(*count));
}

// The list shows the first lines slots, and the picture every slot as one yellow point.
void Stress::checkPicture(std::size_t lines)
{
    if (probe::listLines(m_form) != probe::valueLines(m_form.values(), lines))
        fail("the list does not match the set");
    if (probe::yellowPixels(probe::surfaceImage(m_form)) != probe::expectedPoints(m_form.values()))
        fail("the picture does not match the set");
}

// Keeps the first failure only, since later ones may just follow from it. The test loop stops once
// the text is set.
void Stress::fail(const QString& what)
{
    if (m_failure.isEmpty())
        m_failure
            = QStringLiteral("event %1, command %2: %3").arg(m_events).arg(m_commands).arg(what);
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void randomInputsKeepTheWindowSound();
};

void TestStress::randomInputsKeepTheWindowSound()
{
    QLocale::setDefault(QLocale(QLocale::English));
    frmMain form;
    QVERIFY(probe::show(form));
    probe::typeCount(form, "20");
    // This build comes before the Stress is connected, so it is neither counted nor checked; it
    // gives the sorts a set from the start.
    probe::click(form, "btnBuildArray");

    Stress stress(form);
    QTimer inside;
    QObject::connect(&inside, &QTimer::timeout, &form, [&stress] { stress.innerStep(); });
    // The timer can fire only where events are handled, which is how its steps get inside a
    // running command.
    inside.start(1);
    QElapsedTimer clock;
    clock.start();
    // Inner steps raise the same counter, so there are fewer outer steps than events and the total
    // may end slightly above the limit.
    while (stress.events() < totalEvents && stress.failure().isEmpty()) {
        stress.outerStep();
        QVERIFY(!form.commandRunning());
    }
    inside.stop();

    qInfo("%d events (%d inside commands), %d commands, %d warning boxes answered, %lld ms",
        stress.events(), stress.innerEvents(), stress.commands(), stress.boxesAnswered(),
        clock.elapsed());
    QVERIFY2(stress.failure().isEmpty(), qPrintable(stress.failure()));
    QCOMPARE(stress.nestedStarts(), 0);
    // Guards against a run that passes because hardly any command was started.
    QVERIFY(stress.commands() > 100);
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"

#include <cstdint>
