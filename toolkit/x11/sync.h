// Whole frames under a compositing window manager on X11: the window marks, on the extended
// counter of the frame-sync protocol, when a change of its size begins and when its picture for
// the new size is on the server, and a compositor that reads that counter (Mutter) shows the
// window only in between, never the server's fill or a picture of the other size.
#pragma once

#include <QWindow>
#include <memory>

namespace toolkit::x11 {

class SyncCounter
{
public:
    // Attached to the window before it is mapped, beside the counter Qt answers the window
    // manager's own resizes on; none where the platform is not X11, Qt has no counter there or
    // the window manager does not offer frame notices (_NET_WM_FRAME_DRAWN).
    static std::unique_ptr<SyncCounter> attach(WId window);
    ~SyncCounter();
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    // A change of size goes out next: what the window shows is not its frame until finish().
    void begin();
    // The window's picture for the size it has is on the server. A frame left unfinished for a
    // quarter of a second finishes by itself, so nothing can freeze the window's picture.
    void finish();
    bool begun() const;

private:
    struct State;
    explicit SyncCounter(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace toolkit::x11
