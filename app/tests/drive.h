// Driving the main window as a user does, for the tests and the bench alike: typing the count
// and clicking a command button, with plain events, so that a process that must link no more
// than the program does can use it too.
#pragma once

#include "app/frmmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace drive {

// Presses and releases the left button at the button's centre, as QTest::mouseClick does; a
// command runs to its end inside the release, so it has ended when this returns. A disabled
// button ignores the click.
inline void click(frmMain& form, const QString& button)
{
    auto* widget = form.findChild<QPushButton*>(button);
    const QPointF inside = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(inside);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, inside, global, Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// One key's press and release, with the text it types.
inline void key(QWidget& widget, int code, const QString& text = {})
{
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

// Selects the count field's text and types text over it, a key at a time; an empty text
// deletes what was selected.
inline void typeCount(frmMain& form, const QString& text)
{
    auto* field = form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl"));
    field->selectAll();
    for (const QChar character : text)
        key(*field, character.toUpper().unicode(), QString(character));
    if (text.isEmpty())
        key(*field, Qt::Key_Delete);
}

// Types the count and clicks "Build Array": the build, its fitting included, has ended when
// this returns.
inline void build(frmMain& form, int count)
{
    typeCount(form, QString::number(count));
    click(form, QStringLiteral("btnBuildArray"));
}

} // namespace drive
