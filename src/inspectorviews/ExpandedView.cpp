/*
 * Puts a header over a content widget and shows or hides the content by one flag,
 * m_contentIsHidden. A click on the disclosure button arrives as its clicked signal and a click
 * elsewhere on the header through the event filter; both end in actionButtonHide, which flips the
 * flag, updates the view, stores the flag and then emits the signal. showState derives the
 * button's check mark, its arrow and the content's visibility from that flag. setKey replaces the
 * flag with the stored value without emitting the signal.
 */
#include "ExpandedView.h"

#include "ThemedPainting.h"
#include "UserDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

ExpandedView::ExpandedView(const QString& title, QWidget* parent)
    : ClipsView(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    m_buttonHidden = new QToolButton(header);
    m_buttonHidden->setCheckable(true);
    m_buttonHidden->setChecked(true);
    m_buttonHidden->setAutoRaise(true);
    m_buttonHidden->setArrowType(Qt::DownArrow);
    m_buttonHidden->setFixedSize(16, 16);
    m_buttonHidden->setFocusPolicy(Qt::NoFocus);
    connect(m_buttonHidden, &QToolButton::clicked, this, [this] { actionButtonHide(); });
    m_labelHeaderTitle = new QLabel(title, header);
    row->addWidget(m_buttonHidden);
    row->addWidget(m_labelHeaderTitle, 1);
    m_layout->addWidget(header);
    // The header is already in the layout, so this call just gives it its minimum height and the
    // event filter.
    setViewHeader(header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("sectionContent"));
    m_layout->addWidget(m_content);
    showState();
}

int ExpandedView::minHeight()
{
    // Zero stands for not set, so setMinHeight(0) brings back 20.
    if (m_minHeight == 0)
        m_minHeight = 20;
    return m_minHeight;
}

void ExpandedView::setMinHeight(int height)
{
    m_minHeight = height;
    if (m_viewHeader)
        m_viewHeader->setMinimumHeight(minHeight());
}

void ExpandedView::setKey(const QString& key)
{
    m_key = key;
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.contains(key))
        defaults.setBool(key, false);
    m_contentIsHidden = defaults.boolForKey(key, false);
    QFont font = ThemedPainting::systemFont(13, QFont::Normal);
    m_labelHeaderTitle->setFont(font);
    QPalette palette = m_labelHeaderTitle->palette();
    palette.setColor(QPalette::WindowText, ThemedPainting::color(QStringLiteral("InspectorHeaderLabelFontColor")));
    m_labelHeaderTitle->setPalette(palette);
    showState();
}

void ExpandedView::actionButtonHide()
{
    m_contentIsHidden = !m_contentIsHidden;
    showState();
    if (!m_key.isEmpty())
        UserDefaults::standard().setBool(m_key, m_contentIsHidden);
    // Emitted last, when the view and the stored value already agree with the new state.
    emit contentHiddenChanged(m_contentIsHidden);
}

void ExpandedView::viewHeaderClick()
{
    // Does what a real click does to a checkable button; showState then sets the mark from the
    // flag in any case.
    m_buttonHidden->setChecked(!m_buttonHidden->isChecked());
    actionButtonHide();
}

void ExpandedView::setViewHeader(QWidget* header)
{
    if (m_viewHeader == header)
        return;
    if (m_viewHeader) {
        // The old header is no longer watched from here on, and deleteLater lets it finish an
        // event it may still be handling.
        m_viewHeader->removeEventFilter(this);
        m_layout->replaceWidget(m_viewHeader, header);
        m_viewHeader->deleteLater();
    } else if (m_layout->indexOf(header) < 0) {
        m_layout->insertWidget(0, header);
    }
    m_viewHeader = header;
    m_viewHeader->setMinimumHeight(minHeight());
    m_viewHeader->installEventFilter(this);
}

bool ExpandedView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewHeader && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Letting go outside the header cancels the click. A click on the disclosure button is
        // handled by the button and doesn't arrive here, so it can't toggle the section twice.
        if (mouse->button() == Qt::LeftButton && m_viewHeader->rect().contains(mouse->position().toPoint())) {
            viewHeaderClick();
            return true;
        }
    }
    return ClipsView::eventFilter(watched, event);
}

void ExpandedView::showState()
{
    // The button's state and the content follow the stored state, whoever
    // changed it.
    m_buttonHidden->setChecked(!m_contentIsHidden);
    m_buttonHidden->setArrowType(m_contentIsHidden ? Qt::RightArrow : Qt::DownArrow);
    m_content->setVisible(!m_contentIsHidden);
    // The size hint changes with the content's visibility, so the surrounding layout has to ask
    // for it again.
    updateGeometry();
}
