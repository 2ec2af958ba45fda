// The second X client, over xcb.
#include "bench/xwatch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace bench {

struct XWatch::Connection
{
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t closeWindow = 0;

    xcb_atom_t atom(const char* name) const
    {
        const auto cookie
            = xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : 0;
        std::free(reply);
        return result;
    }

    // A round trip: once its reply is here, the server has handled every request before it.
    void sync() const { std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); }
};

XWatch::XWatch()
    : m_x(std::make_unique<Connection>())
{
    m_x->x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x->x)) {
        xcb_disconnect(m_x->x);
        m_x->x = nullptr;
        return;
    }
    m_x->root = xcb_setup_roots_iterator(xcb_get_setup(m_x->x)).data->root;
    m_x->closeWindow = m_x->atom("_NET_CLOSE_WINDOW");
}

XWatch::~XWatch()
{
    if (m_x->x)
        xcb_disconnect(m_x->x);
}

bool XWatch::connected() const { return m_x->x != nullptr; }

void XWatch::requestClose(std::uint32_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_x->closeWindow;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // sent on the user's behalf, as a pager or taskbar does
    xcb_send_event(m_x->x, 0, m_x->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    m_x->sync();
}

} // namespace bench
