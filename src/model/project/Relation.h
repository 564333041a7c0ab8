#pragma once

#include "RelationArchiveData.h"

#include <QString>

#include <limits>
#include <memory>
#include <optional>

class ProjectDocument;
class Project;
class TaskProtocolMTG;

// A link between two items: the successor `to` depends on the predecessor
// `from` by its type (0 finish-to-start, 1 finish-to-finish,
// 2 start-to-finish, 3 start-to-start) and its lag in working seconds
// (negative for a lead). It computes the dates it demands of its dependent
// end: forward projects place the successor, backward ones the predecessor.
class Relation {
public:
    enum Type { FS = 0, FF = 1, SF = 2, SS = 3 };
    // The id of the link a loop check tries for a moment.
    static constexpr qint64 TrialID = std::numeric_limits<qint64>::max();

    Relation(ProjectDocument* document, qint64 uniqueID, qint64 from, qint64 to, qint64 typeOfRelation,
             double connectionTimeBuffer);

    // A stored link, as stored (the plan reader checks its ends).
    static std::unique_ptr<Relation> initWithFactoryObject(const RelationArchiveData& factory, ProjectDocument* document);
    RelationArchiveData archiveData() const;

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document) { m_document = document; }
    qint64 uniqueID() const { return m_uniqueID; }
    qint64 from() const { return m_from; }
    void setFrom(qint64 value) { m_from = value; }
    qint64 to() const { return m_to; }
    void setTo(qint64 value) { m_to = value; }
    qint64 typeOfRelation() const { return m_typeOfRelation; }
    void setTypeOfRelation(qint64 value) { m_typeOfRelation = value; }
    double connectionTimeBuffer() const { return m_connectionTimeBuffer; }
    void setConnectionTimeBuffer(double value) { m_connectionTimeBuffer = value; }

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

    // Takes the link out of its ends and the project and re-dates the
    // dependent end.
    void killSelf();

    // True when a link from `checkLoopFrom` to `to` would close a loop (or
    // join an item to itself): a temporary link is tried on the graph.
    static bool checkLoopFrom(qint64 checkLoopFrom, qint64 to, qint64 withType, ProjectDocument* document);

private:
    Project* project() const;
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

    ProjectDocument* m_document = nullptr;
    qint64 m_uniqueID = 0;
    qint64 m_from = -1;
    qint64 m_to = -1;
    qint64 m_typeOfRelation = FS;
    double m_connectionTimeBuffer = 0.0;
};
