#pragma once

#include <QString>

// A date style of the user's locale (the date helper's): the short date,
// with the time (seconds included) or without. The views and the reports
// write their dates with it.
class DateFormatter {
public:
    explicit DateFormatter(bool withTime);
    QString stringFromDate(double timePoint) const;
    const QString& format() const { return m_format; }

private:
    QString m_format;
};
