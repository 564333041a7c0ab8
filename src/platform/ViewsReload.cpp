/*
 * Collects announcements and posts them to the default centre, each with the document, after the
 * reload of the chart's rows.
 */
#include "ViewsReload.h"

#include "NotificationCenter.h"
#include "NotificationNames.h"

ViewsReload& ViewsReload::select(const QVariant& ids)
{
    return announce(Notifications::SelectTask, ids);
}

ViewsReload& ViewsReload::reloadResources()
{
    return announce(Notifications::ReloadAllResourceView);
}

ViewsReload& ViewsReload::scrollTo(const QVariant& ids)
{
    return announce(Notifications::MoveRowToVisibleRect, ids);
}

ViewsReload& ViewsReload::announce(const QString& name, const QVariant& object)
{
    // Kept in the order added, duplicates included; post() leaves the list as it is, so a second
    // call sends it all again.
    m_followUps.emplace_back(name, object);
    return *this;
}

void ViewsReload::post() const
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
    for (const auto& [name, object] : m_followUps)
        center.post(name, object, m_document);
}
