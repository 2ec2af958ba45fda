// One accessibility factory for the toolkit's widget classes.
#include "toolkit/accessibleroles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace toolkit {

namespace {
QAccessibleInterface* accessibleRole(const QString& className, QObject* object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("toolkit::Form"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("toolkit::Surface"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Null declines the object, leaving Qt to try its other factories and the base class names.
    return nullptr;
}
} // namespace

void installAccessibleRoles()
{
    // installFactory returns nothing, so the comma operator supplies the value. A static local is
    // initialised once, which keeps later calls from installing the factory again.
    static const bool installed = (QAccessible::installFactory(accessibleRole), true);
    (void)installed;
}

} // namespace toolkit
