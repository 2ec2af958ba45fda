// The window's background pixel, set over the application's own X connection.
#include "toolkit/x11background.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11.h"

#include <cstdint>
#endif

namespace toolkit {

#ifdef SORTBILD_HAVE_XCB
// A pixel of the default 24-bit true-colour visual, the one Qt's windows have.
void setServerBackground(WId window, QColor colour)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return;
    const std::uint32_t pixel = colour.rgb() & 0xFFFFFFu;
    xcb_change_window_attributes(
        connection, static_cast<xcb_window_t>(window), XCB_CW_BACK_PIXEL, &pixel);
}
#else
void setServerBackground(WId, QColor) { }
#endif

} // namespace toolkit
