// Outer geometry in twips over a Qt top-level widget, the Load event and the close latch.
#include "toolkit/form.h"

#include "toolkit/accessibleroles.h"

#include <QCloseEvent>
#include <QWindow>
#include <algorithm>

namespace toolkit {

namespace {
QtMessageHandler previousHandler = nullptr;

// Platforms without a window manager (offscreen) warn on every fixed size they cannot pass
// on; the size itself is kept, so that one message is dropped.
void dropSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

void installSizeHintFilter()
{
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(dropSizeHintWarning);
        return true;
    }();
    (void)installed;
}
} // namespace

Form::Form(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    installSizeHintFilter();
    // A thin fixed border with the icon, its system menu and a close box; no minimize or
    // maximize box, and setFixedSize in apply() keeps the border from being dragged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    installAccessibleRoles();
}

void Form::setOuterLeft(float twips) { setOuterEdge(&TwipRect::left, twips); }
void Form::setOuterTop(float twips) { setOuterEdge(&TwipRect::top, twips); }
void Form::setOuterWidth(float twips) { setOuterEdge(&TwipRect::width, twips); }
void Form::setOuterHeight(float twips) { setOuterEdge(&TwipRect::height, twips); }

void Form::setOuterEdge(float TwipRect::*edge, float twips)
{
    m_outer.*edge = twips;
    apply();
}

void Form::setClientSize(float widthTwips, float heightTwips)
{
    m_frame = frameMargins();
    m_outer.width = widthTwips + toTwips(m_frame.left() + m_frame.right());
    m_outer.height = heightTwips + toTwips(m_frame.top() + m_frame.bottom());
    apply();
}

void Form::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        onLoad();
    }
    QWidget::setVisible(visible);
}

void Form::closeEvent(QCloseEvent* event)
{
    m_closeRequested = true;
    event->accept();
}

bool Form::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
        if (event->spontaneous())
            followMove();
        followFrame();
        break;
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        followFrame();
        break;
    default:
        break;
    }
    return result;
}

// The user dragged the window, or the window manager placed it: its position is now where it
// is on the screen. A move that lands where the program put it keeps the written fractions.
void Form::followMove()
{
    const QPoint actual = pos();
    if (actual == m_shownPos || !isVisible())
        return;
    m_outer.left = toTwips(actual.x());
    m_outer.top = toTwips(actual.y());
    m_shownPos = actual;
}

QMargins Form::frameMargins() const
{
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

// The window manager adds its frame only once the window is mapped. The outer size grows by
// the frame so that the client area keeps the size the program gave it.
void Form::followFrame()
{
    const QMargins frame = frameMargins();
    if (frame == m_frame)
        return;
    m_outer.width += toTwips(frame.left() + frame.right() - m_frame.left() - m_frame.right());
    m_outer.height += toTwips(frame.top() + frame.bottom() - m_frame.top() - m_frame.bottom());
    m_frame = frame;
    m_shownSize = QSize();
    apply();
    onFrameChanged();
}

void Form::apply()
{
    const QSize size(std::max(1, toPixels(m_outer.width) - m_frame.left() - m_frame.right()),
        std::max(1, toPixels(m_outer.height) - m_frame.top() - m_frame.bottom()));
    if (size != m_shownSize) {
        m_shownSize = size;
        ++m_pixelResizes;
        setFixedSize(size);
    }
    // A top-level widget's position is that of its frame's top left corner.
    const QPoint pos(toPixels(m_outer.left), toPixels(m_outer.top));
    if (pos != m_shownPos) {
        m_shownPos = pos;
        move(pos);
    }
}

} // namespace toolkit
