#pragma once

#include "FatherProtocol.h"
#include "TaskProtocolMTG.h"

#include <memory>
#include <set>

class Project;

// A summary task: it holds children and rolls their dates, effort,
// completion and costs up; its links bound all of them.
class Group : public TaskProtocolMTG, public FatherProtocol {
public:
    static std::unique_ptr<Group> initWithDefaultsAndTitle(const QString& title, qint64 andPosition,
                                                           ProjectDocument* document);
    ~Group() override;

    int kind() const override { return GroupKind; }
    bool isProject() const override { return false; }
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
    bool isEndDateConstant() const { return m_isEndDateConstant; }
    void direction(qint64 value) override { m_direction = value; }
    qint64 direction() const { return m_direction; }
    quint64 fixedTaskType() const { return m_fixedTaskType; }
    qint64 constraintType() const { return m_constraintType; }
    std::optional<double> constraintDate() const { return m_constraintDate; }
    std::vector<qint64>& conflictes() { return m_conflictes; }

    std::optional<double> startDate() const override { return m_startDate; }
    std::optional<double> endDate() const override { return m_endDate; }
    void setDates(std::optional<double> start, std::optional<double> end);
    double duration() const override { return m_duration; }
    double durationFromDate(double, bool) override { return m_duration; }
    double effort() const override { return m_effort; }
    double effortDone() const { return m_effortDone; }
    float complited() const override { return m_complited; }
    double taskCost() const override;
    double resourcesCost() const override { return m_resourcesCost; }

    std::set<qint64>& relations() override { return m_relations; }
    std::set<qint64>& checkLoopRelations() override { return m_checkLoopRelations; }
    // A group's assignments are those of its children.
    std::map<qint64, double> resources() const override;
    std::optional<QString> effortLineID() const override { return m_effortLineID; }

    std::optional<Color> color() const override { return m_color; }
    std::optional<Color> borderColor() const override { return m_borderColor; }
    std::optional<Color> compliteColor() const override { return m_compliteColor; }

    // --- Children and roll-up.
    const std::set<qint64>& allChildrens() const { return m_childrens; }
    void addChild(qint64 childID);
    void removeChild(qint64 childID);
    void reloadDates() override;
    void reloadEffortValues();
    // Ignores its argument: announces the derived cost and tells the parent.
    void taskCost(double ignored);
    double recalculateResourcesCost() override;
    void removeResourceWithID(qint64) override {}
    double assigmentEffortForResource(qint64) override { return 0.0; }

    // --- Bounds and re-dating.
    std::optional<double> minStartDate() override;
    std::optional<double> maxEndDate() override;
    std::optional<double> enumerateStartDate() override;
    void refreshRelations(bool newPass) override;
    void refreshRelationsForDirection() override;
    bool checkCycle(QSet<QString>& visited, qint64 startTaskID) override;
    bool hasToMeRelations() const;
    bool hasFromMeRelations() const;

    void killSelf() override;

private:
    explicit Group(ProjectDocument* document);
    void post(const QString& name) const;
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
    bool m_isEndDateConstant = false;
    qint64 m_direction = 0;
    quint64 m_fixedTaskType = 0;
    qint64 m_constraintType = 0;
    std::optional<double> m_constraintDate;
    std::vector<qint64> m_conflictes;
    std::optional<double> m_startDate;
    std::optional<double> m_endDate;
    double m_duration = 0.0;
    double m_effort = 0.0;
    double m_effortDone = 0.0;
    float m_complited = 0.0f;
    double m_resourcesCost = 0.0;
    std::set<qint64> m_relations;
    std::set<qint64> m_checkLoopRelations;
    std::set<qint64> m_childrens;
    QString m_effortLineID = QStringLiteral("None");
    std::optional<Color> m_color;
    std::optional<Color> m_borderColor;
    std::optional<Color> m_compliteColor;
};
