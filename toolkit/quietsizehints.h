// A program-wide filter for the one Qt warning that a fixed-size window raises without a
// window manager.
#pragma once

namespace toolkit {

// What Qt's offscreen platform says at every fixed size, word for word.
inline constexpr char sizeHintWarning[] = "does not support propagateSizeHints";

// Platforms without a window manager (offscreen) warn on every fixed size they cannot pass on;
// the size itself is kept, so that message is dropped. Installed once, however often called.
void quietSizeHintWarnings();

} // namespace toolkit
