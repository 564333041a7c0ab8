#include "InspectorLooks.h"

#include "ExpandedView.h"
#include "ThemedPainting.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace InspectorLooks {

void applyControlLook(QWidget* control)
{
    control->setFont(ThemedPainting::systemFont(13));
    QPalette palette = control->palette();
    const QColor text = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    const QColor disabled = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    control->setPalette(palette);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    applyControlLook(label);
    return label;
}

QGridLayout* formOf(ExpandedView* section)
{
    auto* grid = new QGridLayout(section->content());
    grid->setContentsMargins(12, 4, 12, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    return grid;
}

QVBoxLayout* scrollingPage(QWidget* inspector, QScrollArea** area)
{
    auto* outer = new QVBoxLayout(inspector);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(inspector);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
    page->setPalette(palette);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    if (area)
        *area = scroll;
    return column;
}

void showWarning(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), message);
}

} // namespace InspectorLooks
