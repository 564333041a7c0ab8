#pragma once

#include "Color.h"
#include "SafeObservable.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CriticalPathIndex;
class Project;
class ProjectDocument;
class Relation;
class TaskProtocolMTG;

// The stored critical-path settings.
struct CriticalPathsArchiveData {
    std::optional<Color> color;
    double slackLimit = 0.0;
    bool enabled = false;

    friend bool operator==(const CriticalPathsArchiveData&, const CriticalPathsArchiveData&) = default;
};

// The critical path of one document: whether it is computed and shown, and
// the passes that give every item the dates its own schedule does not.
// Forward (the items' dates are their early dates) the pass works out late
// finishes and starts from the project end, visiting each item after its
// successors; backward (the items' dates are their late dates) it works out
// early starts and finishes from the project start, visiting each item after
// its predecessors. A group stands before each of its descendants for its
// links, and comes after all of them. Each item then measures its start
// reserve; under 3 working seconds it is critical (a milestone at none).
class CriticalPaths : public SafeObservable {
public:
    static constexpr const char* ThemeColorName = "CriticalPathColor";

    explicit CriticalPaths(ProjectDocument* document);
    ~CriticalPaths() override;
    static std::unique_ptr<CriticalPaths> initWithDefault(ProjectDocument* document);
    static std::unique_ptr<CriticalPaths> initWithFactoryObject(const CriticalPathsArchiveData& factory,
                                                                ProjectDocument* document);
    // The colour stored is the theme colour, whatever was set.
    CriticalPathsArchiveData archiveData() const;

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }

    // --- Settings. The edits are undo steps.
    bool enabled() const { return m_enabled; }
    // Switched on, the path is computed at once; switched off, the chart
    // drops its marks. Announced as a change of "enabled".
    void setEnabled(bool value);
    QVariant valueForKey(const QString& key) const override;
    // Always the theme's critical-path colour.
    std::optional<Color> color() const;
    void color(const Color& value);
    // Kept and stored; the passes do not read it.
    double slackLimit() const { return m_slackLimit; }
    void setSlackLimit(double value);

    // Every item of the plan, in a fixed order (by id).
    std::vector<TaskProtocolMTG*> allTasksObjects() const;
    // Every item measures its start (finish) reserve again.
    void tasksRefreshStartDateTimeReserve();
    void tasksRefreshFinishDateTimeReservel();

    // --- Passes, over an index of the plan's graph (CriticalPathIndex). The
    // index follows the graph's version: links changed alone are read again
    // at their items, any other change of the graph reads it whole.
    // `rebuild` (the caller changed the graph) adds nothing to that.
    void criticalPathDirectionForward(bool rebuild);
    void criticalPathDirectionBackward(bool rebuild);
    // The same rules item by item through the plan's lookups, every item's
    // links and groups read again and the visiting order built anew: the
    // slow, plain form the passes above must agree with.
    void referencePass(bool forward);
    // The item ids in the order the last pass of that direction visited them.
    std::vector<qint64> lastVisitingOrder(bool forward) const;
    // How many working-time lines the index keeps numbered for its answers.
    std::size_t numberedLines() const;
    // The next pass reads the whole graph again.
    void forgetGraph();
    // How often the index read the whole graph, and how often only the
    // links that changed.
    std::pair<std::size_t, std::size_t> graphReadings() const;
    // How many passes visited only the items whose fields could change, and
    // how many items the last pass visited.
    std::size_t partialPasses() const;
    std::size_t lastVisited() const;
    // Off, the fields kept from the last pass are trusted without reading
    // the items again (for the test that shows what the reading is for).
    void setKeptFieldsCheck(bool on);
    // Every item after its successors (and those of its groups) and after
    // its descendants; items on a loop of links come last, by id.
    std::vector<TaskProtocolMTG*> tasksSortByRelationsSuccessors() const;
    // Every item after its predecessors (and those of its groups) and after
    // its descendants; items on a loop of links come last, by id.
    std::vector<TaskProtocolMTG*> tasksSortByRelationsPrerequisite() const;

    // --- The rules for one item (forward pass), through the plain view.
    void calculatingLateFinishDateTask(TaskProtocolMTG& item);
    void calculatingLateStartDateTask(TaskProtocolMTG& item);
    std::optional<double> minLateFinishDateSuccessors(TaskProtocolMTG& item);
    std::optional<double> minLateFinishDate(TaskProtocolMTG& item, const std::vector<qint64>& links);
    std::optional<double> minLateFinishDateSuccessorsFaters(TaskProtocolMTG& item, std::optional<double> endProject);
    std::optional<double> getLateFinishDateWithRelation(const Relation* link, TaskProtocolMTG& item);

    // --- The rules for one item (backward pass).
    void calculatingEarlyStartDateTask(TaskProtocolMTG& item);
    void calculatingEarlyFinishDateTask(TaskProtocolMTG& item);
    std::optional<double> maxEarlyStartDatePrerequisite(TaskProtocolMTG& item);
    std::optional<double> maxEarlyStartDate(TaskProtocolMTG& item, const std::vector<qint64>& links);
    std::optional<double> maxEarlyStartDatePrerequisiteFaters(TaskProtocolMTG& item);
    std::optional<double> getEarlyStartDateWithRelation(const Relation* link, TaskProtocolMTG& item);

private:
    Project* project() const;
    void recordUndo();
    // Reads every item's links into its caches, those leaving it and those arriving.
    void rebuildBuffers();
    // True when the order names exactly the items of the plan.
    bool orderFits(const std::vector<qint64>& order) const;
    std::vector<TaskProtocolMTG*> visitingOrder(bool successors) const;
    // Forward: late dates in successor order; backward: early dates in
    // predecessor order. runPass works on the index, runReferencePass on the
    // plan itself.
    void runPass(bool forward);
    void runReferencePass(bool forward, bool rebuild);
    std::vector<TaskProtocolMTG*> itemsOf(const std::vector<qint64>& ids) const;
    // The plan seen item by item through its lookups, for the shared rules
    // (CriticalPathRules); the rules' pass over it in the order given.
    class PlainView;
    void runPlainPass(const std::vector<TaskProtocolMTG*>& order, bool forward);

    ProjectDocument* m_document = nullptr;
    bool m_enabled = false;
    std::optional<Color> m_color;
    double m_slackLimit = 0.0;
    // Item ids in the order of the last rebuilding reference pass of each
    // direction.
    std::vector<qint64> m_tasksForwardDirection;
    std::vector<qint64> m_tasksBackwardDirection;
    // The plan's graph as arrays, kept between passes.
    std::unique_ptr<CriticalPathIndex> m_index;
};
