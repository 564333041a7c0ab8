#include "ReportsWebView.h"

ReportsWebView::ReportsWebView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// An empty value, not an invalid one: given nothing, the document would
// read the file itself.
QVariant ReportsWebView::loadResource(int, const QUrl&)
{
    return QVariant(QByteArray());
}
