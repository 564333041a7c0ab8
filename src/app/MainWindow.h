#pragma once

#include <QMainWindow>

// The window of one document. For now an empty window for an unsaved
// document; the document window with its views replaces it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};
