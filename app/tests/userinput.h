// A person's clicks and keys as plain Qt events on any widget, for the drive of the main window
// and for the bench's bare window, which links Qt only and must be driven the same way.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace userinput {

// Presses and releases the left button at the button's centre, as QTest::mouseClick does; what
// the click sets off has ended when this returns. A disabled button ignores the click.
inline void click(QAbstractButton& button)
{
    const QPointF inside = QRectF(button.rect()).center();
    const QPointF global = button.mapToGlobal(inside);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, inside, global, Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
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

// Selects the field's text and types text over it, a key at a time; an empty text deletes what
// was selected.
inline void typeOver(QLineEdit& field, const QString& text)
{
    field.selectAll();
    for (const QChar character : text)
        key(field, character.toUpper().unicode(), QString(character));
    if (text.isEmpty())
        key(field, Qt::Key_Delete);
}

} // namespace userinput
