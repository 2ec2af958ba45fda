// A top-level window with a fixed border whose outer rectangle, title bar and frame included, is
// held in twips; it raises Load before it is first shown and latches a close request.
#pragma once

#include "toolkit/displaypace.h"
#include "toolkit/geometryrules.h"
#include "toolkit/paceclock.h"
#include "toolkit/twips.h"
#include "toolkit/x11/serverpicture.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

namespace toolkit {

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The outer rectangle in twips, read back exactly as written. What is written reaches the
    // screen at the next event pump, at most once a step of the display.
    float outerLeft() const { return m_outer.left; }
    float outerTop() const { return m_outer.top; }
    float outerWidth() const { return m_outer.width; }
    float outerHeight() const { return m_outer.height; }
    void setOuterLeft(float twips);
    void setOuterTop(float twips);
    void setOuterWidth(float twips);
    void setOuterHeight(float twips);

    // The height of the window manager's frame above the client area: the title bar.
    float frameTopTwips() const { return toTwips(m_frame.top()); }

    // The client area's height: the outer height less the window manager's frame.
    float clientHeight() const;
    void setClientHeight(float twips);

    // Sizes the window so that its client area is this large, whatever the frame adds.
    void setClientSize(float widthTwips, float heightTwips);

    // Shows what has been written since the last change went out, at the display's pace: a
    // step's share of pixels at once, what is less once the writer is done with it or has
    // left it for a step; until then the window's paints wait with it. Returns how long the
    // writer is to wait for the display, where it has run a step's share ahead. The event
    // pump calls it first. A minimized or maximized window keeps what is written until it is
    // back in its normal state.
    std::optional<PaceClock::Ms> showWritten();
    // Shows what has been written, whatever is left of a share, painted, at the step's end:
    // the end of a burst. Events are handled while it waits.
    void landGeometry();
    // Waits, handling events, until the window system has answered the last change that went
    // out, for a quarter of a second at most.
    void awaitAnswer();

    // While one lives, the writer is in its turn, handling the events that came meanwhile.
    class Turn
    {
    public:
        explicit Turn(Form& form)
            : m_form(form)
            , m_outer(form.m_inTurn)
        {
            form.m_inTurn = true;
        }
        ~Turn() { m_form.m_inTurn = m_outer; }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Form& m_form;
        bool m_outer;
    };

    // Set once the user has asked to close the window; a command that is running sees it in
    // the event pump and unwinds.
    bool closeRequested() const { return m_closeRequested; }

    // How often the window really changed its pixel size.
    int pixelResizes() const { return m_pixelResizes; }
    // How often its pixel size or place changed, each sent to the window system as one change.
    int pixelGeometryChanges() const { return m_pixelGeometryChanges; }

    // The clock that paces the geometry; set before the window is shown.
    void setPaceClock(std::unique_ptr<PaceClock> clock);
    PaceClock& paceClock() const { return *m_clock; }

    // What the window hands the window system around a change of its size; set before the window
    // is first shown, in place of the X server's own.
    void setServerPicture(std::unique_ptr<x11::ServerPicture> server);
    // How long the window keeps the picture as its background once painted at its size.
    void setPictureRest(std::chrono::milliseconds rest) { m_faceRest.setInterval(rest); }

    void setVisible(bool visible) override;

protected:
    // Raised once, before the window is first shown; its size is known by then.
    virtual void onLoad() { }
    // The window manager's frame became known or changed; the client area has kept its size
    // and the window its place. First: the frame the shown window is first seen with, where it
    // differs from the one foretold; a frame taken away and given back later (full screen) is
    // not.
    virtual void onFrameChanged(bool /*first*/) { }
    // The window manager's frame as the window system reports it now.
    virtual QMargins frameMargins() const;
    // The frame the window manager says the window will have, asked before it is first shown.
    virtual std::optional<QMargins> foretoldFrame() const;

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void written();
    void onPaceAlarm();
    void setOuterEdge(float TwipRect::*edge, float twips);
    QRect wantedGeometry() const;
    std::optional<PaceClock::Ms> present(DisplayPace::Occasion occasion);
    void send(const QRect& wanted, QPoint sentPlace, QSize sentSize);
    void followPaintHold();
    void placeWithin(const QRect& client);
    void finishSync();
    void showNextPicture(QSize size);
    QImage pictureAt(QSize size) const;
    void landPicture();
    void faceWhenRested();
    void faceAgain();
    void flushPainted();
    void sendSizeLimits(QSize minimum, QSize maximum);
    void followStateRequest(Qt::WindowState state);
    GeometryRules::Window window() const;
    void follow(GeometryRules::Follow follow);
    QPoint shownCorner() const;
    void followFrame();
    enum class FrameNews { None, First, Later };
    void takeFrame(QMargins frame, FrameNews news);
    void followMove();

    TwipRect m_outer;
    QMargins m_frame;
    GeometryRules m_rules;
    std::unique_ptr<PaceClock> m_clock;
    DisplayPace m_pace; // what was sent, and when the next change goes
    // The next picture where the X server fills the window at a new size, the sync counter
    // where a compositor shows finished pictures only.
    std::unique_ptr<x11::ServerPicture> m_server;
    bool m_pictureAhead = false; // the next size's picture is the server's, the window's is not
    QSize m_serverSize; // the size the window system last reported, not the one asked for
    QTimer m_pictureLimit; // a size the window manager never gives is painted all the same
    QTimer m_faceRest; // the face colour back once the window has rested at its size
    bool m_frameForetold = false; // the window manager's answer, until Qt learns the frame
    bool m_frameSeen = false; // a frame has been seen on the shown window
    bool m_loaded = false;
    bool m_closeRequested = false;
    bool m_inTurn = false;
    bool m_placeWritten = false; // a place of the program's own waits to go out
    bool m_staleReport = false; // the window system's report now handled answers an older size
    bool m_staleMove = false; // and the move it reports with it
    QRect m_requested; // the client area asked for last
    bool m_sizeAnswered = true; // the window system has reported its size
    bool m_placeAnswered = true; // and its place
    int m_pixelResizes = 0;
    int m_pixelGeometryChanges = 0;
};

} // namespace toolkit
