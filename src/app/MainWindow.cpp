/*
 * Gives a new document window its placeholder title and starting size.
 */
#include "MainWindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Untitled"));
    resize(1200, 760);
}
