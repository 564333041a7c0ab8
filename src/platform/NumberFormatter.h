#pragma once

#include <QString>

#include <optional>

// A decimal number formatter with its own separators, so the texts of costs
// and amounts do not depend on the user's locale. Reading is strict: a text
// that is not a number gives no value, never 0.
class NumberFormatter {
public:
    QString groupingSeparator() const { return m_groupingSeparator; }
    void setGroupingSeparator(const QString& separator) { m_groupingSeparator = separator; }
    QString decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(const QString& separator) { m_decimalSeparator = separator; }
    QString currencyGroupingSeparator() const { return m_currencyGroupingSeparator; }
    void setCurrencyGroupingSeparator(const QString& separator) { m_currencyGroupingSeparator = separator; }
    QString currencyDecimalSeparator() const { return m_currencyDecimalSeparator; }
    void setCurrencyDecimalSeparator(const QString& separator) { m_currencyDecimalSeparator = separator; }

    bool usesGroupingSeparator() const { return m_usesGrouping; }
    void setUsesGroupingSeparator(bool uses) { m_usesGrouping = uses; }
    int minimumFractionDigits() const { return m_minimumFractionDigits; }
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(int digits);

    QString stringFromNumber(double value) const;
    // Accepts an optional sign, digits with or without the grouping separator
    // (groups of three) and the decimal separator; surrounding spaces are ignored.
    std::optional<double> numberFromString(const QString& text) const;

private:
    QString m_groupingSeparator = QStringLiteral(",");
    QString m_decimalSeparator = QStringLiteral(".");
    QString m_currencyGroupingSeparator = QStringLiteral(",");
    QString m_currencyDecimalSeparator = QStringLiteral(".");
    bool m_usesGrouping = true;
    int m_minimumFractionDigits = 0;
    int m_maximumFractionDigits = 3;
};
