/*
 * Runs stored pairs of add and remove callbacks as a view is shown and hidden. It filters the
 * view's events, which puts the callbacks ahead of the view's own handlers.
 */
#include "ShownNotificationHandlers.h"

#include "NotificationHandlers.h"

#include <QEvent>
#include <QWidget>

#include <utility>

ShownNotificationHandlers::ShownNotificationHandlers(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

void ShownNotificationHandlers::follow(NotificationHandlers& handlers)
{
    // Captured by reference, so the handlers must outlive this object's use of them.
    follow([&handlers] { handlers.add(); }, [&handlers] { handlers.remove(); });
}

void ShownNotificationHandlers::follow(std::function<void()> add, std::function<void()> remove)
{
    // Stored without being run: a pair given while the view is already shown waits for the next
    // show event or a call to add.
    m_followed.push_back({std::move(add), std::move(remove)});
}

void ShownNotificationHandlers::add()
{
    for (const Followed& followed : m_followed)
        followed.add();
}

void ShownNotificationHandlers::remove()
{
    for (const Followed& followed : m_followed)
        followed.remove();
}

bool ShownNotificationHandlers::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window's views stay in place: only a switch of views counts.
    if (watched == m_view && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            add();
        else if (event->type() == QEvent::Hide)
            remove();
    }
    return QObject::eventFilter(watched, event);
}

void ShownNotificationHandlers::detach(QWidget* view, ShownNotificationHandlers*& handlers)
{
    // Deleted here and not left to the parent's child cleanup, so the filter is gone before the
    // children are.
    delete handlers;
    handlers = nullptr;
    for (QObject* child : view->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, view, nullptr);
}
