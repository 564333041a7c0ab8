#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class ProjectDocument;
class CBComboBox;
class DurationEffortSettingsViewController;
class ExpandedView;
class NotificationHandlers;
class QLabel;
class QTableView;
class ResourceSettingsViewController;
class TIAssignmentTableModel;
class TILinkTableModel;
class TableViewExtended;

// The task inspector's Predecessors, Successors and Assignments sections:
// a table of the inspected item's links (or assignments) with a list of
// candidates below each. The sections hold the item's id only and read the
// plan at every use; the task inspector lays the three sections out and
// hands them the item. The document is the window's (a CVDocument in the
// application; any plan's document in benchmarks).
class TaskInspectorLinkSections : public QObject {
    Q_OBJECT
public:
    TaskInspectorLinkSections(ProjectDocument* document, QWidget* popoverParent);
    ~TaskInspectorLinkSections() override;

    // Made without a parent; the task inspector's layout takes them. Those
    // no widget took are deleted with this object.
    ExpandedView* expandedViewPrerequisites() const { return m_expandedViewPrerequisites; }
    ExpandedView* expandedViewDependends() const { return m_expandedViewDependends; }
    ExpandedView* expandedViewAssignts() const { return m_expandedViewAssignts; }

    // -1 (or an id that names nothing) shows the empty tables and disables
    // the candidate lists.
    void setTaskID(qint64 id);
    qint64 taskID() const { return m_taskID; }
    // Reads the item's links and assignments again.
    void reload();
    // Reads them once the current event is handled: a re-date that moves
    // thousands of items announces each of them, and the tables need one
    // reading after the last.
    void scheduleReload();
    bool reloadScheduled() const { return m_reloadScheduled; }
    // Listens to the bus (while the inspector is shown).
    void addNotification();
    void removeNotifications();

    TableViewExtended* tableViewPrerequisites() const { return m_tables[Prerequisites]; }
    TableViewExtended* tableViewDependends() const { return m_tables[Dependends]; }
    TableViewExtended* tableViewAssignts() const { return m_tables[Assignts]; }
    CBComboBox* comboBoxPrerequisites() const { return m_combos[Prerequisites]; }
    CBComboBox* comboBoxDependends() const { return m_combos[Dependends]; }
    CBComboBox* comboBoxAssignts() const { return m_combos[Assignts]; }
    TILinkTableModel* prerequisitesModel() const { return m_linkModels[Prerequisites]; }
    TILinkTableModel* dependendsModel() const { return m_linkModels[Dependends]; }
    TIAssignmentTableModel* assigntsModel() const { return m_assignmentModel; }
    // The text over an empty table ("No Predecessors"), and why the last
    // edit in a section was refused (empty when none was).
    QLabel* emptyLabel(QTableView* table) const;
    QString errorText(QTableView* table) const;
    // The candidates a list offers, as last built (item or resource ids).
    const std::vector<qint64>& candidates(CBComboBox* combo) const;
    // The assignment popover while it is open.
    ResourceSettingsViewController* resourceSettingsViewController() const;

    // Builds a candidate list again: on focus, before its list pops up and
    // after each addition.
    void loadCandidates(CBComboBox* combo);
    // Adds the candidate at `index` of the list: a link or an assignment.
    void chooseCandidate(CBComboBox* combo, int index);
    // Typing completes to the first candidate's title beginning so; Enter
    // adds the candidate so named.
    void complete(CBComboBox* combo, const QString& typed);
    void chooseTyped(CBComboBox* combo);
    // Opens the amount popover of the row's assignment (tasks only).
    void openAssignmentPopover(int row);

    // The duration popover of a link's lag while it is open.
    DurationEffortSettingsViewController* lagPopover() const;
    // Opens it for the link, under `rect` of `anchor` (a document window's
    // plan only: the popover works on the window's document).
    void openLagPopover(qint64 relationID, QWidget* anchor, const QRect& rect);

signals:
    // The button beside a lag was clicked: the lag's duration popover opens.
    void lagPopoverRequested(qint64 relationID, QWidget* anchor, const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Section { Prerequisites, Dependends, Assignts, SectionCount };

    ExpandedView* makeSection(Section section, const QString& title, const QString& key);
    void layoutTable(Section section);
    void showError(Section section, const QString& error);
    void clicked(Section section, const QPoint& position);
    int sectionOf(const QObject* object) const;

    ProjectDocument* m_document;
    QWidget* m_popoverParent;
    qint64 m_taskID = -1;
    bool m_reloadScheduled = false;
    QPointer<ExpandedView> m_expandedViewPrerequisites;
    QPointer<ExpandedView> m_expandedViewDependends;
    QPointer<ExpandedView> m_expandedViewAssignts;
    TableViewExtended* m_tables[SectionCount] = {};
    CBComboBox* m_combos[SectionCount] = {};
    // Compared only, never followed: a viewport may be gone while events of
    // its neighbours still pass the filter.
    const QWidget* m_viewports[SectionCount] = {};
    QLabel* m_emptyLabels[SectionCount] = {};
    QLabel* m_errors[SectionCount] = {};
    std::vector<qint64> m_candidates[SectionCount];
    TILinkTableModel* m_linkModels[2] = {};
    TIAssignmentTableModel* m_assignmentModel = nullptr;
    std::unique_ptr<NotificationHandlers> m_handlers;
    QPointer<ResourceSettingsViewController> m_popover;
    QPointer<DurationEffortSettingsViewController> m_lagPopover;
};
