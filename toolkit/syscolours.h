// Fixed colours for the system colour numbers the window uses, so the surface is dark and the
// controls look the same whatever the desktop theme is.
#pragma once

#include <QColor>

namespace toolkit {

enum class SysColour {
    WindowBackground = 5,
    WindowFrame = 6,
    ActiveBorder = 10,
    AppWorkspace = 12,
};

QColor sysColour(SysColour colour);

} // namespace toolkit
