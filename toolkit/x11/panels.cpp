// Reads the work area, the panels' struts and the window manager's areas a monitor from the X
// server, over the application's connection.
#include "toolkit/x11/panels.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/connection.h"
#include "toolkit/x11/freearea.h"

#include <QPointF>
#include <QScreen>
#include <QSizeF>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#endif

namespace toolkit::x11 {

#ifdef SORTBILD_HAVE_XCB
namespace {
using namespace std::chrono_literals;

std::vector<QRect> rects(const std::vector<std::uint32_t>& v)
{
    std::vector<QRect> out;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        out.emplace_back(int(v[i]), int(v[i + 1]), int(v[i + 2]), int(v[i + 3]));
    return out;
}

// _NET_WORKAREA holds an area a desktop; more desktops than this are read as having none.
constexpr std::uint32_t maxDesktops = 1024;

// Interned, not only looked up, so a desktop without GTK's areas is asked without an error.
xcb_atom_t gtkAreasAtom(xcb_connection_t* c, std::uint32_t desktop)
{
    static xcb_connection_t* known = nullptr;
    static std::uint32_t knownDesktop = 0;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (c != known || desktop != knownDesktop || atom == XCB_ATOM_NONE) {
        atom = x11::atom(c, ("_GTK_WORKAREAS_D" + std::to_string(desktop)).c_str());
        known = c;
        knownDesktop = desktop;
    }
    return atom;
}

// The windows that may carry a strut are the managed ones and the root's children, for a panel
// that the window manager does not list.
std::vector<xcb_window_t> candidates(
    std::vector<std::uint32_t> managed, const xcb_query_tree_reply_t* tree)
{
    std::vector<xcb_window_t> windows = std::move(managed);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.insert(windows.end(), children, children + xcb_query_tree_children_length(tree));
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

// Every window's struts asked for together, the partial one and the whole one, with GTK's areas.
void readStruts(xcb_connection_t* c, xcb_window_t root, std::uint32_t desktop,
    const std::vector<xcb_window_t>& windows, Panels& p)
{
    const xcb_atom_t partial = x11::atom(c, x11::Atom::NetWmStrutPartial);
    const xcb_atom_t whole = x11::atom(c, x11::Atom::NetWmStrut);
    std::vector<x11::PropertyRequest> asked { { root, gtkAreasAtom(c, desktop), XCB_ATOM_CARDINAL,
        4 * 64 } };
    for (const xcb_window_t window : windows) {
        asked.push_back({ window, partial, XCB_ATOM_CARDINAL, 12 });
        asked.push_back({ window, whole, XCB_ATOM_CARDINAL, 4 });
    }
    const std::vector<std::vector<std::uint32_t>> got = x11::properties32(c, asked);
    p.monitorAreas = rects(got[0]);
    for (std::size_t i = 1; i + 1 < got.size(); i += 2) {
        const std::vector<std::uint32_t>& v = got[i].empty() ? got[i + 1] : got[i];
        if (const std::optional<Strut> strut = strutOf(v, p.desktop))
            p.struts.push_back(*strut);
    }
}

// Two rounds: the desktop, the managed windows and the work areas with the root's children,
// then the struts of them all.
Panels panels(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;
    Panels p;
    p.desktop = QSize(screen->width_in_pixels, screen->height_in_pixels);
    const xcb_query_tree_cookie_t tree = xcb_query_tree(c, root);
    const x11::PropertyRequest asked[] = {
        { root, x11::atom(c, x11::Atom::NetCurrentDesktop), XCB_ATOM_CARDINAL, 1 },
        { root, x11::atom(c, x11::Atom::NetClientList), XCB_ATOM_WINDOW, 4096 },
        { root, x11::atom(c, x11::Atom::NetWorkarea), XCB_ATOM_CARDINAL, 4 * maxDesktops },
    };
    std::vector<std::vector<std::uint32_t>> got = x11::properties32(c, asked);
    const x11::Owned<xcb_query_tree_reply_t> children(xcb_query_tree_reply(c, tree, nullptr));
    const std::uint32_t desktop = got[0].empty() ? 0 : got[0][0];
    if (const std::vector<QRect> areas = rects(got[2]); desktop < areas.size())
        p.workArea = areas[desktop];
    readStruts(c, root, desktop, candidates(std::move(got[1]), children.get()), p);
    return p;
}

// Qt keeps a screen's top left corner and scales its size by the device pixel ratio.
QRect toNative(const QScreen& screen, QRect logical)
{
    const qreal ratio = screen.devicePixelRatio();
    return { logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize() };
}

QRect toLogical(const QScreen& screen, QRect native)
{
    const qreal ratio = screen.devicePixelRatio();
    const QPoint origin = screen.geometry().topLeft();
    const QPointF corner = origin + QPointF(native.topLeft() - origin) / ratio;
    return { corner.toPoint(), (QSizeF(native.size()) / ratio).toSize() };
}
} // namespace

// Read at most every half second: an outgrowing fitting re-centres each turn, panels change seldom.
std::optional<QRect> panelFreeGeometry(const QScreen& screen)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return {};
    using Clock = std::chrono::steady_clock;
    static Clock::time_point readAt;
    static Panels known;
    if (const Clock::time_point now = Clock::now();
        known.desktop.isEmpty() || now - readAt > 500ms) {
        known = panels(connection);
        readAt = now;
    }
    const QRect monitor = toNative(screen, screen.geometry());
    return toLogical(screen, freeArea(monitor, known));
}
#else
std::optional<QRect> panelFreeGeometry(const QScreen&) { return {}; }
#endif

} // namespace toolkit::x11
