#include "TaskHelper.h"

#include <QCoreApplication>

namespace TaskHelper {

QString compliteString(double percent)
{
    if (percent == 0.0)
        return QCoreApplication::translate("TaskHelper", "Not started");
    if (percent > 0.0 && percent < 100.0)
        return QCoreApplication::translate("TaskHelper", "In progress");
    if (percent == 100.0)
        return QCoreApplication::translate("TaskHelper", "Completed");
    return QString();
}

} // namespace TaskHelper
