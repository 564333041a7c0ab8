#pragma once

#include "TimeLineResults.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

class CVTimeLines;
class WorkTimeItem;

// Answers of the time lines that a re-date asks again and again, kept while
// the time lines stay as they were when they gave them (their change count,
// or for what one line's records alone tell, that line's stamp):
// every child of a group places the group's bound on its line, and most
// children share one line. An answer is kept only when asking it changed
// nothing in the time lines, so that asking again would give the same.
class CalendarAnswers {
public:
    // As CVTimeLines::addWorkTimeIntervalDuration on the line `key` (the
    // item's line).
    LineResult addDuration(CVTimeLines& lines, const WorkTimeItem* item, const QString& key, double amount,
                           double date, bool searchStartDate);
    // True when every working second of the line `key`, as the time lines
    // hold it now, counts one second of effort: adding an amount of effort
    // then ends where adding that much duration does, to the last bit.
    bool effortIsDuration(CVTimeLines& lines, const QString& key);
    // True when `date` is (or lies past) the end of the last working stretch
    // the line `key` holds now, where asking for a start grows the time lines.
    static bool endsLine(const CVTimeLines& lines, const QString& key, double date);

private:
    struct Added {
        const CVTimeLines* lines = nullptr;
        quint64 changeCount = 0;
        QString key;
        double amount = 0.0;
        double date = 0.0;
        bool searchStartDate = false;
        LineResult result;
    };
    Added m_added;
    // Whether a line is plain depends on its records alone: kept by key
    // under the stamp of the records it was read from, so that building or
    // carrying on other lines leaves it known. A re-date asks about the lines
    // of its items' people in turn, one after another.
    struct Plain {
        quint64 stamp = 0;
        bool plain = false;
    };
    const CVTimeLines* m_plainLines = nullptr;
    QHash<QString, Plain> m_plain;
    Plain m_lastPlain;
};
