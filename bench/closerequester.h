// A second client of the X server that sends the close request a user's click on the close box
// sends.
#pragma once

#include <cstdint>
#include <memory>

namespace bench {

class CloseRequester
{
public:
    // Connects to the display of DISPLAY; connected() says whether that worked.
    CloseRequester();
    ~CloseRequester();
    CloseRequester(const CloseRequester&) = delete;
    CloseRequester& operator=(const CloseRequester&) = delete;

    bool connected() const;
    // Asks the window manager to close window, as its close box does; returns once the server
    // has the request.
    void requestClose(std::uint32_t window);

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

} // namespace bench
