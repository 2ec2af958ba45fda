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

std::uint32_t currentDesktop(xcb_connection_t* c, xcb_window_t root)
{
    const auto v
        = x11::property32(c, root, x11::atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    return v.empty() ? 0 : v[0];
}

// The windows that may carry a strut: the managed ones, and the root's children, for a panel
// that the window manager does not list.
std::vector<xcb_window_t> candidates(xcb_connection_t* c, xcb_window_t root)
{
    std::vector<xcb_window_t> windows
        = x11::property32(c, root, x11::atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
    const x11::Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.insert(
            windows.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

std::vector<Strut> struts(xcb_connection_t* c, xcb_window_t root, QSize desktop)
{
    const xcb_atom_t partial = x11::atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = x11::atom(c, "_NET_WM_STRUT");
    std::vector<Strut> out;
    for (const xcb_window_t window : candidates(c, root)) {
        std::vector<std::uint32_t> v = x11::property32(c, window, partial, XCB_ATOM_CARDINAL, 12);
        if (v.empty())
            v = x11::property32(c, window, whole, XCB_ATOM_CARDINAL, 4);
        if (const std::optional<Strut> strut = strutOf(v, desktop))
            out.push_back(*strut);
    }
    return out;
}

Panels panels(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;
    Panels p;
    p.desktop = QSize(screen->width_in_pixels, screen->height_in_pixels);
    const std::uint32_t desktop = currentDesktop(c, root);
    const std::vector<QRect> areas = rects(x11::property32(
        c, root, x11::atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4 * (desktop + 1)));
    if (areas.size() == desktop + 1)
        p.workArea = areas.back();
    // Only looked up, for asking for a property the server has no name for is an error.
    const std::string gtk = "_GTK_WORKAREAS_D" + std::to_string(desktop);
    if (const xcb_atom_t areasAtom = x11::atom(c, gtk.c_str(), true); areasAtom != XCB_ATOM_NONE)
        p.monitorAreas = rects(x11::property32(c, root, areasAtom, XCB_ATOM_CARDINAL, 4 * 64));
    p.struts = struts(c, root, p.desktop);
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

// The panels are read again at most every half second: a fitting that outgrows the screen
// re-centres the window in every turn, and panels come and go far more seldom.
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
