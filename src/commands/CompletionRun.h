#pragma once

#include <QtGlobal>

#include <optional>

class ProjectDocument;

// Completion values given to one item in a run, as a slider drag or a held
// key gives them: the run is one undo step from its first value to its
// end, and none when the item ends as it began.
class CompletionRun {
public:
    CompletionRun() = default;
    CompletionRun(const CompletionRun&) = delete;
    CompletionRun& operator=(const CompletionRun&) = delete;

    bool isOpen() const { return m_document != nullptr; }
    qint64 itemID() const { return m_itemID; }

    // Opens a run for the item before its first value (a press on the
    // slider), so that the values that follow take no snapshot. Nothing
    // when no task or milestone has the id.
    bool begin(ProjectDocument& document, qint64 itemID);
    // Sets the item's completion within the run, opening one for the item
    // (ending a run of another item first). A milestone is done above 50
    // and not done otherwise; a group's completion follows its children and
    // does not move. Answers the completion the item has now; nothing when
    // no task or milestone has the id.
    std::optional<float> set(ProjectDocument& document, qint64 itemID, float percent);
    // Keeps the run as one step when the item ends with another completion
    // than it had, drops it otherwise.
    void finish();

private:
    ProjectDocument* m_document = nullptr;
    qint64 m_itemID = -1;
    float m_start = 0.0f;
};
