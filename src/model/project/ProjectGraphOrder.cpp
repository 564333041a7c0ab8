#include "ProjectGraphOrder.h"

#include "Project.h"

#include <algorithm>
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

void ProjectGraphOrder::linkStep(qint64 first, qint64 second, bool gained)
{
    const bool wasCurrent = isCurrent();
    ++m_version;
    // A lost link leaves an order of the graph fitting; a gained one does
    // not tell (keepAfterLink checks it).
    if (wasCurrent && !gained)
        m_order->setVersion(m_version);
    if (m_linkSteps.size() >= LinkStepLimit) {
        const std::size_t dropped = m_linkSteps.size() / 2;
        m_linkStepsFrom = m_linkSteps[dropped - 1].version;
        m_linkSteps.erase(m_linkSteps.begin(), m_linkSteps.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
    m_linkSteps.push_back({first, second, m_version});
}

bool ProjectGraphOrder::linkStepsSince(quint64 version, std::vector<qint64>& items) const
{
    items.clear();
    if (version < m_linkStepsFrom || version > m_version)
        return false;
    for (auto step = m_linkSteps.rbegin(); step != m_linkSteps.rend() && step->version > version; ++step) {
        items.push_back(step->first);
        items.push_back(step->second);
    }
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return true;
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
