// The second X client, over xcb.
#include "bench/xwatch.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace bench {

struct XWatch::Connection
{
    xcb_connection_t* x = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t normalHints = 0;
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

namespace {
// The first value of a property, as raw bytes; empty if the window has none.
std::string property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto cookie = xcb_get_property(x, 0, window, name, type, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    std::string value;
    if (reply && xcb_get_property_value_length(reply) > 0)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}
} // namespace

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
    m_x->normalHints = m_x->atom("WM_NORMAL_HINTS");
    m_x->closeWindow = m_x->atom("_NET_CLOSE_WINDOW");
}

XWatch::~XWatch()
{
    if (m_x->x)
        xcb_disconnect(m_x->x);
}

bool XWatch::connected() const { return m_x->x != nullptr; }

std::string XWatch::windowManager()
{
    const std::string check
        = property(m_x->x, m_x->root, m_x->atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < sizeof(xcb_window_t))
        return {};
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.data(), sizeof wm);
    return property(m_x->x, wm, m_x->atom("_NET_WM_NAME"), m_x->atom("UTF8_STRING"));
}

void XWatch::watch(std::uint32_t window)
{
    m_window = window;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x->x, window, XCB_CW_EVENT_MASK, &mask);
    // What the window did since the last watch (the build between two fittings) is not counted.
    drain();
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(m_x->x, xcb_get_geometry(m_x->x, window), nullptr);
    m_size = geometry ? QSize(geometry->width, geometry->height) : QSize();
    std::free(geometry);
    hintChanges = configures = sizeChanges = 0;
}

void XWatch::drain()
{
    m_x->sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x->x)) {
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (property->window == m_window && property->atom == m_x->normalHints)
                ++hintChanges;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (configure->window != m_window)
                break;
            ++configures;
            const QSize size(configure->width, configure->height);
            if (size != m_size)
                ++sizeChanges;
            m_size = size;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
}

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
