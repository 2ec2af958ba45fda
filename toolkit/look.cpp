// Fusion and a 7.5-point sans serif font.
#include "toolkit/look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QWidget>
#include <cmath>

namespace toolkit {

namespace {

// Fusion as it is, but for where a group box's frame begins. Qt 6.8's Fusion puts the frame's
// top a title's line height down, and the two platforms' faces at 7.5 points (Tahoma under
// wine, DejaVu Sans on X11) have lines a pixel apart in height, which moved the line by a pixel
// between them. Here it lies one line of DejaVu Sans down (ascent 0.93 and descent 0.24 of the
// size in pixels, each rounded up), where the X11 build had it, whatever face draws the title.
class DesignStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
        const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        // Where the style draws the frame from the box's own top (Qt 6.4's Fusion, which moves
        // it down when drawing, by more than a line), it stays as it is.
        if (control == CC_GroupBox && part == SC_GroupBoxFrame && widget != nullptr
            && rect.top() > option->rect.top()) {
            const qreal pixels = widget->font().pointSizeF() * widget->logicalDpiY() / 72.0;
            if (pixels > 0)
                rect.setTop(option->rect.top() + int(std::ceil(0.93 * pixels))
                    + int(std::ceil(0.24 * pixels)));
        }
        return rect;
    }
};

} // namespace

void applyDesignLook(QApplication& application)
{
    // Fusion with its own colours: the platform's would differ (the face of the buttons on
    // Windows is its system colour, on X11 Qt's default).
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        auto* style = new DesignStyle(fusion);
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
#ifdef Q_OS_WIN
    // Windows has no face named Sans Serif, and Qt would take its dialogs' default; Tahoma, which
    // every Windows and wine have, is the sans face of its classic dialogs.
    QFont font(QStringLiteral("Tahoma"));
#else
    QFont font(QStringLiteral("Sans Serif"));
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    application.setFont(font);
}

} // namespace toolkit
