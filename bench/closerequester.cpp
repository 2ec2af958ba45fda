// The close request from a second X client, over the toolkit's X11 helpers.
#include "bench/closerequester.h"

#include "toolkit/x11/connection.h"

#include <cstdint>

namespace bench {

namespace x11 = toolkit::x11;

struct CloseRequester::Connection
{
    x11::Connection x;
    xcb_window_t root = 0;
    xcb_atom_t closeWindow = 0;
};

CloseRequester::CloseRequester()
    : m_x(std::make_unique<Connection>())
{
    m_x->x = x11::connect();
    if (!m_x->x)
        return;
    m_x->root = x11::rootWindow(m_x->x.get());
    m_x->closeWindow = x11::atom(m_x->x.get(), "_NET_CLOSE_WINDOW");
}

CloseRequester::~CloseRequester() = default;

bool CloseRequester::connected() const { return m_x->x != nullptr; }

void CloseRequester::requestClose(std::uint32_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_x->closeWindow;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // sent on the user's behalf, as a pager or taskbar does
    xcb_send_event(m_x->x.get(), 0, m_x->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    x11::sync(m_x->x.get());
}

} // namespace bench
