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
