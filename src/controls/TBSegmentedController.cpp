/*
 * Two icon buttons that mirror a pair of actions. A click triggers the action, and followActions
 * then copies the actions' enabled and checked states back to the buttons and picks the pictures.
 * Changes made to the actions elsewhere arrive by their changed signal and take the same path, so
 * the actions hold the state once they are set.
 */
#include "TBSegmentedController.h"

#include "ToolbarImages.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

TBSegmentedController::TBSegmentedController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("segmentedControlView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const char* const tips[] = {QT_TR_NOOP("Gantt chart"), QT_TR_NOOP("Network diagram")};
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(tr(tips[index]));
        button->setIconSize(QSize(20, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(45, 27);
        layout->addWidget(button);
        m_segments[index] = button;
    }
    setSelectedSegment(0);
}

void TBSegmentedController::setSegmentActions(QAction* gantt, QAction* network)
{
    m_actions = {gantt, network};
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        // The action is also the connection's context object, so Qt drops the connection when the
        // action is destroyed and the captured pointer is not used afterwards.
        QAction* action = m_actions[index];
        // The action decides: a click on the selected segment of an
        // exclusive pair leaves it selected.
        connect(m_segments[index], &QToolButton::clicked, action, [this, action] {
            action->trigger();
            // The click has already toggled the checkable button. If the action stays as it was,
            // it sends no changed signal, and this call puts the button back.
            followActions();
        });
        // The segments show the view the window shows, however it was switched.
        connect(action, &QAction::changed, this, &TBSegmentedController::followActions);
    }
    // Takes over the actions' present states, as the signal reports later changes alone.
    followActions();
}

int TBSegmentedController::selectedSegment() const
{
    // The first checked button wins, and -1 means that none is checked.
    for (std::size_t index = 0; index < m_segments.size(); ++index)
        if (m_segments[index]->isChecked())
            return static_cast<int>(index);
    return -1;
}

void TBSegmentedController::setSelectedSegment(int segment)
{
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        const bool selected = static_cast<int>(index) == segment;
        if (QAction* action = m_actions[index])
            action->setChecked(selected);
        else
            m_segments[index]->setChecked(selected);
    }
    // A changed action may already have run this in mid-loop, while the other still had its old
    // state. This last call settles both, and it sets the pictures when there are no actions.
    followActions();
}

void TBSegmentedController::followActions()
{
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        // A segment without an action keeps the state set on the button itself.
        if (const QAction* action = m_actions[index]) {
            m_segments[index]->setEnabled(action->isEnabled());
            m_segments[index]->setChecked(action->isChecked());
        }
    }
    const bool gantt = selectedSegment() == 0;
    m_images = {gantt ? QStringLiteral("tb_gantt_selected") : QStringLiteral("tb_gantt"),
                gantt ? QStringLiteral("tb_network") : QStringLiteral("tb_network_selected")};
    showImages();
}

QString TBSegmentedController::segmentImage(int index) const
{
    // The index must be 0 or 1, as there is one picture name for each segment.
    return m_images.at(static_cast<std::size_t>(index));
}

void TBSegmentedController::showImages()
{
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        // The icon is fetched again at each call even if the name is unchanged, which is what lets
        // a palette change recolour it.
        m_segments[index]->setIcon(ToolbarImages::icon(m_images[index]));
    }
}

void TBSegmentedController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pictures are drawn in the appearance's colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        showImages();
}
