#include "TouchBarItemAssigments.h"

#include "CVDocument.h"
#include "CommandActions.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ResourceMenus.h"
#include "ResourcesProtocolGSME.h"
#include "TouchBarButton.h"
#include "TouchBarEdits.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The mark of a resource held by some of the selected items only.
QIcon mixedMark(const QPalette& palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(palette.color(QPalette::Text), 2.0));
    painter.drawLine(QPointF(4.0, 8.0), QPointF(12.0, 8.0));
    return QIcon(pixmap);
}

} // namespace

TouchBarItemAssigments::TouchBarItemAssigments(CVDocument* document, CommandActions* actions, QWidget* parent)
    : QToolButton(parent)
    , m_document(document)
    , m_actions(actions)
    , m_popup(new QMenu(this))
{
    dressTouchBarButton(*this, QStringLiteral("touchBarItemAssigments"), tr("Assignments"), m_popup);
    m_popup->setObjectName(QStringLiteral("TaskAssigmentsTouchItems"));
    m_popup->setToolTipsVisible(true);
    connect(m_popup, &QMenu::aboutToShow, this, &TouchBarItemAssigments::loadData);

    QAction* enabledBy = actions->action(Command::Assignments);
    auto follow = [this, enabledBy] { setEnabled(enabledBy->isEnabled()); };
    connect(enabledBy, &QAction::changed, this, follow);
    follow();
}

void TouchBarItemAssigments::loadData()
{
    m_popup->clear();
    // The marks as the selection stands now.
    m_actions->recompute();
    const CommandState& state = m_actions->state();
    const Project* plan = m_document->project();
    const std::vector<qint64> order = plan ? ResourceMenus::resourcesByTitle(*plan) : std::vector<qint64>{};
    if (order.empty()) {
        m_popup->addAction(tr("No Resources"))->setEnabled(false);
        return;
    }
    const QIcon mixed = mixedMark(palette());
    for (qint64 id : order) {
        const ResourcesProtocolGSME* resource = plan->resourceFromID(id);
        if (!resource)
            continue;
        // Added untitled and then titled: equal titles are all kept.
        QAction* entry = m_popup->addAction(QString());
        entry->setText(menuItemText(resource->resourceTitle()));
        // The whole name, shown as written even when it looks like markup.
        entry->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(resource->resourceTitle().toHtmlEscaped()));
        entry->setData(id);
        entry->setCheckable(true);
        entry->setEnabled(state.resourceEnabled());
        const CommandState::Mark mark = state.resourceState(id);
        entry->setChecked(mark == CommandState::Mark::On);
        if (mark == CommandState::Mark::Mixed)
            entry->setIcon(mixed);
        connect(entry, &QAction::triggered, this,
                [this, id, mark] { segmentAction(id, mark != CommandState::Mark::On); });
    }
}

void TouchBarItemAssigments::segmentAction(qint64 resourceID, bool assign)
{
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (!organizer || organizer->selectedTaskID.empty())
        return;
    const qint64 itemID = organizer->selectedTaskID.back();
    if (!TouchBarEdits::setAssigned(*m_document, itemID, resourceID, assign))
        return;
    NotificationCenter::defaultCenter().post(assign ? Notifications::TTAssigned : TouchBarEdits::TTDeleteResource,
                                             QVariant(), m_document);
    m_actions->scheduleRecompute();
}
