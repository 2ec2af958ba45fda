// The arithmetic of doCenterForm.
#include "app/centring.h"

namespace app {

QPointF centredPosition(QSizeF screenTwips, QSizeF windowTwips)
{
    return { screenTwips.width() / 2 - windowTwips.width() / 2,
        screenTwips.height() / 2 - windowTwips.height() / 2 - centreLiftTwips };
}

} // namespace app
