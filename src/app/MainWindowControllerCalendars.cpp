// MainWindowController: the calendars dialog.
#include "MainWindowController.h"

#include "CVDocument.h"
#include "RVProjectCalendarsWindowController.h"

// Opens the calendars dialog for the document's project and remembers it in m_calendarsDialog.
// While that pointer is set a second request does nothing; WA_DeleteOnClose destroys the dialog
// once it is closed.
void MainWindowController::showCalendarSettings()
{
    if (m_calendarsDialog || !m_document || !m_document->project())
        return;
    auto* dialog = new RVProjectCalendarsWindowController(*m_document->project(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->fitToScreen(this);
    m_calendarsDialog = dialog;
    dialog->open();
}

RVProjectCalendarsWindowController* MainWindowController::calendarsDialog() const
{
    return qobject_cast<RVProjectCalendarsWindowController*>(m_calendarsDialog.data());
}
