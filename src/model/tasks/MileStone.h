#pragma once

#include "TaskProtocolMTG.h"

#include <memory>

class Project;
class FatherProtocol;

// A milestone: one date, no duration; it can carry assignments.
class MileStone : public TaskProtocolMTG {
public:
    static std::unique_ptr<MileStone> initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                               qint64 father, ProjectDocument* document);

    int kind() const override { return MileStoneKind; }
    ProjectDocument* document() const override { return m_document; }
    void setDocument(ProjectDocument* document) override { m_document = document; }
    Project* project() const;

    qint64 uniqueID() const override { return m_uniqueID; }
    void setUniqueID(qint64 id) override { m_uniqueID = id; }
    qint64 curentPosition() const override { return m_curentPosition; }
    void curentPosition(qint64 position) override { m_curentPosition = position; }
    qint64 father() const override { return m_father; }
    void setFather(qint64 id) { m_father = id; }
    const QString& title() const override { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& notes() const { return m_notes; }
    const QString& WBSString() const override { return m_WBSString; }
    void formWBSStringFromString(const QString& string, quint64 andIndex) override;
    qint64 priority() const { return m_priority; }
    qint64 outlineLevel() const { return m_outlineLevel; }
    bool isStartDateConstant() const override { return m_isStartDateConstant; }
    void direction(qint64 value) override { m_direction = value; }
    qint64 direction() const { return m_direction; }
    quint64 fixedTaskType() const { return m_fixedTaskType; }
    qint64 constraintType() const { return m_constraintType; }
    std::optional<double> constraintDate() const { return m_constraintDate; }
    std::vector<qint64>& conflictes() { return m_conflictes; }

    // A milestone ends where it starts.
    std::optional<double> startDate() const override { return m_startDate; }
    std::optional<double> endDate() const override { return m_startDate; }
    void setStartDate(std::optional<double> date) { m_startDate = date; }
    double duration() const override { return 0.0; }
    double durationFromDate(double, bool) override { return 0.0; }
    double effort() const override { return 0.0; }
    float complited() const override { return m_complited; }
    void setComplited(float value) { m_complited = value; }
    double taskCost() const override { return m_taskCost; }
    double resourcesCost() const override { return m_resourcesCost; }

    std::set<qint64>& relations() override { return m_relations; }
    std::set<qint64>& checkLoopRelations() override { return m_checkLoopRelations; }
    std::map<qint64, double> resources() const override { return m_resources; }
    std::map<qint64, double>& assignments() { return m_resources; }
    std::optional<QString> effortLineID() const override { return m_effortLineID; }

    std::optional<Color> color() const override { return m_color; }
    std::optional<Color> borderColor() const override { return m_borderColor; }
    std::optional<Color> compliteColor() const override { return m_compliteColor; }

    double recalculateResourcesCost() override;
    void removeResourceWithID(qint64 resourceID) override;
    double assigmentEffortForResource(qint64) override { return 0.0; }

    std::optional<double> minStartDate() override;
    std::optional<double> maxEndDate() override;
    std::optional<double> enumerateStartDate() override;
    void refreshRelations(bool newPass) override;
    void refreshRelationsForDirection() override;
    bool checkCycle(QSet<QString>& visited, qint64 startTaskID) override;
    void killSelf() override;

private:
    explicit MileStone(ProjectDocument* document);
    FatherProtocol* fatherObject() const;

    ProjectDocument* m_document = nullptr;
    qint64 m_uniqueID = -1;
    qint64 m_curentPosition = 0;
    qint64 m_father = -1;
    QString m_title;
    QString m_notes;
    QString m_WBSString;
    qint64 m_priority = 500;
    qint64 m_outlineLevel = 0;
    bool m_isStartDateConstant = false;
    qint64 m_direction = 0;
    quint64 m_fixedTaskType = 0;
    qint64 m_constraintType = 0;
    std::optional<double> m_constraintDate;
    std::vector<qint64> m_conflictes;
    std::optional<double> m_startDate;
    float m_complited = 0.0f;
    double m_taskCost = 0.0;
    double m_resourcesCost = 0.0;
    std::set<qint64> m_relations;
    std::set<qint64> m_checkLoopRelations;
    std::map<qint64, double> m_resources;
    QString m_effortLineID = QStringLiteral("None");
    std::optional<Color> m_color;
    std::optional<Color> m_borderColor;
    std::optional<Color> m_compliteColor;
};
