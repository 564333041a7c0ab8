/*
 * Offers the document's resources in a menu that is refilled each time it is about to open, so the
 * entries and marks are not kept up to date in between. A choice goes from the menu to
 * segmentAction, which edits the document, announces the change and asks for new command states.
 * The button itself is enabled as the Assignments action is.
 */
#include "TouchBarItemAssigments.h"

#include "CVDocument.h"
#include "CommandActions.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ResourceMenuItems.h"
#include "TouchBarButton.h"
#include "TouchBarEdits.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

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
    // Choosing an entry marked On takes the resource off; any other mark assigns it. The returned
    // order serves here just to tell whether there were resources.
    const std::vector<qint64> order = ResourceMenuItems::fill(
        *m_popup, m_document, state, this,
        [this](qint64 id, CommandState::Mark mark) { segmentAction(id, mark != CommandState::Mark::On); });
    if (order.empty())
        m_popup->addAction(tr("No Resources"))->setEnabled(false);
}

void TouchBarItemAssigments::segmentAction(qint64 resourceID, bool assign)
{
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (!organizer || organizer->selectedTaskID.empty())
        return;
    // The marks describe the whole selection, but the edit reaches the last selected item alone.
    const qint64 itemID = organizer->selectedTaskID.back();
    // A false result ends the step here: nothing is announced and no recompute is asked for.
    if (!TouchBarEdits::setAssigned(*m_document, itemID, resourceID, assign))
        return;
    NotificationCenter::defaultCenter().post(assign ? Notifications::TTAssigned : TouchBarEdits::TTDeleteResource,
                                             QVariant(), m_document);
    m_actions->scheduleRecompute();
}
