#pragma once

#include <optional>

class CVDocument;

// Alt with the minus or equals key: the current item's completion moves by
// a step of 10 percent (a milestone goes to 0 or 100 at once; a group's
// completion comes from its children and does not move).
class CompletionStep {
public:
    static constexpr int Step = 10;

    // Moves the last selected item's completion down or up, announces it,
    // and answers the completion it has now; nothing when no item is
    // current (then nothing is announced).
    static std::optional<float> apply(CVDocument& document, bool raise);
};
