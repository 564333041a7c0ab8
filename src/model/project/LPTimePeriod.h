#pragma once

#include "LPTimePeriodArchiveData.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// One stretch of time between two dates, with the ids of the items that load
// a resource during it and their summed amount (percent for a person, units
// for a material). Either date may be missing: such a period lasts nothing,
// relates to nothing (`NoRelation`) and every comparison with it is false.
// Dates compare exactly, as numbers.
class LPTimePeriod final {
public:
    // Units of `amount` in the shifts and the sized constructors.
    enum Size { Seconds = 0, Minutes = 1, Hours = 2, Days = 3, Weeks = 4, Months = 5, Years = 6 };
    // The point that stays put when a period is lengthened or shortened.
    enum Anchor { AnchorStart = 0, AnchorCentre = 1, AnchorEnd = 2 };
    // Whether `containsDate` counts the two ends.
    enum Interval { Open = 0, Closed = 1 };
    // How the argument B lies against the receiver A (`relationToPeriod`);
    // the first that holds, in this order.
    enum Relation {
        Before = 0,              // B ends before A starts
        EndsAtStart = 1,         // B ends where A starts
        OverlapsStart = 2,       // B starts before A and ends inside it
        EnclosesFromStart = 3,   // same start, B ends after A
        InsideFromStart = 4,     // same start, B ends before A
        Inside = 5,              // B starts after and ends before A
        InsideToEnd = 6,         // B starts after A, same end
        Same = 7,                // same start and end
        Encloses = 8,            // B starts before and ends after A
        EnclosesToEnd = 9,       // B starts before A, same end
        OverlapsEnd = 10,        // B starts inside A and ends after it
        StartsAtEnd = 11,        // B starts where A ends
        After = 12,              // B starts after A ends
        NoRelation = 13,         // a date missing, or either period not longer than a moment
    };

    LPTimePeriod() = default;
    // Empty ids and no sum.
    LPTimePeriod(std::optional<double> startDate, std::optional<double> endDate);

    static LPTimePeriod timePeriodWithStartDate(std::optional<double> startDate, std::optional<double> endDate)
    {
        return LPTimePeriod(startDate, endDate);
    }
    // From `date` to `amount` units of `size` later (one when not given).
    static LPTimePeriod timePeriodWithSizeStartingAt(int size, qint64 amount, std::optional<double> date);
    static LPTimePeriod timePeriodWithSizeStartingAt(int size, std::optional<double> date)
    {
        return timePeriodWithSizeStartingAt(size, 1, date);
    }
    // From `amount` units of `size` before `date` to `date`.
    static LPTimePeriod timePeriodWithSizeEndingAt(int size, qint64 amount, std::optional<double> date);
    static LPTimePeriod timePeriodWithSizeEndingAt(int size, std::optional<double> date)
    {
        return timePeriodWithSizeEndingAt(size, 1, date);
    }
    // From the distant past to the distant future.
    static LPTimePeriod timePeriodWithAllTime();

    static LPTimePeriod initWithFactoryObject(const LPTimePeriodArchiveData& factory);
    LPTimePeriodArchiveData archiveData() const;

    // `baseDate` moved by `amount` units of `size` in the user's calendar and
    // zone; days and longer keep the time of day. An unknown size, or no
    // base date, gives the base date back.
    static std::optional<double> dateWithAddedTime(int size, qint64 amount, std::optional<double> baseDate);
    static std::optional<double> dateWithSubtractedTime(int size, qint64 amount, std::optional<double> baseDate);

    // The two dates only: no ids and no sum.
    LPTimePeriod copy() const { return LPTimePeriod(m_startDate, m_endDate); }

    std::optional<double> startDate() const { return m_startDate; }
    void setStartDate(std::optional<double> date) { m_startDate = date; }
    std::optional<double> endDate() const { return m_endDate; }
    void setEndDate(std::optional<double> date) { m_endDate = date; }
    // A set kept as an ascending list without repeats: a histogram makes
    // one per stretch, often with many ids, and a flat list is far cheaper
    // to build and to read than a tree.
    const std::vector<qint64>& tasksIDs() const { return m_tasksIDs; }
    // Any order, repeats allowed.
    void setTasksIDs(std::vector<qint64> ids);
    void addTaskID(qint64 id);
    bool hasTaskID(qint64 id) const;
    std::optional<double> unitsSum() const { return m_unitsSum; }
    void setUnitsSum(std::optional<double> sum) { m_unitsSum = sum; }
    // The sum, a missing one counting as 0.
    double units() const { return m_unitsSum.value_or(0.0); }

    bool hasStartDate() const { return m_startDate.has_value(); }
    bool hasEndDate() const { return m_endDate.has_value(); }
    bool isMoment() const { return m_startDate && m_endDate && *m_startDate == *m_endDate; }

    // Whole calendar units from start to end (0 unless the end is after the
    // start); hours, minutes and seconds with fractions.
    qint64 durationInYears() const;
    qint64 durationInWeeks() const;
    qint64 durationInDays() const;
    double durationInHours() const { return durationInSeconds() / 3600.0; }
    double durationInMinutes() const { return durationInSeconds() / 60.0; }
    double durationInSeconds() const;

    // The same two dates; ids and sums are not compared.
    bool isEqualToPeriod(const LPTimePeriod& other) const;
    // Lies within `other`, ends included.
    bool isInside(const LPTimePeriod& other) const;
    bool contains(const LPTimePeriod& other) const;
    // Shares more than a touching end with `other`, or holds it whole.
    // Symmetric for periods longer than a moment; a period overlaps every
    // moment within it, ends included, but a moment overlaps a period only
    // when it lies strictly inside.
    bool overlapsWith(const LPTimePeriod& other) const;
    bool intersects(const LPTimePeriod& other) const { return overlapsWith(other); }
    bool containsDate(std::optional<double> date, int interval) const;
    // Seconds between the end of the earlier period and the start of the
    // later one; 0 when they meet or overlap.
    double gapBetween(const LPTimePeriod& other) const;
    Relation relationToPeriod(const LPTimePeriod& other) const;

    // Both dates moved by `amount` units of `size`; a missing date stays missing.
    void shiftEarlierWithSize(int size, qint64 amount = 1);
    void shiftLaterWithSize(int size, qint64 amount = 1);
    // Anchored at the start the end moves, at the end the start moves, at
    // the centre both move by half the amount (whole units, rounded down).
    void lengthenWithAnchorDate(int anchor, int size, qint64 amount = 1);
    void shortenWithAnchorDate(int anchor, int size, qint64 amount = 1);

    friend bool operator==(const LPTimePeriod&, const LPTimePeriod&) = default;

private:
    // The histogram sweep hands over id lists that are ascending already.
    friend class LPTimePeriodCollection;

    bool hasBothDates() const { return m_startDate && m_endDate; }

    std::optional<double> m_startDate;
    std::optional<double> m_endDate;
    std::vector<qint64> m_tasksIDs;
    std::optional<double> m_unitsSum;
};
