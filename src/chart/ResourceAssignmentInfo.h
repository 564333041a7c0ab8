#pragma once

#include "LPTimePeriod.h"

#include <QString>

#include <optional>
#include <vector>

class ProjectDocument;
class RSRowsOrginizer;
class TaskProtocolMTG;

// What the assignment popover of a load bar says, without any widget: the
// period's dates, the load against what the resource has, and the items
// loading the resource in the period with their own amounts. Its values are
// taken when it is made (the popover shows the plan as it was when it
// opened). The period is a copy; the resource is found by id.
class ResourceAssignmentInfo {
public:
    // Table rows of 46 points, at most three shown before the table scrolls.
    static constexpr double tableRowHeight = 46.0;
    static constexpr int tableVisibleRows = 3;

    ResourceAssignmentInfo(ProjectDocument* document, qint64 resourceID, std::optional<LPTimePeriod> period);

    ProjectDocument* document() const { return m_document; }
    qint64 resourceID() const { return m_resourceID; }
    const std::optional<LPTimePeriod>& period() const { return m_period; }
    bool hasPeriod() const { return m_period.has_value(); }

    // The items of the period in outline order: the table's rows.
    const std::vector<qint64>& sortedTaskIDs() const { return m_sortedTaskIDs; }
    int numberOfRows() const { return static_cast<int>(m_sortedTaskIDs.size()); }
    // 46 per item up to three, 138 for more; 0 without a period.
    double tableHeight() const;
    static double tableHeightFor(int items, bool hasPeriod);

    // "ASSIGNMENTS".
    static QString title();
    // "01.03.24 08:00 - 05.03.24 17:00", or the one date there is.
    QString detailValue() const;
    // "150% assigned of 100% available" for a person, "3 units assigned"
    // for a material; empty without a period.
    QString descriptionValue() const;
    // "Hide Resource Load".
    static QString hidenResourceValue();
    // "0 assigned", shown in place of the table without a period.
    static QString emptyValue();

    // A row's task title and assignment text; without a period an empty
    // title and "0 assigned".
    QString rowTitle(int row) const;
    QString rowDetail(int row) const;
    // The assignment text of the item on the resource: "1 500% assigned",
    // "3 units assigned"; empty for an unknown resource.
    QString infoStringForResource(qint64 resourceID, const TaskProtocolMTG& item) const;

    // "< 1" below one, else the value rounded half away from zero in
    // single precision.
    static QString loadText(double units);
    // "dd.MM.yy HH:mm" in the user's time zone, not localised.
    static QString dateText(const std::optional<double>& date);

    // Scrolls the Gantt chart to the item of the row ("MoveRowToVisibleRect");
    // a row outside the table sends nothing.
    void didClickedRow(int row) const;
    // Hides the resource from the band (one undo step when it was shown)
    // and announces it.
    void hideResourceLoad(RSRowsOrginizer& rows) const;

private:
    ProjectDocument* m_document = nullptr;
    qint64 m_resourceID = -1;
    std::optional<LPTimePeriod> m_period;
    std::vector<qint64> m_sortedTaskIDs;
};
