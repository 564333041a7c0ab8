#pragma once

#include "TimeLinesInputs.h"

#include <memory>
#include <optional>

class CVTimeLines;
class Project;
class ProjectDocument;

// Hands the time lines of a plan about to be replaced to the plan read in
// its place, for as long as it lives (the span of one restore): the plan
// read takes them instead of building its own when they were built from the
// very inputs it would build them from, since refilling them is most of a
// restore's work. Main thread only.
class TimeLinesHandOver {
public:
    // Takes the lines of `from` (none: nothing to hand over).
    explicit TimeLinesHandOver(Project* from);
    ~TimeLinesHandOver();
    TimeLinesHandOver(const TimeLinesHandOver&) = delete;
    TimeLinesHandOver& operator=(const TimeLinesHandOver&) = delete;

    // The lines handed over in the plan's document when they fit the plan as
    // read; taken once.
    static std::unique_ptr<CVTimeLines> takeFitting(const Project& project);

private:
    static TimeLinesHandOver* s_current;
    TimeLinesHandOver* m_outer = nullptr;
    const ProjectDocument* m_document = nullptr;
    std::unique_ptr<CVTimeLines> m_lines;
    std::optional<TimeLinesInputs> m_inputs;
};
