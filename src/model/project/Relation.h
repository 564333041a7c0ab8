#pragma once

#include "ConnectType.h"
#include "RelationArchiveData.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class ProjectDocument;
class Project;
class TaskProtocolMTG;

// A link between two items: the successor `to` depends on the predecessor
// `from` by its type (`ConnectType`) and its lag in working seconds
// (negative for a lead). It computes the dates it demands of its dependent
// end: forward projects place the successor, backward ones the predecessor.
class Relation {
public:
    // The four types under the short names the link rules use.
    static constexpr ConnectType FS = ConnectType::FS;
    static constexpr ConnectType FF = ConnectType::FF;
    static constexpr ConnectType SF = ConnectType::SF;
    static constexpr ConnectType SS = ConnectType::SS;

    Relation(ProjectDocument* document, qint64 uniqueID, qint64 from, qint64 to, ConnectType typeOfRelation,
             double connectionTimeBuffer);

    // --- Making links. A new link joins two different items of the plan,
    // neither a group holding the other, and closes no loop; otherwise the
    // answer is null and nothing happens. A link of the same type between
    // the same two items answers that link, unchanged. A made link is one
    // undo step: it takes the next id, is listed on both items and stored,
    // its successor (forward) or predecessor (backward) re-dates, and the
    // critical path is worked out again.
    static Relation* createDefaultFrom(qint64 from, qint64 to, ProjectDocument* document);
    static Relation* createDefaultFrom(qint64 from, qint64 to, ConnectType withType, ProjectDocument* document);
    static Relation* createDefaultFrom(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer,
                                       ProjectDocument* document);
    // The same for an import: no undo step, no re-dating, every link shown.
    static Relation* createDefaultXMLFrom(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer,
                                          ProjectDocument* document);
    // Both items exist and neither is a group that holds the other.
    static bool areTasksValidateForRelationFromTask(const TaskProtocolMTG* from, const TaskProtocolMTG* to);
    // The link of the type from one item to the other, if there is one.
    static Relation* isSutchRelationExistFrom(const TaskProtocolMTG* from, const TaskProtocolMTG* to, ConnectType withType,
                                              ProjectDocument* document);

    // A stored link, as stored (the plan reader checks its ends).
    static std::unique_ptr<Relation> initWithFactoryObject(const RelationArchiveData& factory, ProjectDocument* document);
    RelationArchiveData archiveData() const;

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }
    qint64 uniqueID() const { return m_uniqueID; }
    qint64 from() const { return m_from; }
    void setFrom(qint64 value) { storeEnd(m_from, value); }
    qint64 to() const { return m_to; }
    void setTo(qint64 value) { storeEnd(m_to, value); }
    ConnectType typeOfRelation() const { return m_typeOfRelation; }
    void setTypeOfRelation(ConnectType value) { m_typeOfRelation = value; }
    double connectionTimeBuffer() const { return m_connectionTimeBuffer; }
    void setConnectionTimeBuffer(double value) { m_connectionTimeBuffer = value; }
    // While set, `from(id)` and `to(id)` only store the id (a command that
    // keeps the items' link lists itself).
    bool isCash() const { return m_isCash; }
    void setIsCash(bool value) { m_isCash = value; }

    // --- Edits, each an undo step. A type outside 0..3, or one that would
    // duplicate another link between the same items, is refused without a
    // step. The dependent end re-dates and the critical path follows.
    void typeOfRelation(ConnectType type);
    void connectionTimeBuffer(double seconds);
    // Nudges the lag without an undo step; 0 or less nudges by a working day.
    void addTimeIntervaleToTimeBuffer(double seconds);
    void minusTimeIntervaleToTimeBuffer(double seconds);
    // Re-points the predecessor or successor, one undo step unless refused
    // (a missing item, a group holding the other end, a duplicate, a loop).
    // The callers move the id between the items' link lists and re-date.
    void from(qint64 id);
    void to(qint64 id);

    // True when the link joins the two items, either way round.
    bool isRelationBetweenTask(qint64 first, qint64 second) const;
    // Both ends exist, differ and are critical.
    bool isCriticalPath() const;
    // "FS", "FF", "SF", "SS"; the empty text for another type.
    QString stringValue() const;

    // --- Loop checks on the links with groups expanded: a group stands
    // before everything inside it, and everything inside it before the
    // group's successors.
    // True when this link, with `predecessorID` as its predecessor, would
    // lie on a loop (or join an item to itself).
    bool checkForLoopToTask(qint64 predecessorID, bool additionCheck) const;
    // True when this link would lie on a loop (or join an item to one of
    // its own groups) once the item `movedID` is placed under `fatherID`
    // (-1: the top level).
    bool checkForLoopAddNewRelationFrom(qint64 movedID, qint64 fatherID) const;

    // "from-to|type", the link's identity in loop tests.
    QString stringKey() const;

    // Asks the dependent end to re-date itself.
    void checkDates();

    // Forward: the earliest successor start this link allows; backward: the
    // successor's own start.
    std::optional<double> calculateToTaskStartDate();
    std::optional<double> calculateToTaskEndDate();
    // Backward: the latest predecessor start and end this link allows;
    // forward: the predecessor's own dates.
    std::optional<double> calculateFromTaskStartDate();
    std::optional<double> calculateFromTaskEndDate();
    // The end a link that places its dependent end by the other end demands
    // of it: forward, the successor's finish for FF and SF; backward, the
    // predecessor's start for SS and SF. None for the other types.
    std::optional<double> demandedToTaskEndDate();
    std::optional<double> demandedFromTaskStartDate();

    std::optional<double> toTaskStarDateFS();
    std::optional<double> toTaskStarDateFF();
    std::optional<double> toTaskStarDateSF();
    std::optional<double> toTaskStarDateSS();
    std::optional<double> fromTaskStarDateFS();
    std::optional<double> fromTaskStarDateFF();
    std::optional<double> fromTaskStarDateSF();
    std::optional<double> fromTaskStarDateSS();
    std::optional<double> fromTaskEndDateFS();
    std::optional<double> fromTaskEndDateFF();
    std::optional<double> fromTaskEndDateSF();
    std::optional<double> fromTaskEndDateSS();
    // The same rules with the other end's dates given: forward, the
    // successor's earliest start were the predecessor to stand at
    // `predecessorStart`..`predecessorEnd`; backward, the predecessor's
    // latest end were the successor to stand at its given dates.
    std::optional<double> successorStartAfter(std::optional<double> predecessorStart,
                                              std::optional<double> predecessorEnd);
    std::optional<double> predecessorEndBefore(std::optional<double> successorStart,
                                               std::optional<double> successorEnd);

    // Successor start (end) minus predecessor start (end) in plain working
    // seconds, from the durations and the lag; 0 for an unknown type.
    double timeDifference() const;
    double timeDifferenceEndDate() const;

    // Takes the link out of its ends and the project and re-dates the
    // dependent end.
    void killSelf();

    // True when a link from `checkLoopFrom` to `to` would close a loop (or
    // join an item to itself): a temporary link is tried on the graph.
    static bool checkLoopFrom(qint64 checkLoopFrom, qint64 to, ConnectType withType, ProjectDocument* document);

