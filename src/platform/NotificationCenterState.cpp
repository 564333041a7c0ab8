#include "NotificationCenterState.h"

#include <algorithm>
#include <utility>

quint64 NotificationCenterState::add(const QString& name, const void* owner, Handler handler)
{
    auto entry = std::make_shared<Entry>();
    entry->id = m_nextId++;
    entry->name = name;
    entry->owner = owner;
    // A document's handler is called straight, for its document's posts
    // only. Without a document nothing concerns it: it stays as made.
    const DocumentHandler* filtered = handler.target<DocumentHandler>();
    if (filtered && filtered->document) {
        entry->document = filtered->document;
        entry->handler = filtered->handler;
    } else {
        entry->handler = std::move(handler);
    }
    std::shared_ptr<NameList>& list = m_byName[name];
    if (!list) {
        list = std::make_shared<NameList>();
        // A name remembered as unobserved may be observed now.
        m_recent = {};
    }
    list->entries.push_back(entry);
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
    const auto list = m_byName.constFind(entry->name);
    if (list == m_byName.constEnd() || !*list)
        return;
    NameList& names = **list;
    ++names.dead;
    if (names.dead * 2 <= static_cast<int>(names.entries.size()))
        return;
    if (m_posting == 0) {
        compact(names);
    } else if (!names.compactLater) {
        // A running post walks the list by position.
        names.compactLater = true;
        m_compactLater.push_back(&names);
    }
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

NotificationCenterState::NameList* NotificationCenterState::observers(const QString& name)
{
    // A re-date posts two names by turns, thousands of times: the last few
    // are remembered. Lists are never dropped, so a remembered one stays
    // right.
    // The names are shared constants: most are told by their text's place.
    for (const Recent& recent : m_recent) {
        if (recent.known && recent.name.constData() == name.constData() && recent.name.size() == name.size())
            return recent.list;
    }
    for (const Recent& recent : m_recent) {
        if (recent.known && recent.name == name)
            return recent.list;
    }
    const auto found = m_byName.constFind(name);
    NameList* list = found == m_byName.constEnd() ? nullptr : found->get();
    m_recent[m_nextRecent] = {name, list, true};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return list;
}

bool NotificationCenterState::hasLive(const NameList* list)
{
    return list && static_cast<int>(list->entries.size()) > list->dead;
}

void NotificationCenterState::post(NameList& list, const Notification& notification)
{
    struct Depth {
        NotificationCenterState& state;
        explicit Depth(NotificationCenterState& s)
            : state(s)
        {
            ++state.m_posting;
        }
        ~Depth()
        {
            if (--state.m_posting > 0 || state.m_compactLater.empty())
                return;
            const std::vector<NameList*> lists = std::move(state.m_compactLater);
            state.m_compactLater.clear();
            for (NameList* waiting : lists) {
                waiting->compactLater = false;
                state.compact(*waiting);
            }
        }
    } depth(*this);
    // Observers added by a handler wait for the next post: only the entries
    // present now are called. The list is not compacted while a post runs,
    // so positions hold and an entry stays alive while its handler runs even
    // if it unregisters.
    // An entry kept for one document is passed by for the others' posts:
    // a re-dated plan posts for each item it moves, and every open window's
    // views observe the names.
    const std::size_t count = list.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *list.entries[i];
        if (entry.active && (entry.document == nullptr || notification.concerns(entry.document)))
            entry.handler(notification);
    }
}

void NotificationCenterState::post(const Notification& notification)
{
    if (NameList* list = observers(notification.name()); hasLive(list))
        post(*list, notification);
}

int NotificationCenterState::count(const QString& name) const
{
    const auto list = m_byName.constFind(name);
    return list == m_byName.constEnd() || !*list ? 0
                                                 : static_cast<int>((*list)->entries.size()) - (*list)->dead;
}

void NotificationCenterState::compact(NameList& list)
{
    std::erase_if(list.entries, [](const std::shared_ptr<Entry>& entry) { return !entry->active; });
    list.dead = 0;
}
