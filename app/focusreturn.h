// Gives the keyboard focus back to the command button once its command has ended.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace app {

// Disabling the pressed button sends the focus on to the next control. A keyboard user expects
// it back on the button afterwards, unless they moved it themselves while the command ran.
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
