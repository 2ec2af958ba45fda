// The drawing surface: a borderless widget whose pixels live in an image of its own, so that
// covering and uncovering the window loses nothing.
#pragma once

#include "toolkit/displaypace.h"
#include "toolkit/paceclock.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <vector>

class QPainter;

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

    // The pixels of the inner area, read only: a view into the surface's own image, good until
    // the next call.
    const QImage& image() const;

    // The clock that spaces the paints; set before anything is drawn.
    void setPaceClock(std::unique_ptr<PaceClock> clock);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitImage() const;
    void growImage() const;
    void fillBackground(const QRect& area) const;
    int colourIndex(QRgb colour);
    QList<QRgb> colourTable() const;
    void paintIndexed(QPainter& painter, const QRect& area);
    void invalidate(const QRect& area);
    QRect pixelArea(int x, int y) const;
    void addChanged(const QRect& area);
    void repaintChanged();

    QColor m_background;
    // Every size the widget had fits; only m_area shows. A bit a pixel for two colours: the largest
    // block we hold.
    mutable QImage m_image;
    mutable QSize m_area { 0, 0 };
    mutable QImage m_view; // what image() last handed out
    // The image's colours, background first, looked up here rather than in a copy of the
    // image's own table at every pixel.
    std::vector<QRgb> m_colours;
    QImage m_strip; // a few rows of the image in 32-bit colour, on their way to the screen
    std::unique_ptr<PaceClock> m_clock;
    QRegion m_changed; // drawn in this step, after its paint
    DisplayPace m_pace { displayStep, 0 }; // every change is worth its step
};

} // namespace toolkit
