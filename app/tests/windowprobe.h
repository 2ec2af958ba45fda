// Helpers for driving frmMain in a test: showing it, its controls by name, the count, the
// warning box, a snapshot of what the window shows, and the value sets it should hold.
#pragma once

#include "app/frmmain.h"
#include "app/tests/drive.h"
#include "sorting/commands.h"
#include "toolkit/surface.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <set>
#include <string_view>
#include <utility>

namespace probe {

inline QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Every command button, read from the command table: the build button, then each row's.
inline const QStringList commandButtons = [] {
    QStringList names { text(sorting::buildButton) };
    for (const sorting::SortCommand& command : sorting::sortCommands)
        names << text(command.button);
    return names;
}();

// How far show() waits: until the window is on the screen, or also active, for a test that
// walks the focus with keys.
enum class Until { Exposed, Active };

// Shows the window as a user first meets it and waits until it is there; false if it never
// got there, for the caller's QVERIFY.
[[nodiscard]] inline bool show(frmMain& form, Until until = Until::Exposed)
{
    form.show();
    return until == Until::Active ? QTest::qWaitForWindowActive(&form)
                                  : QTest::qWaitForWindowExposed(&form);
}

template <class W = QWidget> W* control(const frmMain& form, const QString& name)
{
    return form.findChild<W*>(name);
}

inline QStringList listLines(const frmMain& form)
{
    QStringList lines;
    const auto* list = control<QListWidget>(form, "lstValues");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

inline QStringList valueLines(const valueset::Values& values, std::size_t count)
{
    QStringList lines;
    for (std::size_t i = 0; i < count; ++i)
        lines << QString::number(values[i]);
    return lines;
}

inline const QImage& surfaceImage(const frmMain& form)
{
    return control<toolkit::Surface>(form, "picDisplay")->image();
}

// Every yellow pixel of the surface, as (x, y).
inline std::set<std::pair<int, int>> yellowPixels(const QImage& image)
{
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 0))
                points.insert({ x, y });
    return points;
}

// The points a value set should show: (index, value) for every slot.
inline std::set<std::pair<int, int>> expectedPoints(const valueset::Values& values)
{
    std::set<std::pair<int, int>> points;
    for (std::size_t i = 0; i < values.size(); ++i)
        points.insert({ static_cast<int>(i), values[i] });
    return points;
}

inline bool allCommandsEnabled(const frmMain& form, bool enabled)
{
    for (const QString& name : commandButtons)
        if (control<QPushButton>(form, name)->isEnabled() != enabled)
            return false;
    return true;
}

using drive::click;
using drive::typeCount;

// Looks in on a command while it runs (its pauses and the fitting pump events, so a timer
// fires inside it): are all five buttons disabled, and does the list keep its lines?
struct InsideCommand
{
    int looks = 0;
    bool allDisabled = true;
    bool listKept = true;
};

inline InsideCommand lookInside(frmMain& form, const std::function<void()>& command)
{
    InsideCommand seen;
    const QStringList before = listLines(form);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!form.commandRunning())
            return;
        ++seen.looks;
        seen.allDisabled = seen.allDisabled && allCommandsEnabled(form, false);
        seen.listKept = seen.listKept && listLines(form) == before;
    });
    timer.start(0);
    command();
    return seen;
}

// What a timer saw of the warning boxes it answered: the last one's texts, as shown and as a
// screen reader hears them.
struct WarningSeen
{
    bool shown = false;
    int times = 0;
    QString name;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString spokenName;
    QString spokenDescription;
    QAccessible::Role role = QAccessible::NoRole;
};

// For as long as it lives, answers every warning box that has been up for patienceMs with its
// OK button, and notes what it saw.
class WarningAnswerer
{
public:
    explicit WarningAnswerer(int patienceMs = 0)
    {
        m_poll.setInterval(5);
        QObject::connect(
            &m_poll, &QTimer::timeout, &m_poll, [this, patienceMs] { look(patienceMs); });
        m_poll.start();
    }

    const WarningSeen& seen() const { return m_seen; }

private:
    void look(int patienceMs)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            m_upSince.invalidate();
            return;
        }
        if (!m_upSince.isValid())
            m_upSince.start();
        if (m_upSince.elapsed() < patienceMs)
            return;
        m_upSince.invalidate();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        m_seen = { true, m_seen.times + 1, box->objectName(), box->windowTitle(), box->text(),
            box->icon(), static_cast<int>(box->buttons().size()),
            accessible->text(QAccessible::Name), accessible->text(QAccessible::Description),
            accessible->role() };
        box->button(QMessageBox::Ok)->click();
    }

    QTimer m_poll;
    QElapsedTimer m_upSince;
    WarningSeen m_seen;
};

// Runs action while a timer answers the warning box; says what it saw of the box, if any.
inline WarningSeen answeringWarning(const std::function<void()>& action)
{
    const WarningAnswerer answerer;
    action();
    return answerer.seen();
}

// What the window shows and holds at one moment, for comparing with a later one.
struct Snapshot
{
    bool commandWasRunning = false;
    valueset::Values values;
    QStringList lines;
    QImage surface;
    QRect window;
    QRect frameGeometry;
    std::array<float, 4> outer {};
    QRect display;
    QRect frame;
    QString field;
};

inline Snapshot snapshot(const frmMain& form)
{
    return { form.commandRunning(), form.values(), listLines(form), surfaceImage(form).copy(),
        form.geometry(), form.frameGeometry(),
        { form.outerLeft(), form.outerTop(), form.outerWidth(), form.outerHeight() },
        control(form, "picDisplay")->geometry(), control(form, "fraConf")->geometry(),
        control<QLineEdit>(form, "edtAnzahl")->text() };
}

// The set 0, 1, ..., N: a value set as a sort leaves it.
inline valueset::Values zeroTo(int N)
{
    valueset::Values values(static_cast<std::size_t>(N) + 1);
    std::iota(values.begin(), values.end(), std::int16_t(0));
    return values;
}

// True if values hold each of 0 to N once, in any order: a value set as a build makes it.
inline bool isPermutationOfZeroTo(const valueset::Values& values, int N)
{
    valueset::Values sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted == zeroTo(N);
}

} // namespace probe
