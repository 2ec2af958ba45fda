// Helpers for driving frmMain in a test: its controls by name, the count, the warning box.
#pragma once

#include "app/frmmain.h"
#include "toolkit/surface.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <utility>

namespace probe {

inline const QStringList commandButtons
    = { "btnBuildArray", "btnAuswahl", "btnAustausch", "btnShellSort", "btnQuickSort" };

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

inline QStringList valueLines(const std::vector<std::int16_t>& values, std::size_t count)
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
inline std::set<std::pair<int, int>> expectedPoints(const std::vector<std::int16_t>& values)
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

inline void typeCount(frmMain& form, const QString& text)
{
    auto* field = control<QLineEdit>(form, "edtAnzahl");
    field->selectAll();
    QTest::keyClicks(field, text);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
}

inline void click(frmMain& form, const QString& button)
{
    QTest::mouseClick(control<QPushButton>(form, button), Qt::LeftButton);
}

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

// Runs action while a timer answers the warning box; returns the box's title and text, or
// nothing if no box was shown.
struct WarningSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

inline WarningSeen answeringWarning(const std::function<void()>& action)
{
    WarningSeen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = { true, box->windowTitle(), box->text(), box->icon(),
            static_cast<int>(box->buttons().size()) };
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    return seen;
}

} // namespace probe
