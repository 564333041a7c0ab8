#pragma once

#include <QWidget>

class CVDocument;
class NetworkDiagramView;

// The document window's second view: holds the canvas, hands it the
// document on every switch to the diagram and answers the commands the
// window sends while the diagram is shown.
class NetworkDiagramViewController : public QWidget {
    Q_OBJECT
public:
    explicit NetworkDiagramViewController(QWidget* parent = nullptr);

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

private:
    NetworkDiagramView* m_view = nullptr;
    CVDocument* m_document = nullptr;
    bool m_isActive = false;
};
