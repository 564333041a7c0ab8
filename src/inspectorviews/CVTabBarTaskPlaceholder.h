#pragma once

#include <QWidget>

#include <vector>

// Stands in the Task tab until the task inspector is wired in: it keeps
// the item the window's selection handed it, so the pane's switching can be
// driven and checked.
class CVTabBarTaskPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit CVTabBarTaskPlaceholder(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    qint64 taskID() const { return m_taskID; }
    void setTaskID(qint64 id) { m_taskID = id; }
    const std::vector<qint64>& selectedTaskIDs() const { return m_selectedTaskIDs; }
    void setSelectedTaskIDs(const std::vector<qint64>& ids) { m_selectedTaskIDs = ids; }
    void addNotification() {}
    void removeNotifications() {}

private:
    qint64 m_taskID = -1;
    std::vector<qint64> m_selectedTaskIDs;
};
