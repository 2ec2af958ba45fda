// A top-level window with a fixed border whose outer rectangle, title bar and frame included, is
// held in twips; it raises Load before it is first shown and latches a close request.
#pragma once

#include "toolkit/twips.h"

#include <QMargins>
#include <QWidget>

namespace toolkit {

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // The outer rectangle in twips, read back exactly as written. What is written reaches the
    // screen as one change at the next event pump, or when control returns to the event loop.
    float outerLeft() const { return m_outer.left; }
    float outerTop() const { return m_outer.top; }
    float outerWidth() const { return m_outer.width; }
    float outerHeight() const { return m_outer.height; }
    void setOuterLeft(float twips);
    void setOuterTop(float twips);
    void setOuterWidth(float twips);
    void setOuterHeight(float twips);

    // The client area's height: the outer height less the window manager's frame.
    float clientHeight() const;
    void setClientHeight(float twips);

    // Sizes the window so that its client area is this large, whatever the frame adds.
    void setClientSize(float widthTwips, float heightTwips);

    // Shows what has been written since the last call; the event pump calls it first. A
    // minimized or maximized window keeps it until it is back in its normal state.
    void applyGeometry();

    // Set once the user has asked to close the window; a command that is running sees it in
    // the event pump and unwinds.
    bool closeRequested() const { return m_closeRequested; }

    // How often the window really changed its pixel size.
    int pixelResizes() const { return m_pixelResizes; }
    // How often its pixel size or place changed, each sent to the window system as one change.
    int pixelGeometryChanges() const { return m_pixelGeometryChanges; }

    void setVisible(bool visible) override;

protected:
    // Raised once, before the window is first shown; its size is known by then.
    virtual void onLoad() { }
    // The window manager's frame became known or changed; the client area has kept its size
    // and the window its place.
    virtual void onFrameChanged() { }

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void schedule();
    void setOuterEdge(float TwipRect::*edge, float twips);
    void apply();
    void setSizeLimits(QSize size);
    void sendSizeLimits(QSize minimum, QSize maximum);
    void followStateRequest(Qt::WindowState state);
    bool held() const;
    bool inOwnGeometry() const;
    QPoint shownCorner() const;
    void followFrame();
    void takeFrame(QMargins frame);
    void followMove();
    QMargins frameMargins() const;

    TwipRect m_outer;
    QMargins m_frame;
    QPoint m_shownPos { INT_MIN, INT_MIN };
    QSize m_shownSize;
    bool m_pending = false;
    bool m_flushPosted = false;
    bool m_watchingStates = false;
    bool m_limitsLifted = false;
    bool m_frameForetold = false;
    bool m_frameKnown = true; // a change of frame is reported to onFrameChanged
    bool m_loaded = false;
    bool m_closeRequested = false;
    int m_pixelResizes = 0;
    int m_pixelGeometryChanges = 0;
};

} // namespace toolkit
