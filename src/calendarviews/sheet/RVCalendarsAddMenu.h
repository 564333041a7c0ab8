#pragma once

#include "RVProjectCalendars.h"

#include <QMenu>

#include <functional>

// The add button's menu: a base calendar or a person's calendar. With two or
// more base calendars the base item opens a submenu instead: "Add Calendar",
// a separator and each base calendar to start from.
class RVCalendarsAddMenu : public QMenu {
    Q_OBJECT
public:
    // The kind chosen and, for a calendar started from another, its id.
    using CompletionHandler = std::function<void(RVCalendarsAddMenuComplited kind, std::optional<qint64> baseID)>;

    explicit RVCalendarsAddMenu(QWidget* parent = nullptr);

    void setCompletionHandler(CompletionHandler handler) { m_completionHandler = std::move(handler); }
    // Rebuilds the submenu from the base calendars (id and shown title), in
    // the order given; fewer than two leave the base item without one.
    void setBaseCalendars(const std::vector<std::pair<qint64, QString>>& calendars);

    QAction* itemBase() const { return m_itemBase; }
    QAction* itemResource() const { return m_itemResource; }

private:
    CompletionHandler m_completionHandler = [](RVCalendarsAddMenuComplited, std::optional<qint64>) {};
    QAction* m_itemBase = nullptr;
    QAction* m_itemResource = nullptr;
    QMenu* m_baseSubmenu = nullptr;
};
