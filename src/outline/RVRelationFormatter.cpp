/*
 * Turns the text of a link cell into spans. relationsFromString cuts the text at the semicolons
 * and hands the pieces to relationFromString, which splits one at the sign of its lag into a head,
 * holding the number and type code, and a duration. The spans are then freed of repeats and
 * sorted. No state is kept between calls; a lag that cannot be read is reported through the
 * caller's string.
 */
#include "RVRelationFormatter.h"

#include "OutlineEdits.h"
#include "ProjectSettings.h"

#include <algorithm>

namespace {

QString trimmedBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text.at(from) == QLatin1Char(' ') || text.at(from) == QLatin1Char('\t')))
        ++from;
    while (to > from && (text.at(to - 1) == QLatin1Char(' ') || text.at(to - 1) == QLatin1Char('\t')))
        --to;
    return text.mid(from, to - from);
}

} // namespace

// For "7FF -4h" the sign is at index 4, so the head is "7FF" and the lag "-4h": number 7, type 1,
// and a timeBuffer of minus the seconds read from "4h".
RVRelationSpan RVRelationFormatter::relationFromString(const QString& entry, const ProjectSettings* settings,
                                                       QString* lagError)
{
    RVRelationSpan span;
    qsizetype sign = entry.indexOf(QLatin1Char('+'));
    if (sign < 0)
        sign = entry.indexOf(QLatin1Char('-'));
    const QString head = trimmedBlanks(sign < 0 ? entry : entry.left(sign));
    QString lag = sign < 0 ? QString() : trimmedBlanks(entry.mid(sign));
    // isDigit() also accepts digits of other scripts; the comparison with '9' leaves only the
    // ASCII ones the loop below counts.
    if (head.isEmpty() || !head.at(0).isDigit() || head.at(0).unicode() > '9')
        return span;
    qsizetype end = 0;
    while (end < head.size() && head.at(end).unicode() >= '0' && head.at(end).unicode() <= '9')
        ++end;
    bool ok = false;
    // A number too large for 64 bits clears ok, and the entry then names no item.
    const qint64 number = head.left(end).toLongLong(&ok);
    if (!ok || number < 0)
        return span;
    span.number = number;
    QString rest = head.mid(end);
    while (!rest.isEmpty() && (rest.at(0) == QLatin1Char(' ') || rest.at(0) == QLatin1Char('\t')))
        rest.remove(0, 1);
    // Without a known code the span keeps the type it was created with.
    static const std::pair<const char*, quint64> codes[] = {{"SF", 2}, {"FS", 0}, {"SS", 3}, {"FF", 1}};
    for (const auto& [code, type] : codes) {
        if (rest.startsWith(QLatin1String(code), Qt::CaseInsensitive)) {
            span.type = type;
            break;
        }
    }
    if (lag.isEmpty())
        return span;
    double factor = 1.0;
    if (lag.startsWith(QLatin1Char('-'))) {
        lag.remove(0, 1);
        factor = -1.0;
    }
    if (lag.startsWith(QLatin1Char('+')))
        lag.remove(0, 1);
    lag = trimmedBlanks(lag);
    if (lag.isEmpty())
        return span;
    QString error;
    const std::optional<double> seconds = OutlineEdits::readDuration(lag, settings, true, &error);
    if (seconds)
        span.timeBuffer = factor * *seconds;
    else if (lagError && lagError->isEmpty())
        *lagError = error;
    return span;
}

std::vector<RVRelationSpan> RVRelationFormatter::relationsFromString(const QString& text,
                                                                     const ProjectSettings* settings,
                                                                     QString* lagError)
{
    std::vector<RVRelationSpan> kept;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const RVRelationSpan span = relationFromString(piece, settings, lagError);
        // Number, type and lag must all agree: "3FS; 3SS" keeps both entries.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const RVRelationSpan& other) {
            return other.number == span.number && other.type == span.type && other.timeBuffer == span.timeBuffer;
        });
        if (!repeated)
            kept.push_back(span);
    }
    // Stable, so entries with the same number stay in the order they were typed.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const RVRelationSpan& a, const RVRelationSpan& b) { return a.number < b.number; });
    return kept;
}
