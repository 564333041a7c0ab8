#pragma once

#include <QString>

// Texts shared by the items.
namespace TaskHelper {

// "Not started" at 0, "In progress" between 0 and 100, "Completed" at 100,
// the empty text for anything else.
QString compliteString(double percent);

} // namespace TaskHelper
