// Fusion and a 7.5-point sans serif font.
#include "toolkit/look.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace toolkit {

void applyDesignLook(QApplication& application)
{
    // Fusion with its own colours: the platform's would differ (the face of the buttons on
    // Windows is its system colour, on X11 Qt's default).
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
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
