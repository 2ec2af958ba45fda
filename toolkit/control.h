// A child widget placed in twips: its geometry reads back exactly as written, and the widget
// is moved or resized only when the rounded pixel rectangle changes.
#pragma once

#include "toolkit/twips.h"

#include <QPointer>
#include <QWidget>
#include <utility>

namespace toolkit {

class Placement
{
public:
    virtual ~Placement() = default;

    float left() const { return m_rect.left; }
    float top() const { return m_rect.top; }
    float width() const { return m_rect.width; }
    float height() const { return m_rect.height; }
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    const TwipRect& rect() const { return m_rect; }

    // How often the widget really changed its pixel geometry; a twip step that does not
    // reach the next pixel costs nothing.
    int pixelChanges() const { return m_pixelChanges; }

protected:
    // Places the widget that placed() now returns.
    void attach(const TwipRect& rect);

private:
    // The widget, or nothing once its parent has deleted it; the handle that owns the pointer
    // knows the widget's type.
    virtual QWidget* placed() const = 0;
    void setEdge(float TwipRect::*edge, float twips);
    void apply(bool force = false);

    TwipRect m_rect;
    QRect m_shown;
    int m_pixelChanges = 0;
};

// The typed handle the window keeps for each control: geometry in twips, and -> to the widget.
template <class W> class Control final : public Placement
{
public:
    // Makes the widget as a child of parent: new W(args..., parent).
    template <class... Args> W* create(QWidget* parent, const TwipRect& rect, Args&&... args)
    {
        m_widget = new W(std::forward<Args>(args)..., parent);
        attach(rect);
        return m_widget;
    }

    W* widget() const { return m_widget; }
    W* operator->() const { return m_widget; }

private:
    QWidget* placed() const override { return m_widget; }

    QPointer<W> m_widget;
};

} // namespace toolkit
