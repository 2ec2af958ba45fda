// The modal message box: a text, a title, one OK button, no icon.
#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// Returns when the user has closed the box.
void showMessage(QWidget* parent, const QString& text, const QString& title);

} // namespace toolkit
