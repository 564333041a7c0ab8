#pragma once

#include "CommandState.h"
#include "NotificationHandlers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class CommandActions;
class CVDocument;
class QAction;
class QToolBar;
class QWidget;
class QWidgetAction;
class TouchBarItemAssigments;
class TouchBarItemCollapseExpand;
class TouchBarItemComplition;
class TouchBarItemTaskColor;

// The quick actions of one window, standing in for a touch bar: a toolbar,
// hidden until the user shows it, whose items are chosen by the selection
// (nothing, one task or milestone, several items, one group) as soon as it
// changes, and kept while the network diagram is shown. The items are made
// once; the buttons trigger the window's shared actions and are enabled as
// they are, and the rest follow the document each time the window's
// command state is applied.
class TouchBarManager : public QObject {
    Q_OBJECT
public:
    enum class Bar { TouchBar1, TouchBar2_1, TouchBar2_2, TouchBar2_3 };

    TouchBarManager(CVDocument* document, CommandActions* actions, QWidget* window);
    ~TouchBarManager() override;

    QToolBar* toolBar() const { return m_toolBar; }
    // The bar shown; none before the window's state was first applied.
    std::optional<Bar> installedBar() const { return m_installed; }
    // The identifiers of a bar's items, in their order.
    static QStringList defaultItems(Bar bar);
    // The identifiers of the items shown now, in their order.
    QStringList shownItems() const;
    // An item's widget by its identifier ("touchBarItemAddTask" ...).
    QWidget* item(const QString& identifier) const;

    TouchBarItemComplition* touchBarItemComplition() const { return m_complition; }
    TouchBarItemTaskColor* touchBarItemTaskColor() const { return m_taskColor; }
    TouchBarItemAssigments* touchBarItemAssigments() const { return m_assigments; }
    TouchBarItemCollapseExpand* touchBarItemCollapse() const { return m_collapse; }
    TouchBarItemCollapseExpand* touchBarItemCollapseAll() const { return m_collapseAll; }

    // Edits made elsewhere ask for this: the items follow the document at
    // the next recompute of the window's command state.
    void scheduleRefresh();

private:
    void addItem(const QString& identifier, QWidget* widget);
    void addButton(const QString& identifier, Command command, const QString& label);
    // Chooses the bar and shows the document's values, from the state just applied.
    void refresh();
    void install(Bar bar);

    CVDocument* m_document;
    CommandActions* m_actions;
    QToolBar* m_toolBar;
    struct Item {
        QWidgetAction* holder;
        QWidget* widget;
    };
    std::map<QString, Item> m_items;
    TouchBarItemComplition* m_complition = nullptr;
    TouchBarItemTaskColor* m_taskColor = nullptr;
    TouchBarItemAssigments* m_assigments = nullptr;
    TouchBarItemCollapseExpand* m_collapse = nullptr;
    TouchBarItemCollapseExpand* m_collapseAll = nullptr;
    std::optional<Bar> m_installed;
    NotificationHandlers m_handlers;
};
