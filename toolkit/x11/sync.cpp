// The frame-sync protocol's extended counter, over the application's own X connection: odd
// while a frame is being made, even once it is finished, and only ever counting up.
#include "toolkit/x11/sync.h"

#ifdef SORTBILD_HAVE_XCB_SYNC
#include "toolkit/x11/connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <xcb/sync.h>
#endif

#include <utility>

namespace toolkit::x11 {

#ifdef SORTBILD_HAVE_XCB_SYNC
namespace {
// A frame the window manager or the window never finishes, a hidden window's say, lets the
// window be shown again after this long: longer than Mutter takes to answer a size on a busy
// machine (up to 90 ms seen, the program built with the sanitizers), short enough not to look
// stuck.
constexpr int unfinishedMs = 250;

xcb_sync_int64_t syncValue(std::uint64_t value)
{
    return { static_cast<std::int32_t>(value >> 32), static_cast<std::uint32_t>(value) };
}
} // namespace

// The window manager's own resizes ask, by _NET_WM_SYNC_REQUEST, for the counter's value at the
// end of the frame that answers them; Qt answers on its basic counter, which a window manager
// that reads the extended one no longer looks at, so the request is answered here as well.
struct SyncCounter::State : QAbstractNativeEventFilter
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t syncRequest = XCB_ATOM_NONE;
    xcb_atom_t frameDrawn = XCB_ATOM_NONE, frameTimings = XCB_ATOM_NONE;
    xcb_sync_counter_t counter = 0;
    std::uint64_t value = 0;
    std::uint64_t requested = 0;
    QTimer unfinished;

    ~State() override
    {
        // Gone with the window too; the window manager then stops watching it.
        if (xcb_connection_has_error(connection) == 0)
            xcb_sync_destroy_counter(connection, counter);
    }

    void set(std::uint64_t next)
    {
        value = next;
        xcb_sync_set_counter(connection, counter, syncValue(value));
        xcb_flush(connection);
    }

    // The next even value, and at least the one the window manager asked for.
    void finish()
    {
        unfinished.stop();
        const std::uint64_t next = std::max(value + value % 2, requested + requested % 2);
        requested = 0;
        if (next != value)
            set(next);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != window)
            return false;
        // The compositor's word that a finished frame is on the screen, and how long it took;
        // nothing here waits for it, and Qt would warn of a message it does not know.
        if (client->type == frameDrawn || client->type == frameTimings)
            return true;
        if (client->type != protocols || client->format != 32
            || client->data.data32[0] != syncRequest)
            return false;
        requested = client->data.data32[2] | std::uint64_t { client->data.data32[3] } << 32;
        unfinished.start();
        return false; // Qt keeps answering on its own counter
    }
};

std::unique_ptr<SyncCounter> SyncCounter::attach(WId window)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return {};
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (!sync || !sync->present)
        return {};
    // A window manager that reads the extended counter says so by the frame notices it sends,
    // as GTK asks it; under one that does not (KWin), a finished frame would only flush the
    // window once more.
    if (!x11::managerSupports(connection, x11::Atom::NetWmFrameDrawn))
        return {};
    auto state = std::make_unique<State>();
    state->connection = connection;
    state->window = static_cast<xcb_window_t>(window);
    const xcb_atom_t property = x11::atom(connection, x11::Atom::NetWmSyncRequestCounter);
    const std::vector<std::uint32_t> counters
        = x11::property32(connection, state->window, property, XCB_ATOM_CARDINAL, 2);
    if (counters.size() != 1)
        return {}; // Qt has no counter here, or another one is in place already
    state->protocols = x11::atom(connection, x11::Atom::WmProtocols);
    state->syncRequest = x11::atom(connection, x11::Atom::NetWmSyncRequest);
    state->frameDrawn = x11::atom(connection, x11::Atom::NetWmFrameDrawn);
    state->frameTimings = x11::atom(connection, x11::Atom::NetWmFrameTimings);
    state->counter = xcb_generate_id(connection);
    xcb_sync_create_counter(connection, state->counter, syncValue(0));
    // Qt's counter first, where a window manager that knows only the basic protocol reads it.
    const std::uint32_t both[] = { counters.front(), state->counter };
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, state->window, property, XCB_ATOM_CARDINAL, 32, 2, both);
    state->unfinished.setSingleShot(true);
    state->unfinished.setInterval(unfinishedMs);
    State* raw = state.get();
    QObject::connect(&state->unfinished, &QTimer::timeout, [raw] { raw->finish(); });
    QCoreApplication::instance()->installNativeEventFilter(raw);
    return std::unique_ptr<SyncCounter>(new SyncCounter(std::move(state)));
}

SyncCounter::SyncCounter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }

SyncCounter::~SyncCounter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_state.get());
}

void SyncCounter::begin()
{
    if (m_state->value % 2 == 0)
        m_state->set(m_state->value + 1);
    m_state->unfinished.start();
}

void SyncCounter::finish()
{
    if (begun())
        m_state->finish();
}

bool SyncCounter::begun() const { return m_state->unfinished.isActive(); }
#else
struct SyncCounter::State
{
};

std::unique_ptr<SyncCounter> SyncCounter::attach(WId) { return {}; }
SyncCounter::SyncCounter(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }
SyncCounter::~SyncCounter() = default;
void SyncCounter::begin() { }
void SyncCounter::finish() { }
bool SyncCounter::begun() const { return false; }
#endif

} // namespace toolkit::x11
