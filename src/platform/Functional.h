#pragma once

#include <QString>

#include <functional>

// Small utilities the views and the document share.
namespace Functional {

// Runs `event` once on the main thread's event loop after `seconds`.
void executeAfterSpecifiedTime(double seconds, std::function<void()> event);

// The date rounded to a quarter hour in the user's calendar: minutes 0-7 give
// :00, 8-22 :15, 23-37 :30, 38-52 :45 and 53-59 the next full hour; from
// 23:46 on, 23:59 of the same day (a drag never spills into the next day).
// Seconds and their fractions go.
double dateToNearest15Minutes(double date);

// The text without leading and trailing spaces and tabs (a pasted cell).
QString clearnString(const QString& text);

} // namespace Functional
