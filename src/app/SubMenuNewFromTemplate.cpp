/*
 * Keeps a submenu of the stored templates and one templates window shared by all submenus. Opening
 * the menu reads the store into m_templates and makes an item for each entry, and an item passes
 * its index back to selectTemplate, so the list and the items must be rebuilt together. Whether
 * the shared window is visible decides if the items are enabled and if a choice is carried out.
 */
#include "SubMenuNewFromTemplate.h"

#include "ApplicationInfo.h"
#include "DocumentController.h"
#include "TemplateManager.h"
#include "TemplatePreferencesWindowController.h"

#include <QFileInfo>

namespace {

// Shared by the submenus of all windows: one templates window at a time.
QPointer<TemplatePreferencesWindowController> templatesWindow;

// A hidden window counts as not shown, and so does a deleted one, because QPointer then turns
// null.
bool templatesWindowShown()
{
    return templatesWindow && templatesWindow->isVisible();
}

} // namespace

SubMenuNewFromTemplate::SubMenuNewFromTemplate(DocumentController* controller, QWidget* window)
    : QMenu(window)
    , m_controller(controller)
    , m_window(window)
{
    setObjectName(QStringLiteral("subMenuNewFromTemplate"));
    connect(this, &QMenu::aboutToShow, this, &SubMenuNewFromTemplate::settingsTemplates);
}

TemplatePreferencesWindowController* SubMenuNewFromTemplate::templatePreferencesWindowController()
{
    return templatesWindow.data();
}

void SubMenuNewFromTemplate::settingsTemplates()
{
    // clear() deletes the items this menu owns, and with them the indexes into the old list.
    clear();
    m_templates = ApplicationInfo::shared().templateManager().allTemplates();
    const bool enabled = !templatesWindowShown();
    for (int index = 0; index < m_templates.size(); ++index) {
        QAction* item = addAction(QFileInfo(m_templates.at(index)).completeBaseName(), this,
                                  [this, index] { selectTemplate(index); });
        item->setEnabled(enabled);
    }
    addSeparator();
    addAction(tr("Template Preferences"), this, &SubMenuNewFromTemplate::templatePreferences)->setEnabled(enabled);
}

void SubMenuNewFromTemplate::selectTemplate(int index)
{
    // Checked again because callers can pass their own index: with three templates 0 to 2 pass and
    // 3 does nothing.
    if (index < 0 || index >= m_templates.size() || templatesWindowShown())
        return;
    m_controller->openTemplate(m_templates.at(index));
}

void SubMenuNewFromTemplate::templatePreferences()
{
    if (!templatesWindowShown()) {
        // A window that is only hidden may belong to another document window, so it is replaced by
        // one made for this submenu's window. Deleting a null pointer does nothing.
        delete templatesWindow;
        // Above the document window it was called from.
        templatesWindow = new TemplatePreferencesWindowController(m_controller, m_window);
    }
    templatesWindow->show();
    templatesWindow->raise();
    templatesWindow->activateWindow();
}
