/*
 * Feeds a table with the resources assigned to one task, holding ids and looking up everything
 * else when a cell is drawn. readIDs() supplies the row ids, data() turns a row's id into title,
 * detail line, font and colour, and shownText() builds on data() to give the row's visible text as
 * one string.
 */
#include "TIAssignmentTableModel.h"

#include "ProjectDocument.h"
#include "Group.h"
#include "MileStone.h"
#include "Project.h"
#include "ResourcesProtocolGSME.h"
#include "Task.h"
#include "TaskInspectorLinkSectionsEdits.h"
#include "ThemedPainting.h"

namespace {

// The three kinds share no common call for this text. A missing value for a task or group becomes
// an empty string.
QString assignmentLine(const TaskProtocolMTG& item, qint64 resourceID)
{
    if (const Task* task = item.asTask())
        return task->assigmentStringValueForResourceID(resourceID).value_or(QString());
    if (const Group* group = item.asGroup())
        return group->assigmentStringValueForResourceID(resourceID).value_or(QString());
    if (const MileStone* milestone = item.asMileStone())
        return milestone->assigmentStringValueForResourceID(resourceID);
    return QString();
}

} // namespace

TIAssignmentTableModel::TIAssignmentTableModel(ProjectDocument* document, QObject* parent)
    : TIIDTableModel(document, ColumnCount, parent)
{
}

std::vector<qint64> TIAssignmentTableModel::readIDs() const
{
    Project* project = m_document ? m_document->project() : nullptr;
    return project ? TaskInspectorLinkEdits::assignmentRows(*project, taskID()) : std::vector<qint64>();
}

// The separator keeps the two parts distinct: "ab" with "c" and "a" with "bc" would otherwise give
// the same string.
QString TIAssignmentTableModel::shownText(int row) const
{
    const QModelIndex cell = index(row, ResourceColumn);
    return cell.data(Qt::DisplayRole).toString() + QChar(0x1f) + cell.data(DetailRole).toString();
}

QVariant TIAssignmentTableModel::data(const QModelIndex& index, int role) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* resource = project ? project->resourceFromID(resourceID(index.row())) : nullptr;
    // An id whose resource has left the plan yields empty cells, and the delete column gets no
    // data here.
    if (!resource || index.column() != ResourceColumn)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return resource->resourceTitle();
    case DetailRole: {
        const TaskProtocolMTG* item = project->taskFromIDInt(taskID());
        return item ? assignmentLine(*item, resource->resourceID()) : QString();
    }
    case Qt::FontRole:
        return ThemedPainting::systemFont(13);
    case Qt::ForegroundRole:
        return ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    default:
        return QVariant();
    }
}
