/*
 * Shows the stored templates in a table and runs commands on one of them at a time. m_dataSource
 * holds the file names in row order, and every command finds its template by row through it, so
 * the table and the list must change together in loadData. A command takes the name first and
 * then, except for Rename, queues the work and a reload. The list also reloads on each
 * TemplateChange notification, which covers changes that come after a sheet is answered. Built-in
 * templates can be copied but not edited, renamed or trashed from here.
 */
#include "TemplatePreferencesViewController.h"

#include "ApplicationInfo.h"
#include "ButtonMenu.h"
#include "CVDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "TableViewExtended.h"
#include "TemplateCellView.h"
#include "TemplateCommands.h"
#include "TemplateManager.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

TemplatePreferencesViewController::TemplatePreferencesViewController(DocumentController* controller,
                                                                     QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_tableTemplates(new TableViewExtended(this))
    , m_model(new QStandardItemModel(this))
    , m_buttonSettings(new ButtonMenu(this))
{
    m_tableTemplates->setObjectName(QStringLiteral("tableTemplates"));
    m_tableTemplates->setModel(m_model);
    m_tableTemplates->setItemDelegate(new TemplateCellView(m_tableTemplates));
    m_tableTemplates->horizontalHeader()->hide();
    m_tableTemplates->horizontalHeader()->setStretchLastSection(true);
    m_tableTemplates->verticalHeader()->hide();
    // Matches the height the delegate reports, so rows and painting agree.
    m_tableTemplates->verticalHeader()->setDefaultSectionSize(TemplateCellView::RowHeight);
    m_tableTemplates->setShowGrid(false);
    m_tableTemplates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableTemplates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableTemplates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list's rounded grey border.
    m_tableTemplates->setStyleSheet(QStringLiteral(
        "TableViewExtended { border: 1px solid rgb(207, 207, 207); border-radius: 4px; }"));

    m_buttonSettings->setObjectName(QStringLiteral("buttonSettings"));
    m_buttonSettings->setToolTip(tr("Template commands"));
    m_buttonSettings->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system")));
    m_buttonSettings->setText(tr("Actions"));
    m_buttonSettings->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonSettings);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tableTemplates, 1);
    layout->addLayout(buttons);

    connect(m_buttonSettings, &QToolButton::clicked, m_buttonSettings, &ButtonMenu::downButtonClick);
    connect(m_tableTemplates, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { doubleClick(index.row()); });
    connect(m_tableTemplates, &TableViewExtended::removeRows, this, &TemplatePreferencesViewController::removeRows);

    // The actions must exist before loadData, which ends by enabling or disabling them.
    createButtonSettingsItems();
    loadData();
    m_templateChange = NotificationCenter::defaultCenter().addObserver(
        Notifications::TemplateChange, this, [this](const Notification&) { loadData(); });
}

void TemplatePreferencesViewController::createButtonSettingsItems()
{
    auto* menu = new QMenu(m_buttonSettings);
    m_buttonSettings->setButtonMenu(menu);
    m_buttonSettings->setIsShowArrow(true);
    m_menuItemEdit = menu->addAction(tr("Edit"), this, &TemplatePreferencesViewController::edit);
    m_menuItemEdit_a_Copy = menu->addAction(tr("Edit a Copy"), this, &TemplatePreferencesViewController::edit_a_Copy);
    m_menuItemRename = menu->addAction(tr("Rename"), this, &TemplatePreferencesViewController::rename);
    m_menuItemMoveToTrash = menu->addAction(tr("Move to Trash"), this, &TemplatePreferencesViewController::moveToTrash);
    menu->addSeparator();
    // Linux file managers cannot be asked to select a file: the folder opens.
    m_menuItemShowFolder = menu->addAction(tr("Show Template Folder"), this, [this] {
        TemplateCommands::showTemplateFolder(*m_controller, window());
    });
}

void TemplatePreferencesViewController::loadData()
{
    // Must be read first: clearing the model drops the selection, and the row is turned into a
    // name through the old m_dataSource.
    const QString selected = selectedName();
    m_dataSource = ApplicationInfo::shared().templateManager().allTemplates();
    m_model->clear();
    m_model->setColumnCount(1);
    // The "built in" suffix goes into the shown text only. Commands take their names from
    // m_dataSource, so a row reading "Plan - built in" still yields "Plan".
    for (const QString& fileName : m_dataSource) {
        const QString name = QFileInfo(fileName).completeBaseName();
        QString text = name;
        if (!text.isEmpty() && TemplateManager::isDefaultTemplate(name))
            text += QStringLiteral(" - ") + tr("built in");
        auto* row = new QStandardItem(text);
        row->setEditable(false);
        m_model->appendRow(row);
    }
    // The template that was selected stays selected when it is still there.
    const int again = m_dataSource.indexOf(selected + QStringLiteral(".") + CVDocument::mainExtension());
    if (again >= 0)
        m_tableTemplates->selectRow(again);
    // This runs on every load; the unique connection keeps one selection change from calling the
    // slot several times.
    connect(m_tableTemplates->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TemplatePreferencesViewController::buttonSettingsItemsState, Qt::UniqueConnection);
    // Called directly as well, because resetting the model clears the selection without emitting
    // selectionChanged.
    buttonSettingsItemsState();
}

