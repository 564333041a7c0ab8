#include "Currency.h"

#include <cmath>

Currency::Currency(QString code)
    : m_code(std::move(code))
{
}

QString Currency::symbol() const
{
    if (m_code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (m_code == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (m_code == QLatin1String("GBP"))
        return QStringLiteral("£");
    return m_code + QLatin1Char(' ');
}

QString Currency::stringLikeCostFromDouble(double amount) const
{
    if (!std::isfinite(amount))
        amount = 0.0;
    const qint64 cents = std::llround(std::abs(amount) * 100.0);
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    const QString text = symbol() + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    return (amount < 0 && cents != 0) ? QLatin1Char('-') + text : text;
}
