// A QMessageBox without icon, run modally.
#include "toolkit/messagebox.h"

#include <QMessageBox>

namespace toolkit {

void showMessage(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("msgWarnung"));
    box.exec();
}

} // namespace toolkit
