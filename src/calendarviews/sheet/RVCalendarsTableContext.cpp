/*
 * Fills the menu with its two items and turns a click into an action value for the completion
 * handler, which is read at click time.
 */
#include "RVCalendarsTableContext.h"

RVCalendarsTableContext::RVCalendarsTableContext(QWidget* parent)
    : QMenu(parent)
{
    m_itemRename = addAction(tr("Rename"));
    m_itemSetDefault = addAction(tr("Set default"));
    connect(m_itemRename, &QAction::triggered, this, [this] { m_completionHandler(RVCalendarsContextAction::Rename); });
    connect(m_itemSetDefault, &QAction::triggered, this,
            [this] { m_completionHandler(RVCalendarsContextAction::SetDefault); });
}
