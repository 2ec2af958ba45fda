// A straight horizontal line of a given colour and pixel width, drawn as a tiny child widget.
#pragma once

#include <QColor>
#include <QWidget>

namespace toolkit {

class Line : public QWidget
{
    Q_OBJECT
public:
    Line(QColor colour, int pixelWidth, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    int pixelWidth() const { return m_pixelWidth; }

    // Places the line from (x1, y) to (x2, y), in the parent's twips.
    void placeHorizontal(float x1, float x2, float y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    int m_pixelWidth;
};

} // namespace toolkit
