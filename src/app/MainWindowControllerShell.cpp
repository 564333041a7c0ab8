#include "MainWindowController.h"

#include "AboutWindowController.h"
#include "ApplicationInfo.h"
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "CompletionStep.h"
#include "DesktopLinks.h"
#include "DocumentDrawingResources.h"
#include "RVFeedbackManager.h"
#include "HelpWindow.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "SystemPasteboard.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

DocumentDrawingResources& MainWindowController::drawingResources()
{
    if (!m_drawingResources)
        m_drawingResources = std::make_unique<DocumentDrawingResources>(m_document.get());
    return *m_drawingResources;
}

void MainWindowController::installShellHooks()
{
    // Every window's Copy and Paste reach the desktop's one clipboard.
    Pasteboard::setGeneral(std::make_unique<SystemPasteboard>());

    // Alt with minus or equals steps the current item's completion; with
    // any other modifier the keys pass on.
    const std::pair<QKeySequence, bool> steps[] = {{QKeySequence(Qt::ALT | Qt::Key_Minus), false},
                                                   {QKeySequence(Qt::ALT | Qt::Key_Equal), true}};
    for (const auto& [keys, raise] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(raise ? QStringLiteral("raiseCompletion") : QStringLiteral("lowerCompletion"));
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, raise = raise] {
                    if (!chartGestureUnderWay())
                        CompletionStep::apply(*m_document, raise);
                });
    }

    // An untitled window opens at nine tenths of the screen, centred.
    if (m_document->fileURL().isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
            resize(size);
            move(available.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }

    // The selection is stored by the view's receiver when it hears the
    // change; one newly selected item then brings the Task tab to the front.
    auto showSelection = [this] {
        if (m_selectionShowPending)
            return;
        m_selectionShowPending = true;
        QTimer::singleShot(0, this, [this] {
            m_selectionShowPending = false;
            m_inspector->showSelection(m_document->projectOrganizer()->selectedTaskID);
        });
    };
    // Undo, redo and revert put another plan under the same selection.
    for (const QString& name : {Notifications::ChangedSelectedTask, Notifications::SelectTask, Notifications::PDidUndo,
                                Notifications::PDidRedo}) {
        m_handlers.on(name, [showSelection](const Notification&) { showSelection(); });
    }

    buildHelpMenu();
}
