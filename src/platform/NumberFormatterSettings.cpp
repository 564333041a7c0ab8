/*
 * Gives a formatter a space between digit groups and a point before decimals, for plain numbers
 * and currency alike.
 */
#include "NumberFormatterSettings.h"

#include "NumberFormatter.h"

void NumberFormatterSettings::formatterGroupSymbol(NumberFormatter& formatter)
{
    formatter.setGroupingSeparator(QStringLiteral(" "));
    formatter.setCurrencyGroupingSeparator(QStringLiteral(" "));
    formatter.setDecimalSeparator(QStringLiteral("."));
    formatter.setCurrencyDecimalSeparator(QStringLiteral("."));
}
