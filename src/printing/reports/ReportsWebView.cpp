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

QVariant ReportsWebView::loadResource(int, const QUrl&)
{
    return QVariant();
}
