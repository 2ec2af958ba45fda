// A change of several X requests that other clients see whole, or not at all.
#pragma once

namespace toolkit {

// Holds the X server for this client alone while it lives, so that the window manager reads
// the window's size limits only as they stand once they are all written: limits opened for a
// new size and closed on it again would otherwise show it, now and then, a resizable window,
// which it frames with a grip of a few pixels more. Nothing where the platform is not X11.
class ServerGrab
{
public:
    ServerGrab();
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    void* m_connection = nullptr;
};

} // namespace toolkit
