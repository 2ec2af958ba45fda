// The message handler that drops the size hint warning and passes on the rest.
#include "toolkit/quietsizehints.h"

#include <QString>
#include <QtGlobal>

namespace toolkit {

namespace {
QtMessageHandler previousHandler = nullptr;

void dropSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String(sizeHintWarning)))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}
} // namespace

void quietSizeHintWarnings()
{
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(dropSizeHintWarning);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit
