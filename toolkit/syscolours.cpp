// The classic desktop palette for the system colours in use.
#include "toolkit/syscolours.h"

namespace toolkit {

QColor sysColour(SysColour colour)
{
    switch (colour) {
    case SysColour::WindowBackground:
        return QColor(255, 255, 255);
    case SysColour::WindowFrame:
        return QColor(0, 0, 0);
    case SysColour::ActiveBorder:
        return QColor(212, 208, 200);
    case SysColour::AppWorkspace:
        return QColor(128, 128, 128);
    }
    return QColor(0, 0, 0);
}

} // namespace toolkit
