/*
 * Builds the inspector pane and keeps its tabs, strip and shown inspector in step. Choosing a tab,
 * by click or by selectItem(), runs through CVTabBarItem::setSelected(true), which calls back
 * changeSelectetItem(); that deselects the other tabs, swaps the inspectors and repaints the
 * strip. m_selectedTabNumber and m_tabWidth are the shared state from which the strip draws its
 * outline. A tab's code is also its index in the titles, the icon stems and m_tabItems, so these
 * must keep the same order.
 */
#include "CVTabBarController.h"

#include "CVTabBarFlippedView.h"
#include "CVTabBarItem.h"
#include "CVTabBarNavigationView.h"
#include "ProjectInspectorController.h"
#include "ResourceInspectorController.h"
#include "TaskInspectorController.h"
#include "ViewInspectorController.h"

#include <QResizeEvent>

namespace {

// The stems of the tabs' icon names, by code.
const char* const ImageStems[] = {"inspector_project", "inspector_view", "inspector_resources", "inspector_task"};

} // namespace

CVTabBarController::CVTabBarController(CVDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("InspectorPane"));
    setCursor(Qt::ArrowCursor);
    m_tabNavigation = new CVTabBarNavigationView(this, this);
    m_tabContentView = new CVTabBarFlippedView(this);
    m_tabContentView->setObjectName(QStringLiteral("tabContentView"));

    // The inspectors are children of the content view, so Qt deletes them with it and their
    // geometry is in its coordinates.
    m_viewInspectorController = new ViewInspectorController(document, m_tabContentView);
    m_projectInspectorController = new ProjectInspectorController(document, m_tabContentView);
    m_resourceInspectorController = new ResourceInspectorController(document, m_tabContentView);
    m_taskInspectorController = new TaskInspectorController(document, m_tabContentView);
    for (int code = ProjectTab; code <= TaskTab; ++code)
        inspectorFor(code)->hide();

    // Comes last because it needs the strip and all four inspectors, and selects the first tab at
    // once.
    setWithArray(titles());
}

CVTabBarController::~CVTabBarController() = default;

QStringList CVTabBarController::titles()
{
    return {tr("Project"), tr("View"), tr("Resource"), tr("Task")};
}

// `code` must be a valid tab code, as it indexes the stems unchecked: 1 and true give
// "inspector_view_active".
QString CVTabBarController::itemImageName(int code, bool selected)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(ImageStems[code]),
                                       selected ? QStringLiteral("active") : QStringLiteral("inactive"));
}

QWidget* CVTabBarController::inspectorFor(int code) const
{
    switch (code) {
    case ProjectTab:
        return m_projectInspectorController;
    case ViewTab:
        return m_viewInspectorController;
    case ResourceTab:
        return m_resourceInspectorController;
    case TaskTab:
        return m_taskInspectorController;
    }
    return nullptr;
}

void CVTabBarController::setWithArray(const QStringList& titles)
{
    m_tabItems.clear();
    // Each of the four tabs takes a quarter; 75 serves until the pane has a width.
    m_tabWidth = width() > 0 ? width() * 0.25 : 75.0;
    // One pixel less than the strip, whose bottom row holds the outline's line.
    const int height = CVTabBarNavigationView::navigationTabBarHeight - 1;
    for (int i = 0; i < titles.size(); ++i) {
        const QRect frame(qRound(i * m_tabWidth), 0, qRound(m_tabWidth), height);
        auto* tab = new CVTabBarItem(titles.at(i), frame, this, m_tabNavigation);
        tab->setItemImage(itemImageName(i, false));
        tab->setItemSelectImage(itemImageName(i, true));
        // The number and inspector must be set before the tab is selected, because
        // changeSelectetItem() reads both.
        tab->setNumber(i);
        tab->setViewController(inspectorFor(i));
        m_tabItems.append(tab);
    }
    // The shown tab is drawn selected from the start.
    if (!m_tabItems.isEmpty())
        m_tabItems.first()->setSelected(true);
}

void CVTabBarController::changeSelectetItem(CVTabBarItem* tab)
{
    for (CVTabBarItem* item : m_tabItems) {
        if (item == tab) {
            m_selectedTabNumber = item->number();
            continue;
        }
        // Deselecting doesn't call back into this method, so the loop can't recurse.
        item->setSelected(false);
        if (QWidget* inspector = item->viewController())
            inspector->hide();
    }
    // Sizes the new inspector before it is shown; hidden ones keep their old geometry until their
    // turn.
    layoutContent();
    if (m_selectedTabNumber >= 0 && m_selectedTabNumber < m_tabItems.size()) {
        if (QWidget* inspector = m_tabItems.at(m_selectedTabNumber)->viewController())
            inspector->show();
    }
    m_tabNavigation->update();
}

void CVTabBarController::selectItem(int code)
{
    if (code == m_selectedTabNumber || code < 0 || code >= m_tabItems.size())
        return;
    // Goes through the tab, not straight to changeSelectetItem(), so that its own selected flag is
    // set too.
    m_tabItems.at(code)->setSelected(true);
}

void CVTabBarController::showSelection(const std::vector<qint64>& ids)
{
    const bool one = ids.size() == 1;
    // Must be compared before setTaskID() below. Selecting the task already shown leaves the user
    // on the tab they are in.
    if (one && ids.front() != m_taskInspectorController->taskID())
        selectItem(TaskTab);
    m_taskInspectorController->setSelectedTaskIDs(ids);
    m_taskInspectorController->setTaskID(one ? ids.front() : -1);
}

void CVTabBarController::removeNotifications()
{
    m_viewInspectorController->removeNotifications();
    m_projectInspectorController->removeNotifications();
    m_resourceInspectorController->removeNotifications();
    m_taskInspectorController->removeNotifications();
}

void CVTabBarController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tabWidth = width() * 0.25;
    const int height = CVTabBarNavigationView::navigationTabBarHeight - 1;
    // Positions are rounded from the exact width, so errors don't add up: a pane 310 wide has tabs
    // of 77.5, starting at 0, 78, 155 and 233.
    for (CVTabBarItem* tab : m_tabItems)
        tab->setGeometry(qRound(tab->number() * m_tabWidth), 0, qRound(m_tabWidth), height);
    layoutContent();
}

void CVTabBarController::layoutContent()
{
    const int strip = CVTabBarNavigationView::navigationTabBarHeight;
    m_tabNavigation->setGeometry(0, 0, width(), strip);
    // A pane lower than the strip gives the content a height of 0, not a negative one.
    m_tabContentView->setGeometry(0, strip, width(), std::max(0, height() - strip));
    if (m_selectedTabNumber >= 0 && m_selectedTabNumber < m_tabItems.size()) {
        if (QWidget* inspector = m_tabItems.at(m_selectedTabNumber)->viewController())
            inspector->setGeometry(m_tabContentView->rect());
    }
}
