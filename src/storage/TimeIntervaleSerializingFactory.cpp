/*
 * Converts working intervals to and from archive objects, one at a time or as lists. Both list
 * readers hand each object to initWithCoder, and the list writer hands each interval to encode, so
 * the two keys are written in one place and read in one place. Problems met while reading go to
 * the caller's ArchiveIssues.
 */
#include "TimeIntervaleSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"

KeyedValue TimeIntervaleSerializingFactory::encode(bool asTimeIntervale) const
{
    // Only the class differs between the two forms; the keys below are the same, so initWithCoder
    // reads either without being told which.
    ArchiveEncoder coder(asTimeIntervale ? ArchiveClass::TimeIntervale : ArchiveClass::TimeIntervaleFactory);
    coder.components(ArchiveKey::beginning, m_data.beginning);
    coder.components(ArchiveKey::end, m_data.end);
    return coder.finish();
}

TimeIntervaleSerializingFactory TimeIntervaleSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    TimeIntervaleArchiveData data;
    data.beginning = coder.components(ArchiveKey::beginning);
    data.end = coder.components(ArchiveKey::end);
    return TimeIntervaleSerializingFactory(data);
}

std::vector<KeyedValue> TimeIntervaleSerializingFactory::encodeList(
    const std::vector<TimeIntervaleArchiveData>& intervals, bool asTimeIntervale)
{
    std::vector<KeyedValue> items;
    items.reserve(intervals.size());
    for (const TimeIntervaleArchiveData& interval : intervals)
        items.push_back(TimeIntervaleSerializingFactory(interval).encode(asTimeIntervale));
    return items;
}

std::vector<TimeIntervaleArchiveData> TimeIntervaleSerializingFactory::decodeList(const ArchiveDecoder& coder,
                                                                                  const QString& key)
{
    std::vector<TimeIntervaleArchiveData> intervals;
    // Asks for the factory class only, so lists of the live class go through the other overload.
    // No objects under the key gives an empty list.
    if (const auto objects = coder.objects(key, ArchiveClass::TimeIntervaleFactory)) {
        for (const KeyedCompound* object : *objects)
            intervals.push_back(initWithCoder(ArchiveDecoder(*object, coder.issues())).data());
    }
    return intervals;
}

std::vector<TimeIntervaleArchiveData> TimeIntervaleSerializingFactory::decodeList(const KeyedCompound& list,
                                                                                  const QString& className,
                                                                                  ArchiveIssues& issues)
{
    std::vector<TimeIntervaleArchiveData> intervals;
    // The whole count is charged before any item is decoded; a refusal returns an empty list.
    if (!issues.charge(list.items.size()))
        return intervals;
    for (const KeyedValue& item : list.items) {
        // A foreign member costs only itself: of three items with the second of another class, the
        // first and third are returned, in order, with one report.
        if (const KeyedCompound* object = item.toObject(className))
            intervals.push_back(initWithCoder(ArchiveDecoder(*object, issues)).data());
        else
            issues.report(QStringLiteral("A list of intervals holds a member not of class %1; it is left out.")
                              .arg(className));
    }
    return intervals;
}
