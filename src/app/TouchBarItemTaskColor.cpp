/*
 * Shows the preset bar colours as a row of swatches inside a button's menu and recolours the
 * selection with the one clicked. The mark is set from two sides: setSelectedColor follows the
 * document, and selectedItem moves it at a click. Both go through setSelectIndex, which keeps at
 * most one swatch marked.
 */
#include "TouchBarItemTaskColor.h"

#include "AppColors.h"
#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "TouchBarButton.h"
#include "TouchBarColorViewItem.h"
#include "TouchBarEdits.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>

TouchBarItemTaskColor::TouchBarItemTaskColor(CVDocument* document, QAction* enabledBy, QWidget* parent)
    : QToolButton(parent)
    , m_document(document)
    , m_popup(new QMenu(this))
{
    dressTouchBarButton(*this, QStringLiteral("touchBarItemTaskColor"), tr("Bar Color"), m_popup);

    auto* row = new QWidget(m_popup);
    row->setObjectName(QStringLiteral("TaskColorsTouchItem"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(6);
    const AppColors::Palette& colors = AppColors::shared().defaultTaskColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        auto* swatch = new TouchBarColorViewItem(static_cast<int>(i), colors[i], row);
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch] {
            // A click on a widget inside a QWidgetAction does not close the menu by itself, so it
            // is closed here, before the document is edited.
            m_popup->close();
            selectedItem(swatch);
        });
        layout->addWidget(swatch);
        m_items.push_back(swatch);
    }
    // A menu holds actions, not widgets; the holder lets the whole row stand as one entry.
    auto* holder = new QWidgetAction(m_popup);
    holder->setDefaultWidget(row);
    m_popup->addAction(holder);

    auto follow = [this, enabledBy] { setEnabled(enabledBy->isEnabled()); };
    connect(enabledBy, &QAction::changed, this, follow);
    follow();
}

void TouchBarItemTaskColor::setSelectedColor(const std::optional<Color>& color)
{
    m_selectedColor = color;
    // Stays -1 when there is no colour or no preset equals it, which clears every mark. Should two
    // presets be equal, the first is marked.
    int index = -1;
    for (const TouchBarColorViewItem* swatch : m_items) {
        if (color && swatch->color() == *color) {
            index = swatch->index();
            break;
        }
    }
    setSelectIndex(index);
}

void TouchBarItemTaskColor::setSelectIndex(int index)
{
    m_selectIndex = index;
    for (TouchBarColorViewItem* swatch : m_items)
        swatch->setSelected(swatch->index() == index);
}

void TouchBarItemTaskColor::selectedItem(const TouchBarColorViewItem* swatch)
{
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (!swatch || !organizer || organizer->selectedTaskID.empty())
        return;
    // The mark moves at once; m_selectedColor changes when setSelectedColor is next called.
    setSelectIndex(swatch->index());
    TouchBarEdits::recolor(*m_document, organizer->selectedTaskID, swatch->color());
    NotificationCenter::defaultCenter().post(TouchBarEdits::TTColor, QVariant(), m_document);
}
