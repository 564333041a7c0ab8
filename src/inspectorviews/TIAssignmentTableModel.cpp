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
    : QAbstractTableModel(parent)
    , m_document(document)
{
}

void TIAssignmentTableModel::setTaskID(qint64 id)
{
    m_taskID = id;
    loadRows();
}

bool TIAssignmentTableModel::loadRows()
{
    Project* project = m_document ? m_document->project() : nullptr;
    std::vector<qint64> ids =
        project ? TaskInspectorLinkEdits::assignmentRows(*project, m_taskID) : std::vector<qint64>();
    if (ids == m_resourceIDs) {
        repaintChangedRows();
        return false;
    }
    beginResetModel();
    m_resourceIDs = std::move(ids);
    m_shown.clear();
    for (int row = 0; row < rowCount(); ++row)
        m_shown.push_back(shownText(row));
    endResetModel();
    return true;
}

QString TIAssignmentTableModel::shownText(int row) const
{
    const QModelIndex cell = index(row, ResourceColumn);
    return cell.data(Qt::DisplayRole).toString() + QChar(0x1f) + cell.data(DetailRole).toString();
}

void TIAssignmentTableModel::repaintChangedRows()
{
    for (int row = 0; row < rowCount(); ++row) {
        QString now = shownText(row);
        if (now == m_shown[static_cast<std::size_t>(row)])
            continue;
        m_shown[static_cast<std::size_t>(row)] = std::move(now);
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
}

qint64 TIAssignmentTableModel::resourceID(int row) const
{
    return row >= 0 && row < rowCount() ? m_resourceIDs[static_cast<std::size_t>(row)] : -1;
}

int TIAssignmentTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_resourceIDs.size());
}

int TIAssignmentTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TIAssignmentTableModel::data(const QModelIndex& index, int role) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* resource = project ? project->resourceFromID(resourceID(index.row())) : nullptr;
    if (!resource || index.column() != ResourceColumn)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return resource->resourceTitle();
    case DetailRole: {
        const TaskProtocolMTG* item = project->taskFromIDInt(m_taskID);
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
