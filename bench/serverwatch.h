// What the X server sees of one window, as a second client sees it at the moment it happens:
// its sizes, its geometry changes, its size hints and its whole-window paints, each with the
// time it arrived, read on a thread of its own so that the times are the server's, not the
// program's.
#pragma once

#include <QSize>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

struct ServerEvent
{
    enum Kind { Size, Place, Hints, WholePaint };
    Kind kind;
    std::chrono::steady_clock::time_point at;
    QSize size; // Size: the new size
};

class ServerWatch
{
public:
    // Connects to the display of DISPLAY; connected() says whether that worked.
    ServerWatch();
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    bool connected() const;
    // Starts watching window, whose present size is not an event.
    void watch(std::uint32_t window);
    // Everything seen since the last call, once the server has sent all it had.
    std::vector<ServerEvent> take();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace bench
