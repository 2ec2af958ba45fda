// The main window as a user meets it: layout, placement, button gating and the build command;
// the counts a build takes or refuses are the table of tst_hostile_input.
#include "toolkit/line.h"
#include "toolkit/twips.h"
#include "windowprobe.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QtTest>

using probe::control;

// Drives a real main window by keys and clicks, then reads back what a user would see. QtTest
// calls init before each test row and cleanup after it, so each row starts from a newly built
// window with no set in it. Controls are reached by object name through probe, while the set, the
// outer position and the gating calls come from the window itself. Tests that need a set make it
// first with a build, as the sorts have nothing to work on before that.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void windowHasFixedBorderAndOnlyCloseBox();
    void separatorIsEngraved();
    void tabWalksTheControlsInOrder();
    void startsEmptyWithButtonsEnabled();

    void loadCentresTheWindow();

    void gatingSetsAllFiveButtons_data();
    void gatingSetsAllFiveButtons();

    void smallerBuildLeavesNothingOfTheOld();
    void freshProgramRepeatsTheSeriesOfSets();
    void buttonsStayDisabledDuringTheBuild();
    void focusReturnsToThePressedButton();
    void focusMovedByTheUserStaysWhereTheyPutIt();
    void warningBoxHandsFocusToCountField_data();
    void warningBoxHandsFocusToCountField();

private:
    // Lives for one test row: init makes it and cleanup destroys it.
    std::unique_ptr<frmMain> m_form;
};

// Runs once before the first init, so the windows are built with the English locale whatever the
// machine is set to.
void TestFrmMain::initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

// If showing the window fails here, QtTest skips the test body, so the tests need not check for a
// window again.
void TestFrmMain::init()
{
    m_form = std::make_unique<frmMain>();
    QVERIFY(probe::show(*m_form));
}

// QtTest calls this after a failed test too, so an old window cannot keep the focus when the next
// one opens.
void TestFrmMain::cleanup() { m_form.reset(); }

// Positions count from the parent's corner, in twips. At 96 dpi a pixel is 1440 / 96 = 15 twips,
// so picDisplay's 2415 twips are 161 pixels, two more than the 159 that stands in the count field
// at the start.
void TestFrmMain::controlsStandAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");

    // The name serves twice, as the row's tag and as its first column. The QRect only carries four
    // whole twip values here; it is no pixel rectangle.
    const auto row
        = [](const char* name, const char* parentName, const char* caption, QRect twips) {
              QTest::newRow(name) << name << parentName << caption << twips;
          };
    row("picDisplay", "frmMain", "", { 50, 120, 2415, 2415 });
    row("fraConf", "frmMain", "Sortierung ", { 2520, 0, 3975, 2535 });
    row("edtAnzahl", "fraConf", "159", { 120, 240, 495, 285 });
    row("lblAnzahl", "fraConf", "Anzahl (10-650)", { 720, 240, 1215, 255 });
    row("btnBuildArray", "fraConf", "Build Array", { 120, 600, 2415, 255 });
    row("btnAuswahl", "fraConf", "Auswahlverfahren", { 120, 1080, 2415, 255 });
    row("btnAustausch", "fraConf", "Austauschverfahren", { 120, 1440, 2415, 255 });
    row("btnShellSort", "fraConf", "ShellSort", { 120, 1800, 2415, 255 });
    row("btnQuickSort", "fraConf", "QuikSort", { 120, 2160, 2415, 255 });
    row("lstValues", "fraConf", "", { 2640, 240, 1215, 2175 });
}

// The casts give null for another widget type, so each test falls through to the next. A control
// without a caption, such as picDisplay or lstValues, ends with the empty string that its row
// expects.
static QString captionOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text();
    if (auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return {};
}

void TestFrmMain::controlsStandAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);

    const QWidget* widget = control(*m_form, name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    QCOMPARE(captionOf(widget), caption);
    // The design goes through the toolkit's own conversion, so the test holds at any dpi. At 96
    // dpi btnBuildArray at 120, 600 twips must stand 8 pixels right of and 40 below the corner of
    // fraConf.
    const toolkit::TwipRect rect { float(twips.x()), float(twips.y()), float(twips.width()),
        float(twips.height()) };
    QCOMPARE(widget->geometry(), toolkit::toPixels(rect));
}

void TestFrmMain::windowHasFixedBorderAndOnlyCloseBox()
{
    QCOMPARE(m_form->windowTitle(), QString("Sorierung von Arrays bildlich dargestellt"));
    QCOMPARE(m_form->size(), QSize(436, 173)); // 6540 x 2595 twips at 96 dpi
    // The window manager gets the limits from the window, and they hold the window's size.
    const QWindow* window = m_form->windowHandle();
    // Equal minimum and maximum sizes are what keep the border fixed. The native window that holds
    // them exists because init has already shown the form.
    QCOMPARE(window->minimumSize(), m_form->size());
    QCOMPARE(window->maximumSize(), m_form->size());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QIcon icon = m_form->windowIcon();
    QVERIFY(!icon.isNull());
    // QIcon hands out a smaller pixmap rather than scale one up, so this fails if the icon has no
    // image of at least 32 pixels.
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
}

