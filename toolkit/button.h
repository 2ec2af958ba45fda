// A command button: a push button that also answers Enter while it has the focus.
#pragma once

#include <QPushButton>

namespace toolkit {

class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace toolkit