private:
    static Relation* create(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer, ProjectDocument* document,
                            bool forImport);
    void recordUndo() const;
    // Re-points one end; `predecessor` chooses which.
    void repoint(qint64 id, bool predecessor);
    // Stores a new end; the plan's loop checks see a changed graph.
    void storeEnd(qint64& end, qint64 id);
    double oneWorkingDay() const;
    Project* project() const;
    // The predecessor's and the successor's durations (0 for a missing one).
    std::pair<double, double> durations() const;
    TaskProtocolMTG* predecessor() const;
    TaskProtocolMTG* successor() const;
    std::optional<double> add(TaskProtocolMTG* item, double amount, std::optional<double> date, bool searchStart,
                              bool validIsStart) const;
    std::optional<double> minus(TaskProtocolMTG* item, double amount, std::optional<double> date, bool searchStart,
                                bool validIsStart) const;
    std::optional<double> fromTaskEndDateFinish(std::optional<double> successorDate);
    std::optional<double> fromTaskStartDateFinish(std::optional<double> successorDate, bool endFlag);
    std::optional<double> fromTaskStartDateStart(std::optional<double> successorDate);
    std::optional<double> fromTaskEndDateStart(std::optional<double> successorDate);
    std::optional<double> toTaskEndDateFF();
    std::optional<double> toTaskEndDateSF();
    // The forward rules from the predecessor's finish or start, with the
    // predecessor `p` and the successor `q` looked up.
    std::optional<double> startFromFinish(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                          std::optional<double> predecessorEnd) const;
    std::optional<double> startFromStart(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                         std::optional<double> predecessorStart) const;
    std::optional<double> endFromFinish(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                        std::optional<double> predecessorEnd) const;
    std::optional<double> endFromStart(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                       std::optional<double> predecessorStart) const;
    // The successor `q`'s start when it ends at `end`.
    std::optional<double> startEndingAt(TaskProtocolMTG* q, std::optional<double> end, bool likeFromStart) const;

    ProjectDocument* m_document = nullptr;
    qint64 m_uniqueID = 0;
    qint64 m_from = -1;
    qint64 m_to = -1;
    ConnectType m_typeOfRelation = FS;
    double m_connectionTimeBuffer = 0.0;
    bool m_isCash = false;
};
