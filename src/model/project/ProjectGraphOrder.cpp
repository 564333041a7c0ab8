#include "ProjectGraphOrder.h"

#include "Project.h"

#include <atomic>

quint64 ProjectGraphOrder::firstVersion()
{
    static std::atomic<quint64> projects{0};
    return ++projects << 32;
}

std::shared_ptr<const LoopCheck::LinkGraphOrder> ProjectGraphOrder::shared()
{
    if (!isCurrent()) {
        m_order = std::make_shared<LoopCheck::LinkGraphOrder>(m_project);
        m_order->setVersion(m_version);
    }
    return m_order;
}

const LoopCheck::LinkGraphOrder* ProjectGraphOrder::current()
{
    if (isCurrent())
        return m_order.get();
    if (m_walkedWithoutOrder < m_project.itemAndLinkCount())
        return nullptr;
    m_walkedWithoutOrder = 0;
    return &order();
}

void ProjectGraphOrder::lostStep()
{
    const bool wasCurrent = isCurrent();
    changed();
    if (wasCurrent)
        m_order->setVersion(m_version);
}

void ProjectGraphOrder::keptSteps()
{
    lostStep();
}

void ProjectGraphOrder::gainedChild(qint64 groupID, qint64 childID)
{
    const bool wasCurrent = isCurrent();
    changed();
    const LoopCheck::Move move{childID, groupID};
    if (!wasCurrent)
        return;
    if (m_order->fits(move)) {
        m_order->setVersion(m_version);
        return;
    }
    // Repairing the order around the new steps costs far less than making
    // it again; an order left half repaired on a loop fits no version.
    m_order->setVersion(m_order->placeChild(m_project, move) ? m_version : 0);
}

void ProjectGraphOrder::keep(const LoopCheck::Move& move, quint64 versionBefore)
{
    // Removed links only take steps away; the move's two new steps must go
    // later in the order.
    if (m_order && m_order->version() == versionBefore && m_order->fits(move))
        m_order->setVersion(m_version);
}

void ProjectGraphOrder::keepAfterLink(qint64 from, qint64 to, quint64 versionBefore)
{
    if (m_order && m_order->version() == versionBefore && m_order->fitsLink(from, to))
        m_order->setVersion(m_version);
}
