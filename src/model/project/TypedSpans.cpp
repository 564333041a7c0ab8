/*
 * Turns typed text into seconds or a plain number, and picks the length of one unit as the step
 * for a span. A duration is parsed by the formatter, held against a stricter check of its words,
 * and returned only if finite; a failure gives no value and, where the caller passed a place for
 * it, a message. Without settings the formatter keeps its own units and the step comes from the
 * default conversions.
 */
#include "TypedSpans.h"

#include "ProjectSettings.h"
#include "RVTimeSpan.h"
#include "RVTimeSpanFormatter.h"
#include "RVTimeSpanUnit.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("OutlineEdits", text);
}

// The formatter reads every text it is given as some duration: a word it
// does not know counts as its smallest unit ("abc" is one hour). Typed text
// is taken only when each word is a unit word, so that a typing error is
// reported rather than stored.
bool onlyUnitWords(const QString& text)
{
    const auto isUnitWord = [](const QString& word) {
        QString stem = word;
        // A plural s is dropped before the prefix test, so a shortened plural matches a unit name
        // that begins with its stem. A lone "s" is kept, as an empty stem would match every name.
        if (stem.size() > 1 && stem.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
            stem.chop(1);
        for (const RVTimeSpanUnit& unit : RVTimeSpanFormatter::timeSpanUnits()) {
            for (const QString* name : {&unit.localizedPluralString(), &unit.localizedSingularString(),
                                        &unit.localizedAbbreviatedString(), &unit.pluralString(),
                                        &unit.singularString(), &unit.abbreviatedString()}) {
                if (name->isEmpty())
                    continue;
                if (word.compare(*name, Qt::CaseInsensitive) == 0 || name->startsWith(stem, Qt::CaseInsensitive))
                    return true;
            }
        }
        return false;
    };
    bool digits = false;
    QString word;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // One step past the end a space is supplied, so that a word ending the text is checked
        // too: the d of "2d" is judged only there.
        const QChar c = i < text.size() ? text.at(i) : QChar(u' ');
        if (c.isLetter()) {
            word.append(c);
            continue;
        }
        if (!word.isEmpty() && !isUnitWord(word))
            return false;
        // A unit word counts as content even without a number; signs alone, such as "+-", leave
        // this false and the text is refused.
        if (!word.isEmpty())
            digits = true;
        word.clear();
        if (c.isDigit() && c.unicode() <= '9')
            digits = true;
        else if (!c.isSpace() && !QStringLiteral(".,+-/<>").contains(c))
            return false;
    }
    return digits;
}

} // namespace

std::optional<double> TypedSpans::readDuration(const QString& text, const ProjectSettings* settings,
                                                 bool durationUnits, QString* error)
{
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = tr("No duration given.");
        return std::nullopt;
    }
    RVTimeSpanFormatter formatter;
    formatter.setShouldReturnNumber(false);
    if (settings) {
        formatter.setDisplayUnitsValues(durationUnits ? settings->durationFormat() : settings->effortFormat());
        formatter.setStandardWorkTimeProject(settings->effortUnitConversions());
    }
    QVariant value;
    QString description;
    const bool read = formatter.getObjectValue(&value, text, &description);
    // The word check rejects by filling the description, as the next condition takes any
    // description for a failure even when the formatter reported success.
    if (read && !onlyUnitWords(text.trimmed()))
        description = QCoreApplication::translate("RVTimeSpanFormatter", "Invalid time span format (formatter input error)");
    if (!read || !value.isValid() || !description.isEmpty()) {
        if (error)
            *error = description.isEmpty() ? tr("The duration cannot be read.") : description;
        return std::nullopt;
    }
    double seconds = 0.0;
    // The type id makes sure a span is really held, not just something convertible to one. Any
    // other value counts as hours: 1.5 gives 5400 seconds.
    if (value.canConvert<RVTimeSpan>() && value.typeId() == qMetaTypeId<RVTimeSpan>())
        seconds = value.value<RVTimeSpan>().floatValueInSeconds();
    else
        seconds = value.toDouble() * 3600.0;
    if (!std::isfinite(seconds)) {
        if (error)
            *error = tr("The duration cannot be read.");
        return std::nullopt;
    }
    return seconds;
}

std::optional<double> TypedSpans::readNumber(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        // Other characters are dropped wherever they stand, and a comma becomes a point: "12,5 kg"
        // is read as 12.5.
        if (c.isDigit() && c.unicode() <= '9')
            kept.append(c);
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            kept.append(QLatin1Char('.'));
    }
    // The leading number: digits with at most one point.
    qsizetype end = 0;
    bool point = false;
    // A second point ends the number, so "1.2.3" gives 1.2. With no digits at all the conversion
    // fails and nothing is returned.
    while (end < kept.size() && (kept.at(end).isDigit() || (!point && kept.at(end) == QLatin1Char('.')))) {
        point = point || kept.at(end) == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double value = kept.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

double TypedSpans::spanStep(const ProjectSettings* settings, bool duration)
{
    // Unit keys: 2 hours, 3 days, 4 weeks.
    int unit = 2;
    if (settings) {
        const QMap<int, bool>& shown = duration ? settings->durationFormat() : settings->effortFormat();
        // The smallest shown unit wins: with days and weeks shown the step is a day, and with none
        // of the three it stays at hours.
        for (int key : {2, 3, 4}) {
            if (shown.value(key, false)) {
                unit = key;
                break;
            }
        }
    }
    // A missing or non-positive length in the settings falls back to the default for the same
    // unit.
    const double length = settings ? settings->effortUnitConversions().value(unit, 0.0) : 0.0;
    return length > 0.0 ? length : ProjectSettings::defaultEffortUnitConversions().value(unit);
}
