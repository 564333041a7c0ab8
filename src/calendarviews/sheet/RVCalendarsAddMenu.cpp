/*
 * Builds the menu's two items and reports a pick through the completion handler: the kind, plus an
 * id when a calendar in the submenu was picked. The handler is read at the moment of the pick, so
 * it may be set or replaced after construction.
 */
#include "RVCalendarsAddMenu.h"

RVCalendarsAddMenu::RVCalendarsAddMenu(QWidget* parent)
    : QMenu(QStringLiteral("Add Calendar"), parent)
{
    m_itemBase = addAction(tr("Base calendar"));
    m_itemResource = addAction(tr("Resources calendar"));
    connect(m_itemBase, &QAction::triggered, this,
            [this] { m_completionHandler(RVCalendarsAddMenuComplited::Base, std::nullopt); });
    connect(m_itemResource, &QAction::triggered, this,
            [this] { m_completionHandler(RVCalendarsAddMenuComplited::Resource, std::nullopt); });
}

void RVCalendarsAddMenu::setBaseCalendars(const std::vector<std::pair<qint64, QString>>& calendars)
{
    // The item lets go of the old submenu before that is deleted. With no or one calendar it stays
    // a plain item, whose own click reports Base without an id.
    m_itemBase->setMenu(nullptr);
    delete m_baseSubmenu;
    m_baseSubmenu = nullptr;
    if (calendars.size() < 2)
        return;
    m_baseSubmenu = new QMenu(this);
    connect(m_baseSubmenu->addAction(tr("Add Calendar")), &QAction::triggered, this,
            [this] { m_completionHandler(RVCalendarsAddMenuComplited::Base, std::nullopt); });
    m_baseSubmenu->addSeparator();
    for (const auto& [id, title] : calendars) {
        connect(m_baseSubmenu->addAction(title), &QAction::triggered, this,
                [this, id = id] { m_completionHandler(RVCalendarsAddMenuComplited::Base, id); });
    }
    m_itemBase->setMenu(m_baseSubmenu);
}
