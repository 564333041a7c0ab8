#pragma once

#include <QString>

// The project's currency: costs are written in its style.
class Currency {
public:
    explicit Currency(QString code = QStringLiteral("USD"));

    const QString& code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    // The amount with two decimals, a space between thousands and the
    // currency's symbol ("$1 234.50"); the same on every machine.
    QString stringLikeCostFromDouble(double amount) const;
    QString symbol() const;

private:
    QString m_code;
};
