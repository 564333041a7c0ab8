/*
 * Holds just the constructor, which hands the parent to QWidget.
 */
#include "ClipsView.h"

ClipsView::ClipsView(QWidget* parent)
    : QWidget(parent)
{
}
