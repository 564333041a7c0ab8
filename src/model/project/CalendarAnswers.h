#pragma once

#include "TimeLineResults.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

class CVTimeLines;
class LineMoves;
class WorkTimeItem;

// Answers of the time lines that a re-date asks again and again, kept while
// the time lines stay as they were when they gave them (their change count,
// or for what one line's records alone tell, that line's stamp):
// every child of a group places the group's bound on its line, and most
// children share one line. An answer is kept only when asking it changed
// nothing in the time lines, so that asking again would give the same.
class CalendarAnswers {
public:
    CalendarAnswers();
    ~CalendarAnswers();
    CalendarAnswers(const CalendarAnswers&) = delete;
    CalendarAnswers& operator=(const CalendarAnswers&) = delete;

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
    // The moves read off the line `key` (see LineMoves) where the time lines
    // hold it ready, its pieces are plain and every working second counts one
    // second of effort (effortIsDuration); null otherwise. Valid while the
    // time lines' change count stays: a caller that asks the engine meanwhile
    // checks the count before reading it again. Kept by key under the change
    // count and the date helper's configuration (which places a date's day),
    // and prepared once per set of records (the line's stamp).
    LineMoves* plainMoves(CVTimeLines& lines, const QString& key);
    // Off, plainMoves answers null: every question goes to the engine; for
    // comparing the two.
    void setPlainMovesAllowed(bool allowed) { m_plainMovesAllowed = allowed; }
    bool plainMovesAllowed() const { return m_plainMovesAllowed; }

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

    struct MovesAsked {
        const CVTimeLines* lines = nullptr;
        quint64 changeCount = 0;
        quint64 configuration = 0;
        QString key;
        LineMoves* moves = nullptr;
    };
    MovesAsked m_movesAsked;
    bool m_plainMovesAllowed = true;
    // Prepared moves by the stamp of the records read, for the lines and the
    // configuration they were read under; null for a line that is not plain.
    const CVTimeLines* m_preparedLines = nullptr;
    quint64 m_preparedConfiguration = 0;
    std::vector<std::pair<quint64, std::unique_ptr<LineMoves>>> m_prepared;
};