// Both lines start at the same corner. The grey one, a pixel wide, covers half of the white one's
// two pixels and leaves a light edge beside it, which gives the engraved look.
void TestFrmMain::separatorIsEngraved()
{
    auto* light = control<toolkit::Line>(*m_form, "Line1");
    auto* dark = control<toolkit::Line>(*m_form, "Line2");
    QCOMPARE(light->pixelWidth(), 2);
    QCOMPARE(dark->pixelWidth(), 1);
    QCOMPARE(light->colour(), QColor(255, 255, 255));
    QCOMPARE(dark->colour(), QColor(128, 128, 128));
    QCOMPARE(light->geometry().topLeft(), dark->geometry().topLeft());
    // The dark line lies above the light one.
    const QObjectList& siblings = light->parent()->children();
    // Qt paints siblings in child order, so the later child ends on top. Creating the lines the
    // other way round would hide the grey one.
    QVERIFY(siblings.indexOf(dark) > siblings.indexOf(light));
}

// Each name is noted before Tab is sent, so the list begins with the starting control. The order
// differs from the layout: btnShellSort comes before the two buttons above it, and lstValues
// before btnQuickSort.
void TestFrmMain::tabWalksTheControlsInOrder()
{
    const QStringList expected = { "picDisplay", "edtAnzahl", "btnBuildArray", "btnShellSort",
        "btnAuswahl", "btnAustausch", "lstValues", "btnQuickSort" };
    QWidget* first = control(*m_form, "picDisplay");
    first->setFocus();
    QStringList walked;
    QWidget* current = first;
    for (int i = 0; i < expected.size(); ++i) {
        walked << current->objectName();
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
    }
    QCOMPARE(walked, expected);
    // The eighth Tab must close the ring, which shows that no further control takes part in it.
    QCOMPARE(current, first);
}

void TestFrmMain::startsEmptyWithButtonsEnabled()
{
    QVERIFY(m_form->values().empty());
    QVERIFY(probe::listLines(*m_form).isEmpty());
    QVERIFY(probe::allCommandsEnabled(*m_form, true));
    QVERIFY(probe::yellowPixels(probe::surfaceImage(*m_form)).empty());
    for (const QString& name : probe::commandButtons) {
        auto* button = control<QPushButton>(*m_form, name);
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(name));
    }
}

// The centre is taken over the whole screen, less 150 twips of height, which is 10 pixels at 96
// dpi. On a screen 19200 twips wide a window of 6600 twips gets a left of 9600 - 3300 = 6300
// twips, or 420 pixels.
void TestFrmMain::loadCentresTheWindow()
{
    const float screenWidth = toolkit::screenRectTwips().width;
    const float screenHeight = toolkit::screenRectTwips().height;
    QCOMPARE(m_form->outerLeft(), screenWidth / 2 - m_form->outerWidth() / 2);
    QCOMPARE(m_form->outerTop(), screenHeight / 2 - m_form->outerHeight() / 2 - 150);
    QCOMPARE(m_form->pos(),
        QPoint(toolkit::toPixels(m_form->outerLeft()), toolkit::toPixels(m_form->outerTop())));
}

// Each list needs five states, in the order of probe::commandButtons. The mixed row catches gating
// that flips each state instead of setting it.
void TestFrmMain::gatingSetsAllFiveButtons_data()
{
    QTest::addColumn<QList<bool>>("before");
    QTest::newRow("all enabled") << QList<bool> { true, true, true, true, true };
    QTest::newRow("all disabled") << QList<bool> { false, false, false, false, false };
    QTest::newRow("mixed") << QList<bool> { true, false, true, false, false };
}

void TestFrmMain::gatingSetsAllFiveButtons()
{
    QFETCH(QList<bool>, before);
    const auto setStates = [&] {
        for (int i = 0; i < 5; ++i)
            control(*m_form, probe::commandButtons[i])->setEnabled(before[i]);
    };
    setStates();
    m_form->doDisBut();
    QVERIFY(probe::allCommandsEnabled(*m_form, false));
    // The count field is no part of the gating and stays usable while the buttons are off.
    QVERIFY(control(*m_form, "edtAnzahl")->isEnabled());
    // Puts the row's states back, as doEnBut would otherwise start from all disabled in each row.
    setStates();
    m_form->doEnBut();
    QVERIFY(probe::allCommandsEnabled(*m_form, true));
    QVERIFY(control(*m_form, "edtAnzahl")->isEnabled());
}

