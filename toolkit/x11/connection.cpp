// The toolkit's X11 helpers over xcb, each a request and its reply, freed on every path.
#include "toolkit/x11/connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace toolkit::x11 {

namespace {

// In the order of Atom.
constexpr const char* atomNames[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_SUPPORTED",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_FRAME_DRAWN",
    "_NET_WM_FRAME_TIMINGS",
    "_NET_WM_SYNC_REQUEST",
    "_NET_WM_SYNC_REQUEST_COUNTER",
    "_NET_CURRENT_DESKTOP",
    "_NET_CLIENT_LIST",
    "_NET_WORKAREA",
    "_NET_WM_STRUT_PARTIAL",
    "_NET_WM_STRUT",
};
// An Atom's number is its index into this table, so both must grow together; the check catches a
// missing or extra name but not two names swapped.
static_assert(std::size(atomNames) == std::size_t(Atom::NetWmStrut) + 1);

std::vector<std::uint32_t> values32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    // A failed request gives no reply, and a missing property comes back with type none and format
    // 0, so each of these ends as an empty list.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // xcb gives the length in bytes: a frame's four extents are 16 bytes, and 16 / 4 makes four
    // items.
    return { items, items + xcb_get_property_value_length(reply) / 4 };
}

// What the toolkit keeps of one connection; Qt's tells it when the manager's features change.
struct Known : QAbstractNativeEventFilter
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::vector<xcb_atom_t> atoms;
    // Unset means not read yet; an empty list means read and nothing found, and is kept as an
    // answer too.
    std::optional<std::vector<std::uint32_t>> supported;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == root && change->atom == atoms[std::size_t(Atom::NetSupported)])
            supported.reset();
        // False in every case, so Qt still handles the event itself.
        return false;
    }
};

std::unique_ptr<Known>& knownSlot()
{
    static std::unique_ptr<Known> known;
    return known;
}

// Run as the application object goes down; destroying Known also takes its event filter out of Qt.
void forgetKnown() { knownSlot().reset(); }

// There is one slot, so asking for another connection destroys the previous Known: a reference
// from here must not be held across such a call, and alternating between two connections interns
// the atoms anew each time.
Known& known(xcb_connection_t* connection)
{
    std::unique_ptr<Known>& known = knownSlot();
    if (!known || known->connection != connection) {
        known = std::make_unique<Known>();
        known->connection = connection;
        known->root = rootWindow(connection);
        // Filled before the filter is installed, since nativeEventFilter indexes this list.
        known->atoms = atoms(connection, atomNames);
        // Qt selects property changes on the root window; its connection ends with the app.
        if (connection == appConnection()) {
            qGuiApp->installNativeEventFilter(known.get());
            qAddPostRoutine(forgetKnown);
        }
    }
    return *known;
}

} // namespace

Connection connect()
{
    Connection connection(xcb_connect(nullptr, nullptr));
    // xcb_connect returns an object even when it fails, so the error has to be asked for; the
    // failed one is still disconnected as the local goes out of scope.
    if (xcb_connection_has_error(connection.get()) != 0)
        return {};
    return connection;
}

xcb_connection_t* appConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    // Read from the setup data received on connecting, so it costs no round trip but needs a
    // connection that succeeded.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    return atoms(connection, std::span(&name, 1), onlyIfExists).front();
}

std::vector<xcb_atom_t> atoms(
    xcb_connection_t* connection, std::span<const char* const> names, bool onlyIfExists)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const char* name : names)
        cookies.push_back(xcb_intern_atom(
            connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> out;
    out.reserve(names.size());
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const Owned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr));
        // A failed name still takes its place, so the result matches names index by index, as
        // known() relies on.
        out.push_back(reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE });
    }
    return out;
}

xcb_atom_t atom(xcb_connection_t* connection, Atom name)
{
    return known(connection).atoms[std::size_t(name)];
}

std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
    xcb_atom_t property, xcb_atom_t type, std::uint32_t count)
{
    const PropertyRequest request { window, property, type, count };
    // One request always yields one list, so front() exists.
    return std::move(properties32(connection, std::span(&request, 1)).front());
}

std::vector<std::vector<std::uint32_t>> properties32(
    xcb_connection_t* connection, std::span<const PropertyRequest> requests)
{
    // Asking for a property the server has no name for is an error; such a one is left empty.
    std::vector<std::optional<xcb_get_property_cookie_t>> cookies;
    cookies.reserve(requests.size());
    for (const PropertyRequest& r : requests) {
        if (r.property == XCB_ATOM_NONE)
            cookies.emplace_back();
        else
            cookies.emplace_back(
                xcb_get_property(connection, 0, r.window, r.property, r.type, 0, r.count));
    }
    // Sized up front so that out[i] answers requests[i]: if the second of three has no atom,
    // out[1] stays empty and out[2] is still the third's.
    std::vector<std::vector<std::uint32_t>> out(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!cookies[i])
            continue;
        const Owned<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, *cookies[i], nullptr));
        out[i] = values32(reply.get(), requests[i].type);
    }
    return out;
}

bool managerSupports(xcb_connection_t* connection, Atom feature)
{
    // Only Qt's connection has the filter that clears the list; on any other, the first reading
    // stays for as long as its Known does.
    Known& k = known(connection);
    if (!k.supported)
        k.supported = property32(
            connection, k.root, k.atoms[std::size_t(Atom::NetSupported)], XCB_ATOM_ATOM, 4096);
    const xcb_atom_t wanted = k.atoms[std::size_t(feature)];
    return std::find(k.supported->begin(), k.supported->end(), wanted) != k.supported->end();
}

void sync(xcb_connection_t* connection)
{
    // The focus itself is of no interest: the server handles one connection's requests in order,
    // so this reply shows the earlier ones are done.
    const Owned<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace toolkit::x11
