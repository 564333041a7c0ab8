#pragma once

#include <QWidget>

#include <memory>

class CVDocument;
class NetworkDiagramView;
class NotificationHandlers;
class ShownNotificationHandlers;

// The document window's second view: holds the canvas, hands it the
// document on every switch to the diagram and answers the commands the
// window sends while the diagram is shown.
class NetworkDiagramViewController : public QWidget {
    Q_OBJECT
public:
    explicit NetworkDiagramViewController(QWidget* parent = nullptr);
    ~NetworkDiagramViewController() override;

    NetworkDiagramView* networkDiagramView() const { return m_view; }

    // Stores the document and rebuilds the diagram from the project as it is.
    void setDocument(CVDocument* document);
    CVDocument* document() const { return m_document; }
    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }

    // Edit-menu validation while the diagram is shown.
    bool canSelectAll() const;
    bool canDeselectAll() const;
    bool canDelete() const;
    // The Edit menu's commands on the diagram.
    void selectAll();
    void deselectAll();
    void deleteSelection();

    // "WillAddTask" is heard only while the diagram is on screen.
    bool isObserving() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void projectAddTask(const QVariant& kind);
    void addObservers();
    void removeObservers();

    NetworkDiagramView* m_view = nullptr;
    CVDocument* m_document = nullptr;
    bool m_isActive = false;
    std::unique_ptr<NotificationHandlers> m_handlers;
};
