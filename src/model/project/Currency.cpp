#include "Currency.h"

#include <QHash>
#include <QPair>
#include <QList>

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

namespace {

// The symbol most of the given locales write for the code; empty when none
// of them uses the currency. Ties go to the shorter, then the smaller symbol.
QString mostCommonSymbol(const QList<QLocale>& locales, const QString& code)
{
    QHash<QString, int> counts;
    for (const QLocale& locale : locales) {
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) != code)
            continue;
        const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
        if (!symbol.isEmpty())
            ++counts[symbol];
    }
    QString best;
    int bestCount = 0;
    for (auto symbol = counts.cbegin(); symbol != counts.cend(); ++symbol) {
        const bool better = symbol.value() > bestCount
            || (symbol.value() == bestCount
                && (symbol.key().size() < best.size() || (symbol.key().size() == best.size() && symbol.key() < best)));
        if (better) {
            best = symbol.key();
            bestCount = symbol.value();
        }
    }
    return best;
}

// The symbol of a foreign currency as speakers of the language write it:
// from the locales of that language, else from the English ones, else from
// all. Worked out once per language and code.
QString foreignSymbol(QLocale::Language language, const QString& code)
{
    static QHash<QPair<int, QString>, QString> known;
    const QPair<int, QString> key(static_cast<int>(language), code);
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    QString symbol;
    for (QLocale::Language speakers : {language, QLocale::English, QLocale::AnyLanguage}) {
        symbol = mostCommonSymbol(QLocale::matchingLocales(speakers, QLocale::AnyScript, QLocale::AnyTerritory), code);
        if (!symbol.isEmpty())
            break;
    }
    known.insert(key, symbol);
    return symbol;
}

} // namespace

QString Currency::symbol(const QLocale& locale) const
{
    if (m_code.isEmpty())
        return QString();
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == m_code)
        return locale.currencySymbol(QLocale::CurrencySymbol);
    const QString foreign = foreignSymbol(locale.language(), m_code);
    return foreign.isEmpty() ? m_code : foreign;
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

QString Currency::stringLikeCostFromDouble(double amount, const QLocale& locale) const
{
    if (!std::isfinite(amount))
        amount = 0.0;
    const int digits = fractionDigits();
    const double scale = digits == 0 ? 1.0 : 100.0;
    const qint64 minor = std::llround(std::abs(amount) * scale);
    const qint64 perUnit = static_cast<qint64>(scale);
    QString number = QString::number(minor / perUnit);
    for (qsizetype i = number.size() - 3; i > 0; i -= 3)
        number.insert(i, QLatin1Char(' '));
    if (digits > 0)
        number += QLatin1Char('.') + QStringLiteral("%1").arg(minor % perUnit, digits, 10, QLatin1Char('0'));
    // The locale's pattern for one unit tells where the symbol goes and
    // what stands between them; the C locale has no currency pattern of its
    // own and writes the symbol first.
    const QString mark(QChar(0x00A4));
    QString text;
    const QString one = locale.toString(1);
    const QString pattern = locale.toCurrencyString(1.0, mark, 0);
    const qsizetype at = pattern.indexOf(one);
    const QString sign = symbol(locale);
    if (locale.language() == QLocale::C || at < 0 || !pattern.contains(mark)) {
        text = sign.isEmpty() || sign.size() == 1 || !sign.at(sign.size() - 1).isLetter() ? sign + number
                                                                                         : sign + QLatin1Char(' ') + number;
    } else {
        text = pattern;
        text.replace(at, one.size(), number);
        text.replace(mark, sign);
        text = text.trimmed();
    }
    return (amount < 0 && minor != 0) ? QLatin1Char('-') + text : text;
}
