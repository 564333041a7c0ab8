#pragma once

#include <QObject>

#include <functional>
#include <vector>

class NotificationHandlers;
class QWidget;

// Keeps bus handlers registered exactly while a view is on screen: a view
// that is shown registers them, in the order they were given, before its
// own showEvent runs, and one that is hidden (switched out, or closed with
// its window) removes them before its hideEvent. A minimised window keeps
// them.
class ShownNotificationHandlers : public QObject {
public:
    explicit ShownNotificationHandlers(QWidget* view);

    // Registered after those given before it.
    void follow(NotificationHandlers& handlers);
    // An object that registers several sets of its own (a view and its rows).
    void follow(std::function<void()> add, std::function<void()> remove);

    void add();
    void remove();

    // For a view's destructor: deletes `handlers` and cuts every signal of
    // the view's children to the view. The children die after the view's
    // own part and still send focus and hide events on the way (a field
    // losing the focus ends its editing); none of that may reach the view.
    static void detach(QWidget* view, ShownNotificationHandlers*& handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Followed {
        std::function<void()> add;
        std::function<void()> remove;
    };
    QWidget* m_view;
    std::vector<Followed> m_followed;
};
