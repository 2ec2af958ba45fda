// The look the window was laid out for, the same on every desktop.
#pragma once

class QApplication;

namespace toolkit {

// One widget style and a small sans-serif font, so that captions fit the controls' sizes in
// twips whatever the desktop's theme and font settings are.
void applyDesignLook(QApplication& application);

} // namespace toolkit
