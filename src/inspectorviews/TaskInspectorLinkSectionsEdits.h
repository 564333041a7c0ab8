#pragma once

#include "ConnectType.h"

#include <QString>

#include <optional>
#include <vector>

class Project;
class ProjectDocument;
class ProjectSettings;
class Relation;

// What the task inspector's link and assignment sections read and change,
// apart from any widget. Every edit looks its objects up by id in the
// document's live plan (undo replaces the plan), is one undo step when it
// changes something and none when it does not, and answers why it was
// refused rather than storing a made-up value.
namespace TaskInspectorLinkEdits {

// The links into the item (`predecessors`) or out of it, ordered by the
// other item's place in the outline; two links to one item by link id.
std::vector<qint64> linkRows(const Project& project, qint64 itemID, bool predecessors);
// The item a row's link ties the inspected item to.
qint64 otherItem(const Relation& link, bool predecessors);
// The lag as a row shows it: "+2d" for a lag, "-1d" for a lead.
QString lagText(const ProjectSettings* settings, const Relation& link);

// The item's assigned resources, ordered by title (digit runs by value).
std::vector<qint64> assignmentRows(const Project& project, qint64 itemID);
// The resources that may still be assigned to the item, in the same order.
std::vector<qint64> resourceCandidates(const Project& project, qint64 itemID);
// The title of the first candidate, in list order, that begins with
// `typed` (case-insensitive), items' titles for links and resources' for
// assignments; empty when none does.
QString candidateCompletion(const Project& project, const std::vector<qint64>& candidates, const QString& typed,
                            bool resources);
// The first candidate whose title is `text` (case-insensitive); -1 when none.
int candidateNamed(const Project& project, const std::vector<qint64>& candidates, const QString& text, bool resources);

// An edit's answer: refused with the reason, or done (changed or not).
struct Outcome {
    bool changed = false;
    QString error;
    static Outcome refused(QString why) { return Outcome{false, std::move(why)}; }
};

Outcome setType(ProjectDocument& document, qint64 itemID, qint64 linkID, ConnectType type);
// A typed lag: blanks around it ignored, a leading "-" a lead; an empty or
// unreadable text keeps the lag.
Outcome setLag(ProjectDocument& document, qint64 itemID, qint64 linkID, const QString& text);
// A lag in working seconds (the duration popover's total).
Outcome setLagSeconds(ProjectDocument& document, qint64 itemID, qint64 linkID, double seconds);
// The lag plus (or minus) that many arrow steps of a duration.
Outcome stepLag(ProjectDocument& document, qint64 itemID, qint64 linkID, int steps);
Outcome deleteLink(ProjectDocument& document, qint64 itemID, qint64 linkID);
// Renames the other item of a row under the title rules.
Outcome renameItem(ProjectDocument& document, qint64 otherID, const QString& text);
// A finish-to-start link from the candidate to the item (`predecessor`) or
// from the item to the candidate; the link's id, or the model's existing
// one, in `linkID`.
Outcome addLink(ProjectDocument& document, qint64 itemID, qint64 candidateID, bool predecessor,
                qint64* linkID = nullptr);

// Assigns the resource to a task or milestone at its initial amount.
Outcome assign(ProjectDocument& document, qint64 itemID, qint64 resourceID);
Outcome unassign(ProjectDocument& document, qint64 itemID, qint64 resourceID);
// A typed amount (percent of a person, units of a material), rounded; the
// model keeps it within its limits.
Outcome setAmount(ProjectDocument& document, qint64 itemID, qint64 resourceID, double amount);
// The amount plus or minus `step`; 0 takes the model's default step.
Outcome stepAmount(ProjectDocument& document, qint64 itemID, qint64 resourceID, bool up, double step);
std::optional<double> amount(const Project& project, qint64 itemID, qint64 resourceID);

} // namespace TaskInspectorLinkEdits
