#pragma once

#include "ImportResourceViewController.h"
#include "NotificationHandlers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CVDocument;
class CVTextField;
class CWColorWell;
class ExpandedView;
class QComboBox;
class QPushButton;
class Project;
class QRadioButton;
class ResourcesProtocolGSME;
class RVSegmentView;
class ShownNotificationHandlers;
class ValidationTextField;
struct Color;

// The Resource tab of the inspector pane: the plan's resources in a list
// ordered by title, one of them shown and edited (name, kind, units, costs,
// productivity, bar colour), new ones made or read from a contacts file,
// the shown one deleted, and which resources the resource chart shows. It
// holds the shown resource's id only and looks it up at every use.
class ResourceInspectorController : public QWidget {
    Q_OBJECT
public:
    // Bus names posted after its own edits.
    static inline const QString RTType = QStringLiteral("RTType");
    static inline const QString RTName = QStringLiteral("RTName");
    static inline const QString RTUnits = QStringLiteral("RTUnits");
    static inline const QString RTProductivity = QStringLiteral("RTProductivity");
    static inline const QString RTCostUse = QStringLiteral("RTCostUse");
    static inline const QString RTCostHoure = QStringLiteral("RTCostHoure");
    static inline const QString RTColor = QStringLiteral("RTColor");
    static inline const QString RTLoadChange = QStringLiteral("RTLoadChange");
    // Where the contacts file chosen last is remembered.
    static inline const QString ContactsFileKey = QStringLiteral("ContactsVCardFile");

    // How the inspector asks for a contacts file and tells of a problem;
    // each defaults to the desktop's dialogs.
    struct Prompts {
        // A vCard file's path, or empty when cancelled.
        std::function<QString(QWidget* parent)> chooseContactsFile;
        std::function<void(QWidget* parent, const QString& message)> showError;
    };

    // The numeric fields, each read, stepped and limited alike.
    enum class NumberKind { Units, CostUse, CostHour, Productivity };

    explicit ResourceInspectorController(CVDocument* document, QWidget* parent = nullptr);
    ~ResourceInspectorController() override;

    CVDocument* document() const { return m_document; }
    void setPrompts(Prompts prompts);

    void addNotification();
    void removeNotifications();
    // The list refilled; the shown resource shown again, or the last one
    // when it is gone.
    void reload();

    // The resource shown, -1 for none.
    qint64 selectedResourceID() const { return m_selectedResourceID; }
    // The list's resources in list order.
    const std::vector<qint64>& resourcesIDs() const { return m_resourcesIDs; }
    // Shows the resource with that id when the list holds it.
    void showResource(qint64 id);
    // A person made from a contact: the list refilled and it shown.
    void importResource(qint64 id);

    QComboBox* popUpButtonResource() const { return m_popUpButtonResource; }
    ValidationTextField* textFieldName() const { return m_textFieldName; }
    CVTextField* numberField(NumberKind kind) const;
    RVSegmentView* segmentViewType() const { return m_segmentViewType; }
    CWColorWell* colorWell() const { return m_colorWell; }
    QRadioButton* radioButtonShowAll() const { return m_radioButtonShowAll; }
    QRadioButton* radioButtonHideAll() const { return m_radioButtonHideAll; }
    QRadioButton* radioButtonShow() const { return m_radioButtonShow; }
    QRadioButton* radioButtonHide() const { return m_radioButtonHide; }
    QPushButton* buttonNewResource() const { return m_buttonNewResource; }
    QPushButton* buttonNewResourceFromContacts() const { return m_buttonNewResourceFromContacts; }
    QPushButton* buttonDeleteResource() const { return m_buttonDeleteResource; }
    ExpandedView* expandedViewResourceLoad() const { return m_expandedViewResourceLoad; }
    ExpandedView* expandedViewAddNewResource() const { return m_expandedViewAddNewResource; }
    ExpandedView* expandedViewResourceInfo() const { return m_expandedViewResourceInfo; }
    // The contacts popover last opened, while it exists.
    ImportResourceViewController* importResourceViewController() const { return m_importResourceViewController; }

    // Opens the contacts popover on the remembered file, asking for one when
    // there is none; false when no list could be shown.
    bool actionButtonNewResourceFromContacts();
    // Reads `path` into the popover (made when needed) and remembers it;
    // false, with the reason told, when the file cannot be read.
    bool openContactsFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void declareHandlers();
    void post(const QString& name) const;
    Project* plan() const;
    ResourcesProtocolGSME* selectedResource() const;

    void loadData();
    void showInfoResource();
    void resourceLoadStatus();
    void showAllResourceStatus();
    void isNoResource();

    void actionPopUpButtonResource(int index);
    void actionButtonNewResource();
    void actionButtonDelete();
    void setShowing(std::vector<qint64> ids);
    void actionRadioButtonShowAll();
    void actionRadioButtonHideAll();
    void actionRadioButtonShowOne(bool show);
    void colorWellAction(const Color& color);
    void kindChange(qint64 segment);
    void nameCommitted(const QString& text);
    void numberCommitted(NumberKind kind, double value);
    void numberStep(NumberKind kind, bool up);
    void showNumber(NumberKind kind);

    CVDocument* m_document;
    Prompts m_prompts;
    std::vector<qint64> m_resourcesIDs;
    qint64 m_selectedResourceID = -1;

    QComboBox* m_popUpButtonResource = nullptr;
    ValidationTextField* m_textFieldName = nullptr;
    CVTextField* m_numberFields[4] = {};
    // A held arrow key's steps wait in one buffered snapshot: one undo step
    // for the run, none when it changed nothing.
    struct StepRun {
        bool open = false;
        bool changed = false;
    };
    StepRun m_stepRun;
    void endStepRun();
    RVSegmentView* m_segmentViewType = nullptr;
    CWColorWell* m_colorWell = nullptr;
    QRadioButton* m_radioButtonShowAll = nullptr;
    QRadioButton* m_radioButtonHideAll = nullptr;
    QRadioButton* m_radioButtonShow = nullptr;
    QRadioButton* m_radioButtonHide = nullptr;
    QPushButton* m_buttonNewResource = nullptr;
    QPushButton* m_buttonNewResourceFromContacts = nullptr;
    QPushButton* m_buttonDeleteResource = nullptr;
    ExpandedView* m_expandedViewResourceLoad = nullptr;
    ExpandedView* m_expandedViewAddNewResource = nullptr;
    ExpandedView* m_expandedViewResourceInfo = nullptr;
    QPointer<ImportResourceViewController> m_importResourceViewController;

    NotificationHandlers m_handlers;
    ShownNotificationHandlers* m_shown = nullptr;
};
