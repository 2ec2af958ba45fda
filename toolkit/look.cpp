// Fusion and a 7.5-point sans serif font.
#include "toolkit/look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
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
    // The face the X11 build draws with (DejaVu Sans), shipped beside the program, so that the
    // window looks the same to the pixel; Tahoma, the sans face of Windows' classic dialogs,
    // where it is missing.
    const int shipped = QFontDatabase::addApplicationFont(
        QCoreApplication::applicationDirPath() + QStringLiteral("/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(shipped);
    QFont font(families.isEmpty() ? QStringLiteral("Tahoma") : families.first());
#else
    QFont font(QStringLiteral("Sans Serif"));
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    // FreeType draws the face on both platforms; how it hints and smooths it is the
    // desktop's on X11 (fontconfig, Xft) and Qt's own on Windows (full hinting, ClearType where
    // Windows uses it). Set here as Debian's fontconfig has it, the glyphs are the same on both:
    // vertical hinting only (its "hintslight"), grey antialiasing and no subpixel colours.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    application.setFont(font);
}

} // namespace toolkit
