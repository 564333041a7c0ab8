#include "NotificationCenterState.h"

#include <QVarLengthArray>

#include <algorithm>
#include <utility>

quint64 NotificationCenterState::add(const QString& name, const void* owner, Handler handler)
{
    auto entry = std::make_shared<Entry>();
    entry->id = m_nextId++;
    entry->name = name;
    entry->owner = owner;
    entry->handler = std::move(handler);
    m_byName[name].entries.push_back(entry);
    m_byId.emplace(entry->id, entry);
    return entry->id;
}

void NotificationCenterState::remove(quint64 id)
{
    const auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    const std::shared_ptr<Entry> entry = found->second;
    m_byId.erase(found);
    entry->active = false;
    auto list = m_byName.find(entry->name);
    if (list == m_byName.end())
        return;
    ++list->dead;
    if (list->dead * 2 > static_cast<int>(list->entries.size()))
        compact(*list);
}

void NotificationCenterState::removeOwner(const void* owner, const QString* name)
{
    std::vector<quint64> ids;
    for (const auto& [id, entry] : m_byId) {
        if (entry->owner == owner && (name == nullptr || entry->name == *name))
            ids.push_back(id);
    }
    for (quint64 id : ids)
        remove(id);
}

bool NotificationCenterState::contains(quint64 id) const
{
    return m_byId.find(id) != m_byId.end();
}

void NotificationCenterState::post(const Notification& notification)
{
    const auto list = m_byName.constFind(notification.name());
    if (list == m_byName.constEnd())
        return;
    // A snapshot: observers added by a handler wait for the next post, and
    // the entries stay alive while their handler runs even if it unregisters.
    const QVarLengthArray<std::shared_ptr<Entry>, 8> snapshot(list->entries.begin(), list->entries.end());
    for (const auto& entry : snapshot) {
        if (entry->active)
            entry->handler(notification);
    }
}

int NotificationCenterState::count(const QString& name) const
{
    const auto list = m_byName.constFind(name);
    return list == m_byName.constEnd() ? 0 : static_cast<int>(list->entries.size()) - list->dead;
}

void NotificationCenterState::compact(NameList& list)
{
    std::erase_if(list.entries, [](const std::shared_ptr<Entry>& entry) { return !entry->active; });
    list.dead = 0;
}
