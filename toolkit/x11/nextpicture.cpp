// The next picture as the window's background pixmap, over the application's own X connection.
#include "toolkit/x11/nextpicture.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/background.h"
#include "toolkit/x11/connection.h"

#include <algorithm>
#include <cstdint>
#endif

#include <utility>

namespace toolkit::x11 {

#ifdef SORTBILD_HAVE_XCB
struct NextPicture::State
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    QColor face;

    ~State()
    {
        if (xcb_connection_has_error(connection) == 0)
            xcb_free_gc(connection, gc);
    }
};

// Qt's windows have the default 24-bit true-colour visual, whose pixels are the image's
// 0xRRGGBB words.
std::unique_ptr<NextPicture> NextPicture::attach(WId window, QColor face)
{
    xcb_connection_t* connection = x11::appConnection();
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen->root_depth != 24)
        return {};
    auto state = std::make_unique<State>();
    state->connection = connection;
    state->window = static_cast<xcb_window_t>(window);
    state->depth = screen->root_depth;
    state->face = face;
    state->gc = xcb_generate_id(connection);
    xcb_create_gc(connection, state->gc, state->window, 0, nullptr);
    return std::unique_ptr<NextPicture>(new NextPicture(std::move(state)));
}

void NextPicture::show(const QImage& picture)
{
    const State& s = *m_state;
    const QImage image = picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::uint16_t>(image.width());
    const auto height = static_cast<std::uint16_t>(image.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(s.connection);
    xcb_create_pixmap(s.connection, s.depth, pixmap, s.window, width, height);
    // In bands of rows that each fit in one request.
    const std::uint32_t most = xcb_get_maximum_request_length(s.connection) * 4 - 64;
    const auto bytesPerLine = static_cast<std::uint32_t>(image.bytesPerLine());
    const int rows = std::max<int>(1, static_cast<int>(most / bytesPerLine));
    for (int top = 0; top < image.height(); top += rows) {
        const int band = std::min(rows, image.height() - top);
        xcb_put_image(s.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, s.gc, width,
            static_cast<std::uint16_t>(band), 0, static_cast<std::int16_t>(top), 0, s.depth,
            bytesPerLine * static_cast<std::uint32_t>(band), image.constScanLine(top));
    }
    // Forget gravity: the server fills the whole window with the background at the new size,
    // where north-west gravity would keep the old picture in the corner.
    const std::uint32_t values[] = { pixmap, XCB_GRAVITY_BIT_FORGET };
    xcb_change_window_attributes(
        s.connection, s.window, XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY, values);
    // The window holds the pixmap as long as it is its background.
    xcb_free_pixmap(s.connection, pixmap);
    xcb_flush(s.connection);
    m_shown = true;
}

void NextPicture::painted()
{
    if (!m_shown)
        return;
    m_shown = false;
    setServerBackground(m_state->window, m_state->face);
    xcb_flush(m_state->connection);
}
#else
struct NextPicture::State
{
};

std::unique_ptr<NextPicture> NextPicture::attach(WId, QColor) { return {}; }
void NextPicture::show(const QImage&) { }
void NextPicture::painted() { }
#endif

NextPicture::NextPicture(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }

NextPicture::~NextPicture() = default;

} // namespace toolkit::x11
