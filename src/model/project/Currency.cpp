#include "Currency.h"

#include <cmath>

Currency::Currency(QString code)
    : m_code(std::move(code))
{
}

Currency Currency::init()
{
    return initWithLocale(QLocale());
}

Currency Currency::initWithLocale(const QLocale& locale)
{
    const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
    return initWithISOcode(code.isEmpty() ? QStringLiteral("USD") : code);
}

QString Currency::symbol() const
{
    if (m_code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (m_code == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (m_code == QLatin1String("GBP"))
        return QStringLiteral("£");
    if (m_code == QLatin1String("JPY"))
        return QStringLiteral("¥");
    if (m_code.isEmpty())
        return QString();
    return m_code + QLatin1Char(' ');
}

int Currency::fractionDigits() const
{
    // ISO 4217 currencies in use that have no minor unit.
    static const QStringList whole{
        QStringLiteral("BIF"), QStringLiteral("CLP"), QStringLiteral("DJF"), QStringLiteral("GNF"),
        QStringLiteral("ISK"), QStringLiteral("JPY"), QStringLiteral("KMF"), QStringLiteral("KRW"),
        QStringLiteral("PYG"), QStringLiteral("RWF"), QStringLiteral("UGX"), QStringLiteral("UYI"),
        QStringLiteral("VND"), QStringLiteral("VUV"), QStringLiteral("XAF"), QStringLiteral("XOF"),
        QStringLiteral("XPF")};
    return whole.contains(m_code) ? 0 : 2;
}

QString Currency::stringLikeCostFromDouble(double amount) const
{
    if (!std::isfinite(amount))
        amount = 0.0;
    const int digits = fractionDigits();
    const double scale = digits == 0 ? 1.0 : 100.0;
    const qint64 minor = std::llround(std::abs(amount) * scale);
    const qint64 perUnit = static_cast<qint64>(scale);
    QString whole = QString::number(minor / perUnit);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    QString text = symbol() + whole;
    if (digits > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(minor % perUnit, digits, 10, QLatin1Char('0'));
    return (amount < 0 && minor != 0) ? QLatin1Char('-') + text : text;
}
