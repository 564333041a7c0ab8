#pragma once

#include "CVLengthUnit.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

// Margins as the user types and reads them, in the length unit of the
// user's locale: "2,5 cm", "25mm", "1 m 20 cm", "1 ft 6 in". A metric
// locale knows mm, cm, m and km and counts a bare number in centimetres;
// the others know in, ft, yd and mi and count a bare number in inches.
// Units are compared exactly (case matters); a number with a unit that is
// not known counts in the default unit.
class CVLengthFormatter {
public:
    // Points per metre: 72 / 0.0254 to seven decimals, as written.
    static constexpr double PointsPerMetre = 2834.6456693;

    struct Reading {
        // Metres; nothing when the text was refused.
        std::optional<double> metres;
        QString error;
    };

    explicit CVLengthFormatter(const QLocale& locale = QLocale());

    bool usesMetricSystem() const { return m_metric; }
    // The locale's four units, smallest first, in the order they are tested.
    const std::array<CVLengthUnit, 4>& units() const { return m_units; }
    const CVLengthUnit& defaultUnit() const { return m_units[m_metric ? 1 : 0]; }

    // A length in the unit that suits its size, with at most two fraction
    // digits; 0 as "0 cm" (metric) or "0 in".
    QString stringFromMeters(double metres) const;
    // The sum of the lengths in the text. A text without a number, or one
    // whose lengths add up to no number, is refused with a message saying
    // what to type; a huge length is read as infinite for the caller to
    // clamp.
    Reading getObjectValue(const QString& text) const;

private:
    QLocale m_locale;
    bool m_metric;
    std::array<CVLengthUnit, 4> m_units;
};
