// The window's background pixel, set over the application's own X connection.
#include "toolkit/x11/background.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"

#include <cstdint>
#endif

namespace toolkit::x11 {

#ifdef SORTBILD_HAVE_XCB
// A pixel of the default 24-bit true-colour visual, the one Qt's windows have.
void setServerBackground(WId window, QColor colour)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return;
    // Bit gravity keeps what is painted where it is through a resize: without it the server
    // would clear the whole window to the background at every new size.
    const std::uint32_t values[] = { colour.rgb() & 0xFFFFFFu, XCB_GRAVITY_NORTH_WEST };
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(window),
        XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY, values);
}
#else
void setServerBackground(WId, QColor) { }
#endif

} // namespace toolkit::x11
