// The window's picture for its next size, handed to the X server before that size is asked for.
#pragma once

#include <QColor>
#include <QImage>
#include <QWindow>
#include <cstdint>
#include <memory>

namespace toolkit::x11 {

// Without a compositor the X server shows a window at its new size the moment the window
// manager gives it, with what its background makes of it, before the program's picture for the
// size can arrive: a band of the fill growing, the old layout cut shrinking. Made the window's
// background, the picture for the next size is what the server fills the whole window with as
// it takes that size; once the window has painted itself there, the face colour is its
// background again.
class NextPicture
{
public:
    // None where the platform is not X11.
    static std::unique_ptr<NextPicture> attach(WId window, QColor face);
    ~NextPicture();
    NextPicture(const NextPicture&) = delete;
    NextPicture& operator=(const NextPicture&) = delete;

    // An image to paint the next picture into: in memory shared with the server (MIT-SHM) where
    // the server offers it, else the program's own. Only one at a time is in use.
    QImage canvas(QSize pixels);
    // The picture of the size asked for next, in the window's pixels; on the server when this
    // returns.
    void show(const QImage& picture);
    // The window's own picture for its size has gone out after it: the face colour again, with
    // north-west bit gravity.
    void painted();
    // No picture is due soon: the shared memory goes back, so that it costs nothing at rest.
    void rest();
    bool shown() const { return m_shown; }

private:
    bool putShared(std::uint32_t pixmap, const QImage& image);

    struct State;
    explicit NextPicture(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    bool m_shown = false;
};

} // namespace toolkit::x11
