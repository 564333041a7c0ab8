/*
 * Declares a menu that reports which action was picked but not for which row; whoever opens it has
 * to bind the row into the handler.
 */
#pragma once

#include "RVProjectCalendars.h"

#include <QMenu>

#include <functional>

// The context menu of a base calendar's row: "Rename" and "Set default".
class RVCalendarsTableContext : public QMenu {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(RVCalendarsContextAction action)>;

    explicit RVCalendarsTableContext(QWidget* parent = nullptr);

    void setCompletionHandler(CompletionHandler handler) { m_completionHandler = std::move(handler); }
    QAction* itemRename() const { return m_itemRename; }
    QAction* itemSetDefault() const { return m_itemSetDefault; }

private:
    // Does nothing until a handler is set, so a pick before that is harmless.
    CompletionHandler m_completionHandler = [](RVCalendarsContextAction) {};
    QAction* m_itemRename = nullptr;
    QAction* m_itemSetDefault = nullptr;
};
