// The next picture as the window's background pixmap, over the application's own X connection.
#include "toolkit/x11/nextpicture.h"

#ifdef SORTBILD_HAVE_XCB
#include "toolkit/x11/background.h"
#include "toolkit/x11/connection.h"

#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifdef SORTBILD_HAVE_XCB_SHM
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#endif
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
    QSize screen;
#ifdef SORTBILD_HAVE_XCB_SHM
    // The segment shared with the server, kept through a burst of changes and given back as it
    // lands (or a second after the last picture), so that it costs no memory between fittings.
    bool shareable = false;
    xcb_shm_seg_t segment = 0;
    void* memory = nullptr;
    std::size_t capacity = 0;
    bool fenced = false; // a put from the segment may still be on its way
    xcb_get_input_focus_cookie_t fence {};
    QTimer release;

    // The server has read the segment once it answers a request sent after the put.
    void awaitFence()
    {
        if (!fenced)
            return;
        fenced = false;
        std::free(xcb_get_input_focus_reply(connection, fence, nullptr));
    }

    void detach()
    {
        if (!memory)
            return;
        awaitFence();
        if (xcb_connection_has_error(connection) == 0)
            xcb_shm_detach(connection, segment);
        shmdt(memory);
        memory = nullptr;
        capacity = 0;
    }

    // One round trip, at the first picture of a burst: the server must have attached the
    // segment before it is marked for removal, which happens once both have let go of it.
    bool attachFor(std::size_t bytes)
    {
        if (memory && capacity >= bytes)
            return true;
        detach();
        // Room to grow in (half as much again, or 4 MB up to a screenful), so that a fitting needs
        // a segment or two and no more address space, which the start's limits count.
        constexpr std::size_t least = std::size_t { 4 } << 20;
        const std::size_t screenful = static_cast<std::size_t>(screen.width())
            * static_cast<std::size_t>(screen.height()) * 4;
        const std::size_t size = std::max(bytes + bytes / 2, std::min(screenful, least));
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0)
            return shareable = false;
        void* at = shmat(id, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return shareable = false;
        }
        const xcb_shm_seg_t seg = xcb_generate_id(connection);
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_shm_attach_checked(connection, seg, static_cast<std::uint32_t>(id), 1));
        shmctl(id, IPC_RMID, nullptr);
        if (error) {
            std::free(error);
            shmdt(at);
            return shareable = false;
        }
        segment = seg;
        memory = at;
        capacity = size;
        return true;
    }
#endif

    ~State()
    {
#ifdef SORTBILD_HAVE_XCB_SHM
        detach();
#endif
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
    state->screen = QSize(screen->width_in_pixels, screen->height_in_pixels);
    state->gc = xcb_generate_id(connection);
    xcb_create_gc(connection, state->gc, state->window, 0, nullptr);
#ifdef SORTBILD_HAVE_XCB_SHM
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    state->shareable = shm && shm->present;
    state->release.setSingleShot(true);
    state->release.setInterval(1000);
    QObject::connect(
        &state->release, &QTimer::timeout, &state->release, [s = state.get()] { s->detach(); });
#endif
    return std::unique_ptr<NextPicture>(new NextPicture(std::move(state)));
}

QImage NextPicture::canvas(QSize pixels)
{
#ifdef SORTBILD_HAVE_XCB_SHM
    State& s = *m_state;
    const auto bytes = static_cast<std::size_t>(std::max(0, pixels.width()))
        * static_cast<std::size_t>(std::max(0, pixels.height())) * 4;
    if (s.shareable && bytes > 0 && s.attachFor(bytes)) {
        // The last picture's put must be done before its memory is painted over.
        s.awaitFence();
        return QImage(static_cast<uchar*>(s.memory), pixels.width(), pixels.height(),
            pixels.width() * 4, QImage::Format_RGB32);
    }
#endif
    return QImage(pixels, QImage::Format_RGB32);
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
    if (!putShared(pixmap, image)) {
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

// A picture painted in the shared segment goes to the pixmap in one request, read by the server
// from the segment itself.
bool NextPicture::putShared(std::uint32_t pixmap, const QImage& image)
{
#ifdef SORTBILD_HAVE_XCB_SHM
    State& s = *m_state;
    if (!s.memory || image.constBits() != s.memory
        || image.bytesPerLine() != static_cast<qsizetype>(image.width()) * 4)
        return false;
    const auto width = static_cast<std::uint16_t>(image.width());
    const auto height = static_cast<std::uint16_t>(image.height());
    xcb_shm_put_image(s.connection, pixmap, s.gc, width, height, 0, 0, width, height, 0, 0, s.depth,
        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s.segment, 0);
    s.fence = xcb_get_input_focus(s.connection);
    s.fenced = true;
    s.release.start();
    return true;
#else
    (void)pixmap;
    (void)image;
    return false;
#endif
}

void NextPicture::rest()
{
#ifdef SORTBILD_HAVE_XCB_SHM
    m_state->release.stop();
    m_state->detach();
#endif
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
QImage NextPicture::canvas(QSize pixels) { return QImage(pixels, QImage::Format_RGB32); }
void NextPicture::show(const QImage&) { }
void NextPicture::painted() { }
void NextPicture::rest() { }
#endif

NextPicture::NextPicture(std::unique_ptr<State> state)
    : m_state(std::move(state))
{ }

NextPicture::~NextPicture() = default;

} // namespace toolkit::x11
