#pragma once

class NumberFormatter;

// Costs, units and amounts read "12 500.75" whatever the user's locale says.
class NumberFormatterSettings {
public:
    static void formatterGroupSymbol(NumberFormatter& formatter);
};
