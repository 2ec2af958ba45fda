// Brings the window out of full screen or maximized before a build fits it to its count.
#pragma once

class QWidget;

namespace toolkit {
class EventPump;
} // namespace toolkit

namespace app {

// Full screen and maximized cannot honour the fixed size, so the fitting's sizes would wait unseen;
// the window is asked back to normal, the pump run a second at most.
void returnToNormalState(QWidget& window, toolkit::EventPump& pump);

} // namespace app
