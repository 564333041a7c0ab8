/*
 * Holds the strings that name classes and keys in the document archives, as constants for the code
 * that writes and reads them. ArchiveClass names the class of a stored object, ArchiveKey the
 * field a value is stored under. In ArchiveKey each identifier equals its string letter for
 * letter; in ArchiveClass the identifier is mostly a shorter form, so the string is what counts
 * there. The constants are inline, so the source files that include them share one QString of
 * each. Changing a string changes the format, while renaming an identifier does not.
 */
#pragma once

#include <QString>

// Every class name and key the document archives store, spelt once, exactly
// as the files spell them (misspellings included: they are the format).
namespace ArchiveClass {
// An object whose class is not the one asked for reads as missing, so an altered string here would
// make ArchiveDecoder pass over objects in existing files and report them.
inline const QString Project = QStringLiteral("ProjectSerializingFactory");
inline const QString Task = QStringLiteral("TaskSerializingFactory");
// Stored without the u. Corrected to ResourceSerializingFactory, it would no longer match the
// objects in existing files.
inline const QString Resource = QStringLiteral("ResorceSerializingFactory");
inline const QString Relation = QStringLiteral("RelationSerializingFactory");
inline const QString Conflict = QStringLiteral("ConflictSerializingFactory");
// Unlike its neighbours this name has no SerializingFactory ending; adding one for uniformity
// would break the match.
inline const QString Color = QStringLiteral("Color");
inline const QString Settings = QStringLiteral("ProjectSettingsSerializingFactory");
inline const QString CriticalPaths = QStringLiteral("CriticalPathsSerializingFactory");
inline const QString PrintSettings = QStringLiteral("PrintSettingsSerializingFactory");
inline const QString PrintSettingsHeader = QStringLiteral("PrintSettingsHeaderSerializingFactory");
inline const QString Calendar = QStringLiteral("CalendarSerializingFactory");
inline const QString WeekDay = QStringLiteral("WeekDaySerializingFactory");
inline const QString Exception = QStringLiteral("ExceptionSerializingFactory");
// The identifier keeps the word Factory because the plain name belongs to the constant below.
// ArchiveDecoder::object() takes one class name and does not accept the other, so code that reads
// both kinds of table has to choose.
inline const QString TimeIntervaleFactory = QStringLiteral("TimeIntervaleSerializingFactory");
// The older calendar tables hold the live interval class itself.
inline const QString TimeIntervale = QStringLiteral("TimeIntervale");
// The LP at the front is part of the stored string though the identifier leaves it out.
inline const QString PeriodsCollection = QStringLiteral("LPTimePeriodCollectionSerializingFactory");
inline const QString Period = QStringLiteral("LPTimePeriodSerializingFactory");
} // namespace ArchiveClass

