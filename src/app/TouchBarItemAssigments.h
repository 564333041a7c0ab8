#pragma once

#include <QToolButton>

class CommandActions;
class CVDocument;
class QMenu;

// "Assignments": a button opening the document's resources in title order
// (runs of digits by value), each marked as the selected items hold it. A
// choice assigns the resource to the last selected item, or takes it off
// when that item holds it, as one step.
class TouchBarItemAssigments : public QToolButton {
    Q_OBJECT
public:
    TouchBarItemAssigments(CVDocument* document, CommandActions* actions, QWidget* parent = nullptr);

    QMenu* popup() const { return m_popup; }
    // Rebuilds the entries from the resources and their marks (each
    // entry's data is its resource's id).
    void loadData();
    // Assigns or takes off the resource of an entry.
    void segmentAction(qint64 resourceID, bool assign);

private:
    CVDocument* m_document;
    CommandActions* m_actions;
    QMenu* m_popup;
};
