// A widget-free stand-in for the window's geometry: float twips, 15 twips to the pixel, and a
// record of every turn and every re-centring.
#pragma once

#include "valueset/fitting.h"

#include <QByteArray>
#include <cmath>
#include <vector>

namespace fake {

// The design layout: client 6540 x 2595 twips inside a thin frame (title bar and borders 315
// twips tall, 21 pixels), surface 50,120 2415 x 2415, frame fraConf at 2520.
struct Layout
{
    float windowLeft = 0;
    float windowTop = 0;
    float windowWidth = 6540;
    float windowHeight = 2595 + 315; // outer, the window manager's frame included
    float decorationHeight = 315; // outer height less client height
    float surfaceWidth = 2415;
    float surfaceHeight = 2415;
    float fraConfLeft = 2520;
    float frameHeight = 2535;
    float screenWidth = 1024 * 15;
    float screenHeight = 768 * 15;

    bool operator==(const Layout&) const = default;
};

inline char* toString(const Layout& l)
{
    // QByteArray::number takes a double, not a float: the widening is written out once, here.
    const auto n = [](float value) { return QByteArray::number(double(value)); };
    const QByteArray text = QByteArray("window ") + n(l.windowLeft) + ',' + n(l.windowTop) + ' '
        + n(l.windowWidth) + 'x' + n(l.windowHeight) + " (frame " + n(l.decorationHeight)
        + "), surface " + n(l.surfaceWidth) + 'x' + n(l.surfaceHeight) + ", frame "
        + n(l.fraConfLeft) + " h" + n(l.frameHeight) + ", screen " + n(l.screenWidth) + 'x'
        + n(l.screenHeight);
    return qstrdup(text.constData());
}

class Geometry final : public valueset::FittingGeometry
{
public:
    // The window's outer size is the client plus its border and title bar; these add to the
    // thin frame of the design layout.
    explicit Geometry(float borderWidth = 0, float borderHeight = 0)
    {
        layout.windowWidth += borderWidth;
        layout.windowHeight += borderHeight;
        layout.decorationHeight += borderHeight;
        centre();
    }

    // A surface without a border: its inner width is its whole width in pixels.
    int surfaceInnerWidth() const override
    {
        return static_cast<int>(std::lround(layout.surfaceWidth / 15.0f));
    }
    float windowLeft() const override { return layout.windowLeft; }
    float windowWidth() const override { return layout.windowWidth; }
    void setWindowWidth(float twips) override { layout.windowWidth = twips; }
    float clientHeight() const override { return layout.windowHeight - layout.decorationHeight; }
    void setClientHeight(float twips) override
    {
        layout.windowHeight = twips + layout.decorationHeight;
    }
    float surfaceWidth() const override { return layout.surfaceWidth; }
    void setSurfaceWidth(float twips) override { layout.surfaceWidth = twips; }
    float surfaceHeight() const override { return layout.surfaceHeight; }
    void setSurfaceHeight(float twips) override { layout.surfaceHeight = twips; }
    float fraConfLeft() const override { return layout.fraConfLeft; }
    void setFraConfLeft(float twips) override { layout.fraConfLeft = twips; }
    float frameHeight() const override { return layout.frameHeight; }
    float screenWidth() const override { return layout.screenWidth; }

    void doCenterForm() override
    {
        centreTurns.push_back(static_cast<int>(turns.size()) + 1);
        centre();
    }
    void pumpEvents() override { turns.push_back(layout); }

    // Starts the records afresh, for a fitting that follows earlier ones.
    void forget()
    {
        turns.clear();
        centreTurns.clear();
    }

    Layout layout;
    std::vector<Layout> turns; // the layout at each turn's event pump
    std::vector<int> centreTurns; // the turns, from 1, that called doCenterForm

private:
    // As the window does it: worked out wide, written back as single precision.
    void centre()
    {
        const double sw = double(layout.screenWidth), sh = double(layout.screenHeight);
        layout.windowLeft = static_cast<float>(sw / 2 - double(layout.windowWidth) / 2);
        layout.windowTop = static_cast<float>(sh / 2 - double(layout.windowHeight) / 2 - 150);
    }
};

} // namespace fake
