// A second client of the X server: it watches what the window manager and the server see of
// the program's window, and sends the close request a user's click on the close box sends.
#pragma once

#include <QSize>
#include <cstdint>
#include <memory>
#include <string>

namespace bench {

class XWatch
{
public:
    // Connects to the display of DISPLAY; connected() says whether that worked.
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    bool connected() const;
    // The name the managing window manager gives itself; empty while none manages.
    std::string windowManager();

    // From now on, counts the size hint changes and the configure events of window.
    void watch(std::uint32_t window);
    // Reads everything the server has sent up to now.
    void drain();
    long hintChanges = 0; // PropertyNotify of WM_NORMAL_HINTS
    long configures = 0; // ConfigureNotify
    long sizeChanges = 0; // ConfigureNotify with a size other than the last one

    // Asks the window manager to close window, as its close box does; returns once the server
    // has the request.
    void requestClose(std::uint32_t window);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
    std::uint32_t m_window = 0;
    QSize m_size;
};

} // namespace bench
