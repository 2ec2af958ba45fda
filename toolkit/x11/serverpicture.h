// What the window hands the X server around each change of its size, behind one seam, so that a
// test can record the order of it.
#pragma once

#include <QColor>
#include <QImage>
#include <QWindow>
#include <memory>

namespace toolkit::x11 {

class ServerPicture
{
public:
    // The X server's: the next picture as the window's background (NextPicture) and the
    // frame-sync counter (SyncCounter), each where the server and the window manager offer it;
    // none where the platform is not X11.
    static std::unique_ptr<ServerPicture> attach(WId window, QColor face);
    virtual ~ServerPicture() = default;

    // A change of size in place goes out next; finished once the window's picture for its new
    // size is on the server.
    virtual void beginSync() = 0;
    virtual bool syncBegun() const = 0;
    virtual void finishSync() = 0;

    // Whether the server takes the next size's picture; it is rendered only for one that does.
    virtual bool takesPictures() const = 0;
    // An image of that many device pixels to paint the next picture into: memory the server
    // reads directly where it shares some with the program, so that handing it over costs no
    // copy through the connection (on a busy machine, many waits for the server).
    virtual QImage pictureCanvas(QSize pixels) { return QImage(pixels, QImage::Format_RGB32); }
    // The picture of the size asked for next, on the server when this returns.
    virtual void showPicture(const QImage& picture) = 0;
    // Whether the window's background is the picture shown, not the face colour.
    virtual bool pictureShown() const = 0;
    // The window's own picture for its size has been flushed: the face colour again.
    virtual void painted() = 0;
    // The burst of changes has landed: what was kept for its pictures is given back.
    virtual void rest() { }
};

} // namespace toolkit::x11
