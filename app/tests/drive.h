// Driving the main window as a user does, for the tests and the bench alike: typing the count
// and clicking a command button, with plain events, so that a process that must link no more
// than the program does can use it too.
#pragma once

#include "app/frmmain.h"
#include "app/tests/userinput.h"

#include <QLineEdit>
#include <QPushButton>

namespace drive {

// Clicks the command button of that name; a command runs to its end inside the release, so it
// has ended when this returns. A disabled button ignores the click.
inline void click(frmMain& form, const QString& button)
{
    userinput::click(*form.findChild<QPushButton*>(button));
}

// Selects the count field's text and types text over it, a key at a time; an empty text
// deletes what was selected.
inline void typeCount(frmMain& form, const QString& text)
{
    userinput::typeOver(*form.findChild<QLineEdit*>(QStringLiteral("edtAnzahl")), text);
}

// Types the count and clicks "Build Array": the build, its fitting included, has ended when
// this returns.
inline void build(frmMain& form, int count)
{
    typeCount(form, QString::number(count));
    click(form, QStringLiteral("btnBuildArray"));
}

} // namespace drive
