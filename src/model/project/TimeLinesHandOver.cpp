#include "TimeLinesHandOver.h"

#include "CVTimeLines.h"
#include "Project.h"

TimeLinesHandOver* TimeLinesHandOver::s_current = nullptr;

TimeLinesHandOver::TimeLinesHandOver(Project* from)
    : m_outer(s_current)
{
    s_current = this;
    if (!from)
        return;
    m_document = from->document();
    m_inputs = TimeLinesInputs::of(*from);
    m_lines = from->takeTimeLines();
}

TimeLinesHandOver::~TimeLinesHandOver()
{
    s_current = m_outer;
}

std::unique_ptr<CVTimeLines> TimeLinesHandOver::takeFitting(const Project& project)
{
    TimeLinesHandOver* handOver = s_current;
    if (!handOver || !handOver->m_lines || !handOver->m_inputs || handOver->m_document != project.document())
        return nullptr;
    // A fresh engine is built around the plan's start (today without one,
    // which no kept engine matches).
    if (!project.startDate() || handOver->m_inputs != TimeLinesInputs::of(project))
        return nullptr;
    // Moving the start leaves the engine where it was built: its growth
    // limits are those of the old start, a fresh engine's those of the new.
    if (handOver->m_lines->anchoredOnStart() != project.startDate())
        return nullptr;
    handOver->m_inputs.reset();
    return std::move(handOver->m_lines);
}
