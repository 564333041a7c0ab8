#pragma once

class CVDocument;

// The commands on a document's baselines that need no sheet.
class BaselineCommands {
public:
    // Deletes the baseline the chart compares with (stored under its title)
    // and shows none; false, and nothing changed, when none is shown.
    static bool projectDeleteActualBaseline(CVDocument& document);
};
