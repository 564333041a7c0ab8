/*
 * Lists the shortcuts found in a menu bar as a two-column table. The constructor fills it through
 * reload(), which has entries() walk the menus recursively and then rewrites the rows. The list is
 * a snapshot, so later changes to the actions appear only after another reload().
 */
#include "KeyboardShortcutsWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A title as the user reads it: the shortcut marks gone, a doubled "&" one.
QString plainTitle(QString title)
{
    // The doubled mark is parked as a control character first, since removing single marks would
    // delete both of its halves: "Cut && &Paste" ends as "Cut & Paste".
    title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    title.remove(QLatin1Char('&'));
    title.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return title;
}

void collect(const QList<QAction*>& actions, const QString& prefix, std::vector<KeyboardShortcutsWindow::Entry>& out)
{
    for (const QAction* action : actions) {
        // A hidden submenu is dropped with everything in it; disabled items are kept, as only
        // visibility is checked.
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString path = prefix + plainTitle(action->text());
        if (const QMenu* menu = action->menu()) {
            collect(menu->actions(), path + QStringLiteral(" \u203a "), out);
            continue;
        }
        // A key the item only shows (carried out elsewhere) is listed too:
        // the user presses it all the same.
        if (!action->shortcut().isEmpty())
            out.push_back({path, action->shortcut().toString(QKeySequence::NativeText)});
    }
}

} // namespace

KeyboardShortcutsWindow::KeyboardShortcutsWindow(const QMenuBar* menus, QWidget* parent)
    : QDialog(parent)
    , m_menus(menus)
    , m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("keyboardShortcutsWindow"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    // Closing only hides the window, so the same object can be shown again after a reload().
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Command"), tr("Keys")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    resize(520, 560);
    reload();
}

std::vector<KeyboardShortcutsWindow::Entry> KeyboardShortcutsWindow::entries(const QMenuBar& menus)
{
    std::vector<Entry> out;
    collect(menus.actions(), QString(), out);
    return out;
}

void KeyboardShortcutsWindow::reload()
{
    // Without a menu bar the table is emptied. Otherwise the pointer is used directly, so the menu
    // bar must still exist at each call.
    const std::vector<Entry> list = m_menus ? entries(*m_menus) : std::vector<Entry>{};
    m_table->setRowCount(static_cast<int>(list.size()));
    for (int row = 0; row < static_cast<int>(list.size()); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(list[std::size_t(row)].path));
        m_table->setItem(row, 1, new QTableWidgetItem(list[std::size_t(row)].keys));
    }
}