// With nothing selected all four commands are off, with a built-in template only Edit a Copy is
// on, and with one of the user's own all four are on. In a multiple selection the last row
// decides.
void TemplatePreferencesViewController::buttonSettingsItemsState()
{
    const QString name = selectedName();
    const bool any = !name.isEmpty();
    const bool own = any && !TemplateManager::isDefaultTemplate(name);
    m_menuItemEdit->setEnabled(own);
    m_menuItemEdit_a_Copy->setEnabled(any);
    m_menuItemRename->setEnabled(own);
    m_menuItemMoveToTrash->setEnabled(own);
}

// A row outside the list, such as the -1 of an invalid index, gives an empty name, which the
// commands treat as nothing to do.
QString TemplatePreferencesViewController::nameOfRow(int row) const
{
    if (row < 0 || row >= m_dataSource.size())
        return {};
    return QFileInfo(m_dataSource.at(row)).completeBaseName();
}

// The table allows several selected rows, but the commands act on the last one reported.
QString TemplatePreferencesViewController::selectedName() const
{
    const QList<int> rows = m_tableTemplates->selectedRowIndexes();
    return rows.isEmpty() ? QString() : nameOfRow(rows.last());
}

// Returns before the step has run. As this object is the context of the call, steps still waiting
// are dropped when it is destroyed, so they may capture `this`.
void TemplatePreferencesViewController::queue(std::function<void()> step)
{
    // Queued calls on one object run in the order they were queued.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

// The reload waits for the step to return, not for a sheet that the step opened. For Edit a Copy
// it thus runs while the name is still being asked.
void TemplatePreferencesViewController::queueWithReload(std::function<void()> step)
{
    queue(std::move(step));
    queue([this] { loadData(); });
}

void TemplatePreferencesViewController::edit()
{
    const QString name = selectedName();
    if (name.isEmpty() || TemplateManager::isDefaultTemplate(name))
        return;
    // The name is captured by value, so a selection that changes before the step runs does not
    // redirect the command.
    queueWithReload([this, name] { TemplateCommands::editTemplate(*m_controller, name); });
}

void TemplatePreferencesViewController::edit_a_Copy()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // Built-in templates pass here because the original is left alone. copyOpened is emitted from
    // the sheet's completion, and only if the copy was opened.
    queueWithReload([this, name] {
        TemplateCommands::edit_a_CopyTemplate(*m_controller, name, window(), [this] { emit copyOpened(); });
    });
}

void TemplatePreferencesViewController::rename()
{
    const QString name = selectedName();
    if (name.isEmpty() || TemplateManager::isDefaultTemplate(name))
        return;
    // At once: the list reloads again when the rename has been tried.
    TemplateCommands::renameTemplate(*m_controller, name, window());
    // The sheet is normally still open at this point, so this load lists the old name.
    loadData();
}

void TemplatePreferencesViewController::moveToTrash()
{
    const QString name = selectedName();
    if (name.isEmpty() || TemplateManager::isDefaultTemplate(name))
        return;
    queueWithReload([this, name] { TemplateCommands::moveToTrashTemplate(*m_controller, name, window()); });
}

// Works on the row that was clicked, whatever else is selected. It repeats the built-in test
// because a double click does not pass through the menu's disabled items.
void TemplatePreferencesViewController::doubleClick(int row)
{
    const QString name = nameOfRow(row);
    if (name.isEmpty() || TemplateManager::isDefaultTemplate(name))
        return;
    queueWithReload([this, name] { TemplateCommands::editTemplate(*m_controller, name); });
}

// Takes the rows from the signal instead of asking the table. For rows 1, 2 and 4 only row 4 goes
// to the trash, and if that one is built in nothing happens at all.
void TemplatePreferencesViewController::removeRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    const QString name = nameOfRow(rows.last());
    if (name.isEmpty() || TemplateManager::isDefaultTemplate(name))
        return;
    queueWithReload([this, name] { TemplateCommands::moveToTrashTemplate(*m_controller, name, window()); });
}