namespace ArchiveKey {
// Shared by several classes.
inline const QString uniqueID = QStringLiteral("uniqueID");
// A key is looked up within one object, so several classes can use the same one without a clash.
inline const QString title = QStringLiteral("title");
inline const QString notes = QStringLiteral("notes");
// Not the same key as typeR among the resources; a value stored under one reads as missing under
// the other.
inline const QString type = QStringLiteral("type");
inline const QString color = QStringLiteral("color");
// The load periods spell theirs StartDate and EndDate. QString compares with regard to case, so
// the two pairs do not stand in for each other.
inline const QString startDate = QStringLiteral("startDate");
inline const QString endDate = QStringLiteral("endDate");
inline const QString direction = QStringLiteral("direction");
inline const QString duration = QStringLiteral("duration");
inline const QString attachments = QStringLiteral("attachments");
inline const QString relations = QStringLiteral("relations");
inline const QString tasks = QStringLiteral("tasks");
inline const QString isDayWorking = QStringLiteral("isDayWorking");
inline const QString workingTimes = QStringLiteral("workingTimes");

// Project.
inline const QString taskCurID = QStringLiteral("taskCurID");
inline const QString resourceCurID = QStringLiteral("resourceCurID");
inline const QString relationCurID = QStringLiteral("relationCurID");
inline const QString conflictCurID = QStringLiteral("conflictCurID");
inline const QString calendarCurID = QStringLiteral("calendarCurID");
inline const QString calendars = QStringLiteral("calendars");
// Three keys look alike: calendarUID here, calendarID among the resources and baseCalendarID among
// the calendars. They are not interchangeable.
inline const QString calendarUID = QStringLiteral("calendarUID");
inline const QString resources = QStringLiteral("resources");
// The items use conflictes, with an extra e, for their own key.
inline const QString conflicts = QStringLiteral("conflicts");
inline const QString showingResources = QStringLiteral("showingResources");
inline const QString resourcesOrder = QStringLiteral("resourcesOrder");
inline const QString appVersion = QStringLiteral("appVersion");
inline const QString lastTaskEditedID = QStringLiteral("lastTaskEditedID");

// Items.
inline const QString conflictes = QStringLiteral("conflictes");
inline const QString curentPosition = QStringLiteral("curentPosition");
inline const QString taskCost = QStringLiteral("taskCost");
inline const QString totalTaskCost = QStringLiteral("totalTaskCost");
inline const QString father = QStringLiteral("father");
inline const QString priority = QStringLiteral("priority");
inline const QString resourcesCost = QStringLiteral("resourcesCost");
inline const QString resourcesKeys = QStringLiteral("resourcesKeys");
inline const QString resourcesValues = QStringLiteral("resourcesValues");
inline const QString isStartDateConstant = QStringLiteral("isStartDateConstant");
inline const QString fixedTaskType = QStringLiteral("fixedTaskType");
inline const QString constraintDate = QStringLiteral("constraintDate");
inline const QString constraintType = QStringLiteral("constraintType");
inline const QString borderColor = QStringLiteral("borderColor");
// Two spellings to keep apart: compliteColor has the p, comlited below has not. Carrying either
// spelling over to the other gives a key the files do not hold.
inline const QString compliteColor = QStringLiteral("compliteColor");
inline const QString comlited = QStringLiteral("comlited");
// This key starts with a capital, as do StartDate and EndDate; the other keys start with a small
// letter.
inline const QString WBSString = QStringLiteral("WBSString");
inline const QString effort = QStringLiteral("effort");
inline const QString effortDone = QStringLiteral("effortDone");
inline const QString isEndDateConstant = QStringLiteral("isEndDateConstant");
inline const QString childrens = QStringLiteral("childrens");
// This is also the beginning of the next key, collapsedInUIND, so keys have to be compared whole
// and not by prefix.
inline const QString collapsedInUI = QStringLiteral("collapsedInUI");
inline const QString collapsedInUIND = QStringLiteral("collapsedInUIND");

// Resources.
inline const QString typeR = QStringLiteral("typeR");
inline const QString costToUse = QStringLiteral("costToUse");
inline const QString costPerHour = QStringLiteral("costPerHour");
inline const QString totalCost = QStringLiteral("totalCost");
inline const QString totalUses = QStringLiteral("totalUses");
inline const QString periodsForVisualDiagram = QStringLiteral("periodsForVisualDiagram");
inline const QString productivity = QStringLiteral("productivity");
inline const QString totalHours = QStringLiteral("totalHours");
inline const QString unit = QStringLiteral("unit");
inline const QString emails = QStringLiteral("emails");
inline const QString addresses = QStringLiteral("addresses");
inline const QString phoneNumbers = QStringLiteral("phoneNumbers");
inline const QString calendarID = QStringLiteral("calendarID");

// Links.
inline const QString from = QStringLiteral("from");
inline const QString to = QStringLiteral("to");
inline const QString connectionTimeBuffer = QStringLiteral("connectionTimeBuffer");

// Conflict records.
inline const QString conflictSort = QStringLiteral("conflictSort");
inline const QString guilty = QStringLiteral("guilty");
// The spelling victom runs through three keys of this group, conflictDescriptionForVictom and
// resolvesForVictom included, and has to stay the same in each.
inline const QString victom = QStringLiteral("victom");
inline const QString conflictDescriptionForGuilty = QStringLiteral("conflictDescriptionForGuilty");
inline const QString conflictDescriptionForVictom = QStringLiteral("conflictDescriptionForVictom");
inline const QString resolvesForGuilty = QStringLiteral("resolvesForGuilty");
inline const QString resolvesForVictom = QStringLiteral("resolvesForVictom");

// Colours.
inline const QString red = QStringLiteral("red");
inline const QString green = QStringLiteral("green");
inline const QString blue = QStringLiteral("blue");
inline const QString alpha = QStringLiteral("alpha");

// Settings.
inline const QString horizontalScale = QStringLiteral("horizontalScale");
inline const QString currency = QStringLiteral("currency");
inline const QString verticalScale = QStringLiteral("verticalScale");
inline const QString timeMode = QStringLiteral("timeMode");
inline const QString positionX = QStringLiteral("positionX");
inline const QString positionY = QStringLiteral("positionY");
inline const QString granuality = QStringLiteral("granuality");
inline const QString calendar = QStringLiteral("calendar");
// A key and a class name can read alike: ArchiveClass::CriticalPaths is the class of an object,
// this the name of a field. ArchiveDecoder::object() takes both as QString, key first, so the
// compiler does not notice when they are swapped; the object then reads as missing.
inline const QString criticalPaths = QStringLiteral("criticalPaths");
inline const QString printSettings = QStringLiteral("printSettings");
inline const QString effortUnitConversionsKeys = QStringLiteral("effortUnitConversionsKeys");
inline const QString effortUnitConversionsValues = QStringLiteral("effortUnitConversionsValues");
inline const QString durationFormatKeys = QStringLiteral("durationFormatKeys");
inline const QString durationFormatValues = QStringLiteral("durationFormatValues");
inline const QString effortFormatKeys = QStringLiteral("effortFormatKeys");
inline const QString effortFormatValues = QStringLiteral("effortFormatValues");
inline const QString leftLabelInfo = QStringLiteral("leftLabelInfo");
inline const QString rightLabelInfo = QStringLiteral("rightLabelInfo");
inline const QString leftLabelPrefix = QStringLiteral("leftLabelPrefix");
inline const QString colorTheme = QStringLiteral("colorTheme");
inline const QString timeOfDay = QStringLiteral("timeOfDay");
inline const QString showGroupBackground = QStringLiteral("showGroupBackground");
inline const QString slackLimit = QStringLiteral("slackLimit");
inline const QString enabled = QStringLiteral("enabled");
inline const QString nsScalingFactor = QStringLiteral("nsScalingFactor");
inline const QString nsOrintation = QStringLiteral("nsOrintation");
inline const QString nsTopMargin = QStringLiteral("nsTopMargin");
inline const QString nsBottomMargin = QStringLiteral("nsBottomMargin");
inline const QString nsLeftMargin = QStringLiteral("nsLeftMargin");
inline const QString nsRightMargin = QStringLiteral("nsRightMargin");
inline const QString header = QStringLiteral("header");
inline const QString footer = QStringLiteral("footer");
inline const QString lefts = QStringLiteral("lefts");
inline const QString centers = QStringLiteral("centers");
inline const QString rights = QStringLiteral("rights");
// Calendars.
inline const QString workingPlanCalendarKeys = QStringLiteral("workingPlanCalendarKeys");
inline const QString workingPlanCalendarValues = QStringLiteral("workingPlanCalendarValues");
inline const QString workDayExceptionsKeys = QStringLiteral("workDayExceptionsKeys");
// Ends in Valuas although its partner above ends in Keys as usual, so a search for names ending in
// Values misses it.
inline const QString workDayExceptionsValuas = QStringLiteral("workDayExceptionsValuas");
inline const QString restDays = QStringLiteral("restDays");
inline const QString isBaseCalendar = QStringLiteral("isBaseCalendar");
inline const QString baseCalendarID = QStringLiteral("baseCalendarID");
inline const QString workExceptions = QStringLiteral("workExceptions");
inline const QString workWeekDays = QStringLiteral("workWeekDays");
inline const QString dayType = QStringLiteral("dayType");
inline const QString fromDate = QStringLiteral("fromDate");
inline const QString toDate = QStringLiteral("toDate");
inline const QString beginning = QStringLiteral("beginning");
// Short names like end, from and to are best left qualified with ArchiveKey::. With both this
// namespace and std opened by using directives, a plain end would be ambiguous with std::end.
inline const QString end = QStringLiteral("end");

// Load periods.
inline const QString maxUnitVal = QStringLiteral("maxUnitVal");
inline const QString periods = QStringLiteral("periods");
inline const QString StartDate = QStringLiteral("StartDate");
inline const QString EndDate = QStringLiteral("EndDate");
inline const QString tasksIDs = QStringLiteral("tasksIDs");
inline const QString unitsSum = QStringLiteral("unitsSum");
} // namespace ArchiveKey