void TestFrmMain::smallerBuildLeavesNothingOfTheOld()
{
    probe::typeCount(*m_form, "40");
    probe::click(*m_form, "btnBuildArray");
    probe::typeCount(*m_form, "12");
    probe::click(*m_form, "btnBuildArray");
    // A build of N makes N + 1 values but lists only N of them, hence 13 and 12.
    QCOMPARE(m_form->values().size(), std::size_t(13));
    QCOMPARE(probe::listLines(*m_form).size(), 12);
    // The comparison takes in all yellow pixels, so a single point left over from the 40 would
    // fail it.
    QCOMPARE(
        probe::yellowPixels(probe::surfaceImage(*m_form)), probe::expectedPoints(m_form->values()));
}

// Both windows must start with no build behind them, since a set depends on the builds before it.
// The equal series show that a new window begins the sequence afresh, even within one process.
void TestFrmMain::freshProgramRepeatsTheSeriesOfSets()
{
    const auto series = [](frmMain& form) {
        std::vector<valueset::Values> sets;
        for (const char* count : { "10", "20", "10" }) {
            probe::typeCount(form, count);
            probe::click(form, "btnBuildArray");
            sets.push_back(form.values());
        }
        return sets;
    };
    const auto first = series(*m_form);
    frmMain second;
    QVERIFY(probe::show(second));
    QCOMPARE(series(second), first);
    QVERIFY(first[0] != first[2]); // the same count twice in one run differs
}

void TestFrmMain::buttonsStayDisabledDuringTheBuild()
{
    probe::typeCount(*m_form, "30");
    // This first build puts 30 lines in the list, so there is something to keep while the second
    // build, of another size, fits the window.
    probe::click(*m_form, "btnBuildArray");
    const probe::InsideCommand seen = probe::lookInside(*m_form, [this] {
        probe::typeCount(*m_form, "60");
        probe::click(*m_form, "btnBuildArray");
    });
    // Without this check the next two could pass although nobody had looked inside the build.
    QVERIFY(seen.looks > 0);
    QVERIFY(seen.allDisabled);
    QVERIFY2(seen.listKept, "the list changed before the fitting had ended");
    QVERIFY(probe::allCommandsEnabled(*m_form, true));
}

void TestFrmMain::focusReturnsToThePressedButton()
{
    auto* build = control<QPushButton>(*m_form, "btnBuildArray");
    build->setFocus();
    probe::typeCount(*m_form, "20");
    // Typing the count may have moved the focus, so the button gets it again before the key is
    // sent.
    build->setFocus();
    QTest::keyClick(build, Qt::Key_Space);
    QCOMPARE(m_form->values().size(), std::size_t(21));
    // Disabling a focused button makes Qt take the focus from it, so the window has to give it
    // back after the command.
    QCOMPARE(QApplication::focusWidget(), build);

    auto* quick = control<QPushButton>(*m_form, "btnQuickSort");
    quick->setFocus();
    QTest::keyClick(quick, Qt::Key_Return);
    // A build leaves the zero in the last slot, so a zero in front proves that Return really ran
    // the sort.
    QCOMPARE(m_form->values().front(), std::int16_t(0));
    QCOMPARE(QApplication::focusWidget(), quick);
}

void TestFrmMain::focusMovedByTheUserStaysWhereTheyPutIt()
{
    probe::typeCount(*m_form, "20");
    auto* build = control<QPushButton>(*m_form, "btnBuildArray");
    auto* field = control<QLineEdit>(*m_form, "edtAnzahl");
    build->setFocus();
    QTest::keyClick(build, Qt::Key_Space);
    QVERIFY(QApplication::focusWidget() == build);

    auto* sort = control<QPushButton>(*m_form, "btnShellSort");
    sort->setFocus();
    // The 20 ms must run out while the sort is handling events. If the sort ended sooner, the
    // comparison below would still find the button focused.
    QTimer::singleShot(20, field, [field] { field->setFocus(Qt::MouseFocusReason); });
    QTest::keyClick(sort, Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestFrmMain::warningBoxHandsFocusToCountField_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("below the range") << "9";
    QTest::newRow("letters") << "abc";
}

// The user corrects the count next: once the window is active again the count field has the
// focus, its text selected to be typed over.
void TestFrmMain::warningBoxHandsFocusToCountField()
{
    QFETCH(QString, text);
    probe::typeCount(*m_form, text);

    const probe::WarningSeen seen
        = probe::answeringWarning([this] { probe::click(*m_form, "btnBuildArray"); });

    QVERIFY(seen.shown);
    auto* field = control<QLineEdit>(*m_form, "edtAnzahl");
    // Asks the window for its own focus child, which holds even while the window is not active;
    // QApplication::focusWidget would depend on the activation.
    QCOMPARE(m_form->focusWidget(), field);
    QCOMPARE(field->selectedText(), text);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"

#include <cstdint>
