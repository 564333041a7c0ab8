#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

class CVDocument;
class CVTabBarFlippedView;
class CVTabBarItem;
class CVTabBarNavigationView;
class ProjectInspectorController;
class ResourceInspectorController;
class TaskInspectorController;
class ViewInspectorController;

// The window's inspector side: a strip of four icon tabs above the shown
// inspector. It creates and owns the window's project, view, resource and
// task inspectors and shows one at a time; the shown one is the only one
// listening to the bus.
class CVTabBarController : public QWidget {
    Q_OBJECT
public:
    // The tabs' codes, their places in the strip.
    enum Tab { ProjectTab = 0, ViewTab = 1, ResourceTab = 2, TaskTab = 3 };

    explicit CVTabBarController(CVDocument* document, QWidget* parent = nullptr);
    ~CVTabBarController() override;

    CVDocument* document() const { return m_document; }

    int selectedTabNumber() const { return m_selectedTabNumber; }
    double tabWidth() const { return m_tabWidth; }
    CVTabBarNavigationView* tabNavigation() const { return m_tabNavigation; }
    const QList<CVTabBarItem*>& tabItems() const { return m_tabItems; }
    CVTabBarFlippedView* tabContentView() const { return m_tabContentView; }

    ProjectInspectorController* projectInspectorController() const { return m_projectInspectorController; }
    ViewInspectorController* viewInspectorController() const { return m_viewInspectorController; }
    ResourceInspectorController* resourceInspectorController() const { return m_resourceInspectorController; }
    TaskInspectorController* taskInspectorController() const { return m_taskInspectorController; }

    // Shows that tab's inspector and hides the others.
    void changeSelectetItem(CVTabBarItem* tab);
    // Brings the tab of that code to the front; the shown one stays as it is.
    void selectItem(int code);

    // The window's selection: exactly one item not shown yet brings the Task
    // tab to the front; the task inspector is given that item, or none for
    // none or several, and the whole selection for recolouring.
    void showSelection(const std::vector<qint64>& ids);

    // The document closes: no inspector listens to the bus any more.
    void removeNotifications();

    // The tabs' titles, icons and inspectors by code.
    static QStringList titles();
    static QString itemImageName(int code, bool selected);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setWithArray(const QStringList& titles);
    void layoutContent();
    QWidget* inspectorFor(int code) const;

    CVDocument* m_document;
    int m_selectedTabNumber = 0;
    double m_tabWidth = 0;
    CVTabBarNavigationView* m_tabNavigation = nullptr;
    QList<CVTabBarItem*> m_tabItems;
    CVTabBarFlippedView* m_tabContentView = nullptr;
    ProjectInspectorController* m_projectInspectorController = nullptr;
    ViewInspectorController* m_viewInspectorController = nullptr;
    ResourceInspectorController* m_resourceInspectorController = nullptr;
    TaskInspectorController* m_taskInspectorController = nullptr;
};
