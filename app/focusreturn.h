// Gives the keyboard focus back to the command button once its command has ended.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace app {

// Disabling the pressed button moves the focus on; a keyboard user expects it back, unless moved.
class FocusReturn
{
public:
    explicit FocusReturn(QWidget* window);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    void restore();

private:
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_movedTo;
    bool m_movedByUser = false;
    QMetaObject::Connection m_watch;
};

} // namespace app
