#pragma once

#include "ObserverToken.h"

#include <QStringList>
#include <QWidget>

class ButtonMenu;
class DocumentController;
class QAction;
class QStandardItemModel;
class TableViewExtended;

// The templates window's list and its commands. Every command but Rename
// runs as two steps queued on the event loop in this order: the store's
// operation, then a reload of the list.
class TemplatePreferencesViewController : public QWidget {
    Q_OBJECT

public:
    TemplatePreferencesViewController(DocumentController* controller, QWidget* parent = nullptr);

    // The template file names (with extension), one per row.
    const QStringList& dataSource() const { return m_dataSource; }
    TableViewExtended* tableTemplates() const { return m_tableTemplates; }
    ButtonMenu* buttonSettings() const { return m_buttonSettings; }
    QAction* menuItemEdit() const { return m_menuItemEdit; }
    QAction* menuItemEdit_a_Copy() const { return m_menuItemEdit_a_Copy; }
    QAction* menuItemRename() const { return m_menuItemRename; }
    QAction* menuItemMoveToTrash() const { return m_menuItemMoveToTrash; }
    QAction* menuItemShowFolder() const { return m_menuItemShowFolder; }

    // Lists the templates anew and sets the commands' state.
    void loadData();
    void buttonSettingsItemsState();

    void edit();
    void edit_a_Copy();
    void rename();
    void moveToTrash();
    void doubleClick(int row);
    // The Delete key: the last row of the selection.
    void removeRows(const QList<int>& rows);

signals:
    // Edit a Copy opened its copy: the window has done its job.
    void copyOpened();

private:
    void createButtonSettingsItems();
    // The selected row's template name without its extension; empty when
    // no row is selected.
    QString selectedName() const;
    QString nameOfRow(int row) const;
    void queue(std::function<void()> step);
    void queueWithReload(std::function<void()> step);

    DocumentController* m_controller;
    QStringList m_dataSource;
    TableViewExtended* m_tableTemplates;
    QStandardItemModel* m_model;
    ButtonMenu* m_buttonSettings;
    QAction* m_menuItemEdit = nullptr;
    QAction* m_menuItemEdit_a_Copy = nullptr;
    QAction* m_menuItemRename = nullptr;
    QAction* m_menuItemMoveToTrash = nullptr;
    QAction* m_menuItemShowFolder = nullptr;
    ObserverToken m_templateChange;
};
