/*
 * Writes a double by letting Qt round it to plain decimal text, then trimming, grouping and
 * punctuating that text; reads one by undoing the punctuation, checking the digits and converting
 * a rebuilt plain text. Both directions use the general separators, not the currency ones. The two
 * setters keep the minimum fraction digits at or below the maximum, which the writing relies on.
 */
#include "NumberFormatter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

void NumberFormatter::setMinimumFractionDigits(int digits)
{
    // The last call wins: with limits 0 and 3, a minimum of 5 raises the maximum to 5 as well.
    m_minimumFractionDigits = std::clamp(digits, 0, 15);
    m_maximumFractionDigits = std::max(m_maximumFractionDigits, m_minimumFractionDigits);
}

void NumberFormatter::setMaximumFractionDigits(int digits)
{
    m_maximumFractionDigits = std::clamp(digits, 0, 15);
    m_minimumFractionDigits = std::min(m_minimumFractionDigits, m_maximumFractionDigits);
}

QString NumberFormatter::stringFromNumber(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-∞") : QStringLiteral("+∞");

    // The sign is left off here so that the grouping below counts digits alone.
    QString digits = QString::number(std::fabs(value), 'f', m_maximumFractionDigits);
    QString fraction;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
        // With limits 0 and 3, 2.5 arrives as "500" and leaves as "5"; a minimum of 2 would keep
        // "50".
        while (fraction.size() > m_minimumFractionDigits && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && (digits.count(QLatin1Char('0')) != digits.size()
                                        || fraction.count(QLatin1Char('0')) != fraction.size());

    QString whole;
    if (m_usesGrouping && !m_groupingSeparator.isEmpty()) {
        for (qsizetype index = 0; index < digits.size(); ++index) {
            // Counts from the right: "1234567" gets separators before indexes 1 and 4, giving
            // 1,234,567.
            if (index > 0 && (digits.size() - index) % 3 == 0)
                whole += m_groupingSeparator;
            whole += digits.at(index);
        }
    } else {
        whole = digits;
    }
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += m_decimalSeparator + fraction;
    return text;
}

std::optional<double> NumberFormatter::numberFromString(const QString& text) const
{
    QString body = text.trimmed();
    if (body.isEmpty())
        return std::nullopt;
    QString sign;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        sign = body.left(1);
        body = body.mid(1);
    }
    QString whole = body;
    QString fraction;
    if (!m_decimalSeparator.isEmpty()) {
        // Splits at the first separator; a second one stays in the fraction and fails its digit
        // check. "5." is refused, ".5" is not.
        const qsizetype point = body.indexOf(m_decimalSeparator);
        if (point >= 0) {
            whole = body.left(point);
            fraction = body.mid(point + m_decimalSeparator.size());
            if (fraction.isEmpty() || !fraction.contains(QRegularExpression(QStringLiteral("^[0-9]+$"))))
                return std::nullopt;
        }
    }
    // Groups are accepted even when grouping is off for writing. "1,234" passes; "12,34" and
    // "1234,567" do not.
    if (!m_groupingSeparator.isEmpty() && whole.contains(m_groupingSeparator)) {
        const QStringList groups = whole.split(m_groupingSeparator);
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype index = 1; index < groups.size(); ++index)
            if (groups.at(index).size() != 3)
                return std::nullopt;
        whole = groups.join(QString());
    }
    // A sign alone ends here.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!whole.isEmpty() && !whole.contains(QRegularExpression(QStringLiteral("^[0-9]+$"))))
        return std::nullopt;
    bool ok = false;
    const double value = (sign + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                          + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                             .toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
