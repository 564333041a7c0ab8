#pragma once

#include <QString>

// The keys under which observed objects (the model's items and settings, the
// controls) announce field changes and answer valueForKey, defined once. They
// are the fields' own names, misspellings included: observers register them.
namespace ObservedKeys {

// An item's dates and lengths.
inline const QString startDate = QStringLiteral("startDate");
inline const QString endDate = QStringLiteral("endDate");
inline const QString duration = QStringLiteral("duration");
inline const QString effort = QStringLiteral("effort");
inline const QString effortDone = QStringLiteral("effortDone");
inline const QString complited = QStringLiteral("complited");
inline const QString fixedTaskType = QStringLiteral("fixedTaskType");

// An item's costs and assignments.
inline const QString taskCost = QStringLiteral("taskCost");
inline const QString resourcesCost = QStringLiteral("resourcesCost");
inline const QString resources = QStringLiteral("resources");
inline const QString resourcesValue = QStringLiteral("resourcesValue");
inline const QString resourcesName = QStringLiteral("resourcesName");

// An item's place, links, name and colours; `color` is a colour well's
// colour too.
inline const QString father = QStringLiteral("father");
inline const QString relations = QStringLiteral("relations");
inline const QString title = QStringLiteral("title");
inline const QString WBSString = QStringLiteral("WBSString");
inline const QString color = QStringLiteral("color");
inline const QString borderColor = QStringLiteral("borderColor");
inline const QString compliteColor = QStringLiteral("compliteColor");

// The critical-path switch of the project settings.
inline const QString enabled = QStringLiteral("enabled");

// The project settings.
inline const QString effortUnitConversions = QStringLiteral("effortUnitConversions");
inline const QString durationFormat = QStringLiteral("durationFormat");
inline const QString effortFormat = QStringLiteral("effortFormat");
inline const QString timeOfDay = QStringLiteral("timeOfDay");
inline const QString showGroupBackground = QStringLiteral("showGroupBackground");

} // namespace ObservedKeys
