/*
 * Fills a menu with one checkable item per resource of the document's project. The ids come
 * ordered from ResourceMenus, each item's name from the project and its mark from the command
 * state as it stands when the menu is filled. Each item carries its own handler, which goes back
 * to the document when triggered, so it does not rely on the project read here.
 */
#include "ResourceMenuItems.h"

#include "CVDocument.h"
#include "Project.h"
#include "ResourceMenus.h"
#include "ResourcesProtocolGSME.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The line is drawn in the palette's text colour so that it shows on light and dark menus alike.
QIcon dash(const QPalette& palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(palette.color(QPalette::Text), 2.0));
    painter.drawLine(QPointF(4.0, 8.0), QPointF(12.0, 8.0));
    return QIcon(pixmap);
}

} // namespace

namespace ResourceMenuItems {

// Escaping makes "R&D" read as written, and white-space:pre keeps runs of spaces and stops
// wrapping. An empty name gives an empty string rather than an empty paragraph.
QString toolTip(const QString& name)
{
    return name.isEmpty() ? QString() : QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(name.toHtmlEscaped());
}

// Without a document or project the menu is left untouched and the result is empty. The handlers
// keep the bare `document` pointer and end with `context`, so `context` must not outlive the
// document.
std::vector<qint64> fill(QMenu& menu, CVDocument* document, const CommandState& state, QObject* context,
                         Choose choose, const MarkIcon& icon)
{
    const Project* project = document ? document->project() : nullptr;
    if (!project)
        return {};
    // QMenu does not show the tooltips of its actions unless told to.
    menu.setToolTipsVisible(true);
    std::vector<qint64> ids = ResourceMenus::resourcesByTitle(*project);
    const QIcon mixed = icon ? QIcon() : dash(menu.palette());
    for (qint64 id : ids) {
        const ResourcesProtocolGSME* resource = project->resourceFromID(id);
        const QString name = resource ? resource->resourceTitle() : QString();
        const CommandState::Mark mark = state.resourceState(id);
        // Added untitled and then titled: equal titles are all kept.
        QAction* item = menu.addAction(QString());
        item->setText(menuItemText(name));
        item->setToolTip(toolTip(name));
        item->setData(id);
        item->setProperty("mark", static_cast<int>(mark));
        item->setCheckable(true);
        // A mixed mark stays unchecked like an unheld one; its icon is what tells the two apart.
        item->setChecked(mark == CommandState::Mark::On);
        item->setEnabled(state.resourceEnabled());
        if (icon)
            item->setIcon(icon(mark));
        else if (mark == CommandState::Mark::Mixed)
            item->setIcon(mixed);
        // The list may be older than the plan: the id is looked up again.
        QObject::connect(item, &QAction::triggered, context, [document, id, mark, choose] {
            const Project* now = document->project();
            const ProjectOrganizer* organizer = document->projectOrganizer();
            if (!now || !now->resourceFromID(id) || !organizer || organizer->selectedTaskID.empty())
                return;
            choose(id, mark);
        });
    }
    return ids;
}

} // namespace ResourceMenuItems
