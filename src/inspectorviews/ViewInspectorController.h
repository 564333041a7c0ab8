#pragma once

#include "NotificationHandlers.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class CVDocument;
class ExpandedView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ShownNotificationHandlers;

// The View tab of the inspector pane: which items the outline and the chart
// show (the filter), which stored baseline the chart draws beside the plan
// and the deletion of the shown one, the critical path, the task prefix and
// the bar labels, and the group background. It holds its document and reads
// the plan anew at every use.
class ViewInspectorController : public QWidget {
    Q_OBJECT
public:
    // Bus names posted after its own edits.
    static inline const QString VTFilter = QStringLiteral("VTFilter");
    static inline const QString BaselineSelect = QStringLiteral("BaselineSelect");
    static inline const QString VTBaselineSelect = QStringLiteral("VTBaselineSelect");
    static inline const QString VTBaselineDelete = QStringLiteral("VTBaselineDelete");
    static inline const QString VTShowCriticalPath = QStringLiteral("VTShowCriticalPath");

    // What the window does for the baseline commands; each defaults to the
    // plain command with its own messages.
    struct BaselineActions {
        // Shows the stored baseline `name` (none for an empty name).
        std::function<void(const QString& name)> choose;
        // Deletes the shown baseline, after asking.
        std::function<void()> deleteShown;
    };
    // How the inspector asks and tells on its own (when no window acts).
    struct Prompts {
        std::function<bool(QWidget* parent, const QString& name)> confirmDeleteBaseline;
        std::function<void(QWidget* parent, const QString& message)> showError;
    };

    explicit ViewInspectorController(CVDocument* document, QWidget* parent = nullptr);
    ~ViewInspectorController() override;

    CVDocument* document() const { return m_document; }
    void setBaselineActions(BaselineActions actions) { m_baselineActions = std::move(actions); }
    void setPrompts(Prompts prompts);

    // 0 the Gantt chart with the outline, 1 the network diagram: the
    // diagram has no filter, labels or baseline deletion.
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode);

    void addNotification();
    void removeNotifications();
    // Every menu rebuilt and every control set from the plan.
    void reload();

    QComboBox* popUpButtonFilterBy() const { return m_popUpButtonFilterBy; }
    QComboBox* popUpButtonFilter() const { return m_popUpButtonFilter; }
    QComboBox* popUpButtonBaseline() const { return m_popUpButtonBaseline; }
    QPushButton* buttonDeleteBaseline() const { return m_buttonDeleteBaseline; }
    QComboBox* popUpButtonTaskPrefix() const { return m_popUpButtonTaskPrefix; }
    QComboBox* popUpButtonLeftLabel() const { return m_popUpButtonLeftLabel; }
    QComboBox* popUpButtonRightLabel() const { return m_popUpButtonRightLabel; }
    QCheckBox* checkBoxShowCriticalPath() const { return m_checkBoxShowCriticalPath; }
    QCheckBox* checkBoxShowGroupBackground() const { return m_checkBoxShowGroupBackground; }
    ExpandedView* expandedViewFilter() const { return m_expandedViewFilter; }
    ExpandedView* expandedViewBaseline() const { return m_expandedViewBaseline; }
    ExpandedView* expandedViewGanttBarLabels() const { return m_expandedViewGanttBarLabels; }
    ExpandedView* expandedViewCriticalPath() const { return m_expandedViewCriticalPath; }
    // The baselines the menu lists after "None".
    const QStringList& baselines() const { return m_baselines; }

private:
    void buildLayout();
    void declareHandlers();
    void post(const QString& name, const QVariant& object = QVariant()) const;

    void setPopUpButtonFilterArray();
    void startValueFilter();
    void setPopUpButtonBiselineArray();
    void selectShownBaseline();
    void startValue();
    void enabling();

    void popUpButtonFilterByChange(int index);
    void popUpButtonFilterChange(int index);
    void popUpButtonBaselineChange(int index);
    void buttonBaselineDelete();
    void popUpButtonTaskPrefixChange(int index);
    void popUpButtonLabelChange(bool left, int index);
    void checkBoxShowCriticalPathChange();
    void checkBoxShowGroupBackgroundChange();

    void chooseBaseline(const QString& name);
    void deleteShownBaseline();

    CVDocument* m_document;
    BaselineActions m_baselineActions;
    Prompts m_prompts;
    int m_viewMode = 0;
    // False while the menus are built from the plan: their signals are not choices.
    bool m_isSetData = false;
    // The filter codes of the filter menu's entries, in menu order.
    std::vector<qint64> m_filterCodes;
    QStringList m_baselines;

    QComboBox* m_popUpButtonFilterBy = nullptr;
    QComboBox* m_popUpButtonFilter = nullptr;
    QComboBox* m_popUpButtonBaseline = nullptr;
    QPushButton* m_buttonDeleteBaseline = nullptr;
    QComboBox* m_popUpButtonTaskPrefix = nullptr;
    QComboBox* m_popUpButtonLeftLabel = nullptr;
    QComboBox* m_popUpButtonRightLabel = nullptr;
    QCheckBox* m_checkBoxShowCriticalPath = nullptr;
    QCheckBox* m_checkBoxShowGroupBackground = nullptr;
    ExpandedView* m_expandedViewFilter = nullptr;
    ExpandedView* m_expandedViewBaseline = nullptr;
    ExpandedView* m_expandedViewGanttBarLabels = nullptr;
    ExpandedView* m_expandedViewCriticalPath = nullptr;

    NotificationHandlers m_handlers;
    ShownNotificationHandlers* m_shown = nullptr;
};
