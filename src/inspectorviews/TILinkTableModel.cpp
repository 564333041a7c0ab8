/*
 * Presents the links of one task as table rows and turns cell edits into edits of the plan. The
 * base class keeps the link ids; reading and writing look the link up again by its id, so a row
 * whose link has gone answers with empty values. An edit goes from setData to
 * TaskInspectorLinkEdits, is then announced, and ends either in editRefused or in a repaint of the
 * rows that differ.
 */
#include "TILinkTableModel.h"

#include "ProjectDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "Relation.h"
#include "TaskInspectorLinkSectionsEdits.h"
#include "TaskProtocolMTG.h"
#include "ThemedPainting.h"

namespace {

const QString TTConnectType = QStringLiteral("TTConnectType");

} // namespace

TILinkTableModel::TILinkTableModel(ProjectDocument* document, bool isPrerequisites, QObject* parent)
    : TIIDTableModel(document, ColumnCount, parent)
    , m_isPrerequisites(isPrerequisites)
{
}

// The key is the number of seconds alone, so links with equal lags share the text formatted for
// the first of them. The document must exist here; callers have already found a link through it.
QString TILinkTableModel::lagShown(const Relation& link) const
{
    const double seconds = link.connectionTimeBuffer();
    auto found = m_lagTexts.constFind(seconds);
    if (found == m_lagTexts.constEnd())
        found = m_lagTexts.insert(seconds, TaskInspectorLinkEdits::lagText(m_document->projectSettings(), link));
    return *found;
}

std::vector<qint64> TILinkTableModel::readIDs() const
{
    // Each reload formats the lags afresh: the plan's units may have changed.
    m_lagTexts.clear();
    Project* project = m_document ? m_document->project() : nullptr;
    return project ? TaskInspectorLinkEdits::linkRows(*project, taskID(), m_isPrerequisites) : std::vector<qint64>();
}

// The separator character keeps neighbouring values apart: without it, item 1 titled "2x" and item
// 12 titled "x" would both read "12x", and that change would go unpainted. A cell that shows
// something new from the plan needs its value in here too.
QString TILinkTableModel::shownText(int row) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    const Relation* link = project ? project->relation(relationID(row)) : nullptr;
    if (!link)
        return QString();
    const TaskProtocolMTG* other = project->taskFromIDInt(TaskInspectorLinkEdits::otherItem(*link, m_isPrerequisites));
    return QString::number(other ? other->uniqueID() : -1) + QChar(0x1f) + (other ? other->title() : QString())
        + QChar(0x1f) + QString::number(storedConnectType(link->typeOfRelation())) + QChar(0x1f)
        + lagShown(*link);
}

// The position in the list is the stored type code: 0 is finish to start, 3 is start to start.
// Reordering the titles would mislabel existing links.
QStringList TILinkTableModel::typeTitles()
{
    return {tr("F \u2192 S"), tr("F \u2192 F"), tr("S \u2192 F"), tr("S \u2192 S")};
}

QVariant TILinkTableModel::data(const QModelIndex& index, int role) const
{
    Project* project = m_document ? m_document->project() : nullptr;
    const Relation* link = project ? project->relation(relationID(index.row())) : nullptr;
    if (!link)
        return QVariant();
    if (role == Qt::FontRole)
        return ThemedPainting::systemFont(13);
    if (role == Qt::ForegroundRole)
        return ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    // The other item can be missing even when the link exists, so each use below checks it.
    const TaskProtocolMTG* other = project->taskFromIDInt(TaskInspectorLinkEdits::otherItem(*link, m_isPrerequisites));
    if (role == Qt::ToolTipRole && index.column() == TaskTitleColumn && other)
        return other->title();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (static_cast<Column>(index.column())) {
    case WBSStringColumn:
        return other ? QString::number(other->uniqueID()) : QString();
    case TaskTitleColumn:
        return other ? other->title() : QString();
    case ConnectColumn: {
        // The editor gets the code and the display its title. A code outside 0 to 3 shows as empty
        // text and does not index past the titles.
        const qint64 type = storedConnectType(link->typeOfRelation());
        if (role == Qt::EditRole)
            return type;
        return type >= 0 && type < 4 ? typeTitles().at(static_cast<int>(type)) : QString();
    }
    case DurationColumn:
        // Display and edit roles share this text, so the lag editor opens on exactly what the cell
        // showed.
        return lagShown(*link);
    case DeleteColumn:
    case ColumnCount:
        break;
    }
    return QVariant();
}

// Returns true only when the plan changed. A refused edit and one that changed nothing both give
// false, but only the refusal emits editRefused.
bool TILinkTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Project* project = m_document ? m_document->project() : nullptr;
    const qint64 linkID = relationID(index.row());
    const Relation* link = project ? project->relation(linkID) : nullptr;
    if (role != Qt::EditRole || !link)
        return false;
    TaskInspectorLinkEdits::Outcome outcome;
    QString announcement;
    switch (static_cast<Column>(index.column())) {
    case TaskTitleColumn:
        // This edits the item at the other end, not the link, so other rows and views that show
        // that item are concerned too.
        outcome = TaskInspectorLinkEdits::renameItem(*m_document, TaskInspectorLinkEdits::otherItem(*link, m_isPrerequisites),
                                                     value.toString());
        announcement = Notifications::TTTitle;
        break;
    case ConnectColumn:
        outcome = TaskInspectorLinkEdits::setType(*m_document, taskID(), linkID, connectTypeFromStored(value.toLongLong()));
        announcement = TTConnectType;
        break;
    case DurationColumn:
        outcome = TaskInspectorLinkEdits::setLag(*m_document, taskID(), linkID, value.toString());
        announcement = Notifications::TTConnectBuffer;
        break;
    default:
        // Leaves before the announcement, as the remaining columns hold nothing to edit.
        return false;
    }
    // Announced after every end of editing, changed or not.
    NotificationCenter::defaultCenter().post(announcement, QVariant(), m_document);
    if (!outcome.error.isEmpty()) {
        emit editRefused(outcome.error);
        return false;
    }
    // Compares every row, not just the edited one, because one edit can change what several rows
    // show, such as a title that occurs twice.
    if (outcome.changed)
        repaintChangedRows();
    return outcome.changed;
}

Qt::ItemFlags TILinkTableModel::flags(const QModelIndex& index) const
{
    // No cell can be selected; the three columns below can still be edited.
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) & ~Qt::ItemIsSelectable;
    switch (index.column()) {
    case TaskTitleColumn:
    case ConnectColumn:
    case DurationColumn:
        return flags | Qt::ItemIsEditable;
    default:
        return flags;
    }
}
