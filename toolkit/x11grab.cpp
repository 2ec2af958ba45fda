// xcb_grab_server and xcb_ungrab_server over the application's own X connection.
#include "toolkit/x11grab.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11.h"
#endif

namespace toolkit {

#ifdef SORTBILD_HAVE_XCB
ServerGrab::ServerGrab()
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return;
    xcb_grab_server(connection);
    m_connection = connection;
}

// The requests between go out with the ungrab, at once: the server is not held a moment longer.
ServerGrab::~ServerGrab()
{
    if (!m_connection)
        return;
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}
#else
ServerGrab::ServerGrab() = default;
ServerGrab::~ServerGrab() = default;
#endif

} // namespace toolkit
