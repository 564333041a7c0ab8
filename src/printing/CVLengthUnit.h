#pragma once

#include <QString>

// The texts of one length unit, as typed and as written: short ("cm"),
// medium, long singular ("centimeter") and long plural ("centimeters"),
// with the unit's length in metres.
struct CVLengthUnit {
    QString shortString;
    QString mediumString;
    QString longString;
    QString mLongString;
    double metres = 0.0;
};
