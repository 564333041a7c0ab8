#pragma once

#include <QFrame>

#include <memory>

class ProjectDocument;
class NotificationHandlers;
class QLabel;
class QToolButton;
class ValidationTextField;

// The popover that edits one assignment of a task: its amount (percent of
// a person, units of a material) by buttons, arrow keys or typing, with the
// assignment's effort and cost beside it. It holds the task's and the
// resource's ids only and looks both up at every use, so an undo while it
// is open (which replaces the plan) leaves it editing the live task.
// A click outside it or Escape closes it.
class ResourceSettingsViewController : public QFrame {
    Q_OBJECT
public:
    explicit ResourceSettingsViewController(ProjectDocument* document, QWidget* parent = nullptr);
    ~ResourceSettingsViewController() override;

    void setIDs(qint64 taskID, qint64 resourceID);
    qint64 taskID() const { return m_taskID; }
    qint64 resourceID() const { return m_resourceID; }
    bool isShowPopOver() const { return m_isShowPopOver; }

    // Opens below `anchor`'s rectangle `rect` (in the anchor's coordinates).
    void popUp(QWidget* anchor, const QRect& rect);
    // Shows the assignment's amount, effort and cost as the plan holds them.
    void startValue();

    ValidationTextField* textFieldAssign() const { return m_textFieldAssign; }
    QToolButton* buttonAssignMinus() const { return m_buttonAssignMinus; }
    QToolButton* buttonAssignPlus() const { return m_buttonAssignPlus; }
    QLabel* textFieldAssignEffort() const { return m_textFieldAssignEffort; }
    QLabel* textFieldResourceCost() const { return m_textFieldResourceCost; }
    // Why the last typed amount was refused; empty after a good one.
    QString errorText() const;

    void addNotification();
    void removeNotifications();

signals:
    // The popover closed; the assignment rows show the new amount.
    void popoverClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isPerson() const;
    bool isMaterial() const;
    void commitTyped(const QVariant& value);
    void stepButton(bool up);
    void stepTyped(bool up);
    void announce();

    ProjectDocument* m_document;
    qint64 m_taskID = -1;
    qint64 m_resourceID = -1;
    bool m_isShowPopOver = false;
    std::unique_ptr<NotificationHandlers> m_handlers;
    QLabel* m_labelAssign = nullptr;
    QLabel* m_labelAssignEffort = nullptr;
    QLabel* m_labelResourceCost = nullptr;
    ValidationTextField* m_textFieldAssign = nullptr;
    QLabel* m_textFieldAssignEffort = nullptr;
    QLabel* m_textFieldResourceCost = nullptr;
    QToolButton* m_buttonAssignMinus = nullptr;
    QToolButton* m_buttonAssignPlus = nullptr;
    QLabel* m_error = nullptr;
};
