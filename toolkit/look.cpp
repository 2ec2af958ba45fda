// Fusion and a 7.5-point sans serif font.
#include "toolkit/look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace toolkit {

void applyDesignLook(QApplication& application)
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    // Windows has no face of that name; Tahoma, which every Windows and wine have, is the sans
    // face of its classic dialogs.
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("Tahoma"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    application.setFont(font);
}

} // namespace toolkit
