#pragma once

#include "NotificationHandlers.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

class CBComboBox;
class CVDocument;
class ExpandedView;
class PDDatePicker;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class RVMultiSelectSegmentView;
class ShownNotificationHandlers;

// The Project tab: the plan's title (which names the package), scheduling
// direction, start and end dates, total cost, currency, the units durations
// and efforts are written in, whether dates carry a time of day, and the
// working hours of one day. It holds no model object: every refresh and
// edit asks its document, and each edit is one undo step of that document
// (the title, a move of the package on disk, is none).
class ProjectInspectorController : public QWidget {
    Q_OBJECT
public:
    explicit ProjectInspectorController(CVDocument* document, QWidget* parent = nullptr);
    ~ProjectInspectorController() override;

    CVDocument* document() const { return m_document; }

    // Listens to the bus while shown; the document controller also removes
    // the handlers when the document closes.
    void addNotification();
    void removeNotifications();

    // Every control shown afresh from the model.
    void startValue();
    // The document renamed the plan: the field shows its new title.
    void setTitleProject(const QString& title);

    // The currencies offered: the nine common ones first, then every other
    // code Qt's locale data knows, ascending without regard to case. Built
    // once.
    static const QStringList& sortedKeys();
    static QStringList commonCurrencys();

    // The edits, each as the control's own signal runs it.
    void changeTitle(const QString& title);
    void changeDirection(int direction);
    // The start (`start`) or the end date; the model takes a start only in
    // forward scheduling.
    void changeDate(bool start, double date);
    void changeCurrency(int row);
    void changeTimeOfDay(bool timeOfDay);
    void changeUnit(int unitCode, bool shown);
    void commitHoursPerDay();

    QLineEdit* textFieldTitleProject() const { return m_textFieldTitleProject; }
    QLabel* labelTitleError() const { return m_labelTitleError; }
    QRadioButton* buttonDirectionFixedStart() const { return m_buttonDirectionFixedStart; }
    QRadioButton* buttonDirectionFixedEnd() const { return m_buttonDirectionFixedEnd; }
    QLabel* labelStartDate() const { return m_labelStartDate; }
    QLabel* labelEndDate() const { return m_labelEndDate; }
    PDDatePicker* datePickerStart() const { return m_datePickerStart; }
    PDDatePicker* datePickerEnd() const { return m_datePickerEnd; }
    QLineEdit* textFieldTotalCost() const { return m_textFieldTotalCost; }
    CBComboBox* comboBoxCurrency() const { return m_comboBoxCurrency; }
    RVMultiSelectSegmentView* multiSelectSegmentView() const { return m_multiSelectSegmentView; }
    QRadioButton* radioButtonDateOnly() const { return m_radioButtonDateOnly; }
    QRadioButton* radioButtonDateAndTime() const { return m_radioButtonDateAndTime; }
    QLineEdit* textFieldECDay() const { return m_textFieldECDay; }
    QLabel* labelHoursError() const { return m_labelHoursError; }
    ExpandedView* expandedViewDataPresets() const { return m_expandedViewDataPresets; }
    ExpandedView* expandedViewFormats() const { return m_expandedViewFormats; }
    ExpandedView* expandedViewWork() const { return m_expandedViewWork; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildViews();
    QWidget* buildDataPresets();
    QWidget* buildFormats();
    QWidget* buildWork();
    void loadCurrencys();
    void directionViewsSettings();
    // The theme's colours, again after a change of appearance.
    void applyAppearance();
    void setDateElements(bool timeOfDay);
    void showTotalCost();
    void schedulePlanRefresh();
    void showError(QLabel* label, const QString& error);
    void post(const QString& name) const;
    // Runs `edit` as one undo step of the document, announcing `name`.
    void settingsStep(const QString& name, const std::function<void()>& edit);

    CVDocument* m_document;
    NotificationHandlers m_handlers;
    ShownNotificationHandlers* m_shownHandlers = nullptr;
    bool m_refreshing = false;
    bool m_planRefreshPending = false;

    QScrollArea* m_settingsScrollView = nullptr;
    QWidget* m_page = nullptr;
    QLineEdit* m_textFieldTitleProject = nullptr;
    QLabel* m_labelTitleError = nullptr;
    QLabel* m_labelPlanningDierection = nullptr;
    QRadioButton* m_buttonDirectionFixedStart = nullptr;
    QRadioButton* m_buttonDirectionFixedEnd = nullptr;
    QLabel* m_labelStartDate = nullptr;
    QLabel* m_labelEndDate = nullptr;
    PDDatePicker* m_datePickerStart = nullptr;
    PDDatePicker* m_datePickerEnd = nullptr;
    QLabel* m_labelTotalCost = nullptr;
    QLineEdit* m_textFieldTotalCost = nullptr;
    QLabel* m_labelCurrency = nullptr;
    CBComboBox* m_comboBoxCurrency = nullptr;
    QLabel* m_labelDurationAndEffortTimeUnits = nullptr;
    RVMultiSelectSegmentView* m_multiSelectSegmentView = nullptr;
    QLabel* m_labelTimeOptions = nullptr;
    QRadioButton* m_radioButtonDateOnly = nullptr;
    QRadioButton* m_radioButtonDateAndTime = nullptr;
    QLabel* m_labelDay = nullptr;
    QLineEdit* m_textFieldECDay = nullptr;
    QLabel* m_labelDayH = nullptr;
    QLabel* m_labelHoursError = nullptr;
    ExpandedView* m_expandedViewDataPresets = nullptr;
    ExpandedView* m_expandedViewFormats = nullptr;
    ExpandedView* m_expandedViewWork = nullptr;
};
