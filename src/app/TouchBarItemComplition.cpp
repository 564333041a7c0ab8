#include "TouchBarItemComplition.h"

#include "CVDocument.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

TouchBarItemComplition::TouchBarItemComplition(CVDocument* document, QAction* enabledBy, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("touchBarItemComplition"));
    setToolTip(tr("Completion"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(new QLabel(tr("Completion"), this));
    m_slider->setObjectName(QStringLiteral("tbslider"));
    m_slider->setRange(0, 100);
    m_slider->setValue(50);
    // No wider than a touch bar's slider.
    m_slider->setFixedWidth(160);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_slider->installEventFilter(this);
    layout->addWidget(m_slider);

    connect(m_slider, &QSlider::valueChanged, this, &TouchBarItemComplition::sliderChanged);
    connect(m_slider, &QSlider::sliderPressed, this, &TouchBarItemComplition::beginRun);
    connect(m_slider, &QSlider::sliderReleased, this, &TouchBarItemComplition::endRun);

    auto follow = [this, enabledBy] { setEnabled(enabledBy->isEnabled()); };
    connect(enabledBy, &QAction::changed, this, follow);
    follow();
}

void TouchBarItemComplition::showValue(float percent)
{
    if (m_run.isOpen() || m_slider->isSliderDown())
        return;
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(std::lround(percent)));
}

void TouchBarItemComplition::sliderChanged(int value)
{
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (!organizer || organizer->selectedTaskID.empty())
        return;
    const std::optional<float> now = m_run.set(*m_document, organizer->selectedTaskID.back(), static_cast<float>(value));
    if (now && std::lround(*now) != value) {
        // A milestone is at one end or the other.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(static_cast<int>(std::lround(*now)));
    }
    // A click on the groove or a turn of the wheel is a run of its own.
    if (!m_slider->isSliderDown() && !m_keyHeld)
        endRun();
}

void TouchBarItemComplition::beginRun()
{
    // The snapshot is taken at the press, so that no value of the drag waits for it.
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    if (organizer && !organizer->selectedTaskID.empty())
        m_run.begin(*m_document, organizer->selectedTaskID.back());
}

void TouchBarItemComplition::endRun()
{
    m_run.finish();
}

bool TouchBarItemComplition::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider) {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_keyHeld = true;
            break;
        case QEvent::KeyRelease:
            // Held keys repeat their presses and releases: the run ends
            // when the key is let go.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                m_keyHeld = false;
                endRun();
            }
            break;
        case QEvent::FocusOut:
            m_keyHeld = false;
            endRun();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TouchBarItemComplition::hideEvent(QHideEvent* event)
{
    m_keyHeld = false;
    endRun();
    QWidget::hideEvent(event);
}
