/*
 * Builds the grid's title by turning each date into a local day and formatting it through one
 * helper; a given exception period takes precedence over the current date.
 */
#include "DayLabel.h"

#include "DateHelper.h"

namespace {

QString formatted(double date, const QString& pattern)
{
    QString text = DateHelper::locale().toString(DateHelper::localDate(date), pattern);
    // Some locales write day and month names in lower case. An empty text has no first character
    // to replace.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

const QString WithWeekDay = QStringLiteral("ddd, MMM d, yyyy");
const QString WithYear = QStringLiteral("MMM d, yyyy");

} // namespace

std::optional<QString> DayLabel::text(const std::optional<std::pair<double, double>>& exceptionPeriod,
                                      const std::optional<double>& currentDate)
{
    if (exceptionPeriod) {
        const auto [from, to] = *exceptionPeriod;
        const QDate first = DateHelper::localDate(from);
        const QDate last = DateHelper::localDate(to);
        // Compares local days, not raw values, so two different times on one day give a single
        // date.
        if (first == last)
            return formatted(from, WithWeekDay);
        const QString start = formatted(from, first.year() == last.year() ? QStringLiteral("MMM d") : WithYear);
        return start + QStringLiteral(" - ") + formatted(to, WithYear);
    }
    if (currentDate)
        return formatted(*currentDate, WithWeekDay);
    return std::nullopt;
}
