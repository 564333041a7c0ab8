#pragma once

#include "LPTimePeriodGroup.h"

#include <QString>

#include <optional>
#include <vector>

// Why a collection refused a change or a query. Refusals never throw: they
// are logged (`log`, with the call stack) and the collection stays as it was.
struct LPTimePeriodError {
    enum Code { InsertionOutOfBounds = 0, RemovalOutOfBounds = 1, BadType = 2 };

    Code code = BadType;
    QString reason;
    QString suggestion;

    static QString domain() { return QStringLiteral("LPTimePeriodCollection"); }
    static QString description() { return QStringLiteral("Operation was unsuccessful."); }

    static LPTimePeriodError insertionOutOfBounds(qint64 index, qint64 count);
    static LPTimePeriodError removalOutOfBounds(qint64 index, qint64 count);
    static LPTimePeriodError badType(const QString& given, const QString& expected);

    // One warning line for the error, then one line per frame of the stack.
    void log() const;
};

// The list of periods the program makes: kept in the order of insertion or
// of the last sort, with its overall dates recomputed by every insertion or
// removal. A resource's load histogram is one (see `histogramFrom`).
class LPTimePeriodCollection : public LPTimePeriodGroup {
public:
    // One item's load on a resource: the item loads it with `amount`
    // (percent for a person, units for a material) from `start` to `end`.
    struct LoadEntry {
        double start = 0.0;
        double end = 0.0;
        qint64 itemID = -1;
        double amount = 0.0;
    };

    static LPTimePeriodCollection collection() { return LPTimePeriodCollection(); }
    // The stored scale and periods; the overall dates stay unset.
    static LPTimePeriodCollection initWithFactoryObject(const LPTimePeriodCollectionArchiveData& factory);
    LPTimePeriodCollectionArchiveData archiveData() const;

    void addTimePeriod(LPTimePeriod period);
    // Before the period at `index`, which must exist (inserting at the end
    // is refused: use `addTimePeriod`). False when refused.
    bool insertTimePeriod(LPTimePeriod period, qint64 index);
    // False when refused. Removing the last period unsets the overall dates.
    bool removeTimePeriodAtIndex(qint64 index);

    // Stable sorts; a missing date sorts before every date.
    void sortByStartAscending();
    void sortByStartDescending();
    void sortByEndAscending();
    void sortByEndDescending();
    // By `durationInSeconds`; equal durations keep their present order.
    void sortByDurationAscending();
    void sortByDurationDescending();

    // New collections of copies of the periods that answer the test, in order.
    LPTimePeriodCollection periodsInside(const LPTimePeriod& period) const;
    // Periods holding the date, ends included. No date is refused (an
    // empty collection).
    LPTimePeriodCollection periodsIntersectedByDate(std::optional<double> date) const;
    // Periods meeting the period in either direction of `intersects`;
    // periods that only touch it are not taken.
    LPTimePeriodCollection periodsIntersectedByPeriod(const LPTimePeriod& period) const;
    LPTimePeriodCollection periodsOverlappedByPeriod(const LPTimePeriod& period) const;

    // The same count and overall dates and pairwise equal periods (dates
    // only), in the same order or, without `considerOrder`, in any order.
    bool isEqualToCollection(const LPTimePeriodCollection& other, bool considerOrder) const;

    // Overall start and end = the earliest start and the latest end of the
    // periods; an empty collection gets the distant future and the distant
    // past.
    void updateVariables() override;
    void setVariablesNil();

    // The periods' dates only: no ids, no sums, a scale of 0.
    LPTimePeriodCollection copy() const;

    // Merges one item's period into a load histogram: the stored periods it
    // meets are cut where its ends fall and the common stretches carry both
    // sets of ids and the summed amount; what is left of it over stored
    // gaps is added as it is. The new pieces go to the end of the list, and
    // `maxUnitVal` rises to the largest sum made. A period without both
    // dates or not longer than a moment loads nothing and is ignored. The
    // collection must hold a histogram (periods that do not overlap); the
    // overall dates are left as they are.
    void infuseTimePeriod(LPTimePeriod period);

    // A resource's whole load histogram from its items' loads: one period
    // per stretch between consecutive distinct start and end dates during
    // which some entry is active, carrying the ids of the entries active
    // throughout it and the sum of their amounts, sorted by start. Touching
    // stretches stay apart even with the same ids; entries not longer than
    // a moment (or with a NaN date) load nothing; a NaN amount counts as 0.
    // `maxUnitVal` is the largest sum, 0 when none is positive; the overall
    // dates stay unset, as after loading. The result does not depend on the
    // order of the entries, down to the last bit of every sum.
    // O(k log k) in the number of entries, plus the size of the id sets made.
    static LPTimePeriodCollection histogramFrom(std::vector<LoadEntry> entries);

private:
    void mergePeriod(LPTimePeriod& incoming, const LPTimePeriod& stored, std::vector<LPTimePeriod>& pieces);
    void raiseMaxUnitVal(const LPTimePeriod& piece);
    template <typename Test>
    LPTimePeriodCollection periodsWhere(Test test) const;
};
