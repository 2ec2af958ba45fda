// A program-wide filter for the one Qt warning that a fixed-size window raises without a
// window manager.
#pragma once

namespace toolkit {

// What Qt's offscreen platform says at every fixed size, word for word.
inline constexpr char sizeHintWarning[] = "does not support propagateSizeHints";

// Offscreen warns on every fixed size it cannot pass on, though it keeps the size; the warning
// goes.
void quietSizeHintWarnings();

} // namespace toolkit
