#pragma once

#include <QLocale>
#include <QString>

// The project's currency: costs are written in its style. It is replaced as a
// whole, never changed in place.
class Currency {
public:
    explicit Currency(QString code = QStringLiteral("USD"));

    // The currency of the user's locale, "USD" when it has none.
    static Currency init();
    static Currency initWithLocale(const QLocale& locale);
    // The code is kept as given, even empty; it is not checked.
    static Currency initWithISOcode(const QString& code) { return Currency(code); }

    const QString& ISOcode() const { return m_code; }
    void setISOcode(const QString& code) { m_code = code; }
    const QString& code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }

    // The amount in the user's locale's currency style (the symbol and its
    // place), with a space between thousands and a full stop before the
    // decimals whatever the locale: "$1 234.50" for an American user,
    // "1 234.50 €" for a German one. Currencies without minor units get no
    // decimals; a negative amount is written with a leading minus.
    QString stringLikeCostFromDouble(double amount) const { return stringLikeCostFromDouble(amount, QLocale()); }
    QString stringLikeCostFromDouble(double amount, const QLocale& locale) const;
    // The currency's symbol as the locale writes it: its own symbol for the
    // locale's currency, else the symbol most locales of the currency use,
    // else the code.
    QString symbol(const QLocale& locale = QLocale()) const;
    // Decimals the currency writes: 0 for yen and the like, else 2.
    int fractionDigits() const;

    friend bool operator==(const Currency& a, const Currency& b) { return a.m_code == b.m_code; }

private:
    QString m_code;
};
