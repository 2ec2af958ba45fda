// The drawing surface: a borderless widget whose pixels live in an image of its own, so that
// covering and uncovering the window loses nothing.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace toolkit {

class Surface : public QWidget
{
    Q_OBJECT
public:
    explicit Surface(QColor background, QWidget* parent = nullptr);

    // The inner area in pixels; there is no border, so it is the widget's own size.
    int innerWidth() const { return width(); }
    int innerHeight() const { return height(); }

    // Fills the inner area with the background colour.
    void clear();
    // One pixel in an explicit colour; a pixel outside the inner area is clipped.
    void setPixel(int x, int y, QRgb colour);

    QColor background() const { return m_background; }
    const QImage& image() const
    {
        fitImage();
        return m_image;
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage() const;
    void invalidate(const QRect& area);
    void addChanged(const QRect& area);
    void repaintChanged();

    QColor m_background;
    // Follows the widget's size; mutable because a hidden widget's new size is only learnt
    // when the image is next used.
    mutable QImage m_image;
    QRegion m_changed; // drawn in this frame, after its paint
    QElapsedTimer m_sincePaint;
    bool m_paintAsked = false; // an update() is on its way to paintEvent
    QTimer m_nextFrame;
};

} // namespace toolkit
