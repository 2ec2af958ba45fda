// Brings the window out of full screen or maximized before a build fits it to its count.
#pragma once

class QWidget;

namespace toolkit {
class EventPump;
} // namespace toolkit

namespace app {

// The window has a fixed size, which full screen and maximized cannot honour: held there, the
// fitting's sizes would wait unseen while the surface grew past the window's edges. Where the
// window manager holds the window in either state, it is asked for the normal state, and the
// event pump runs until the answer is back, a second at most.
void returnToNormalState(QWidget& window, toolkit::EventPump& pump);

} // namespace app
