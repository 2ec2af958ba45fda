// A second client of the X server that sends the close request a user's click on the close box
// sends.
#pragma once

#include <cstdint>
#include <memory>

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
    // Asks the window manager to close window, as its close box does; returns once the server
    // has the request.
    void requestClose(std::uint32_t window);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

} // namespace bench
