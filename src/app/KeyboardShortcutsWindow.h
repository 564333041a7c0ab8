#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QMenuBar;
class QTableWidget;

// Help > Keyboard Shortcuts: every item of a window's menu bar that has a
// key, listed by its menu path, read from the live actions each time it is
// shown, so that the list never differs from what the keys do.
class KeyboardShortcutsWindow : public QDialog {
    Q_OBJECT

public:
    struct Entry {
        // "Edit › Copy", the menus' marks ("&") taken out.
        QString path;
        // The key as the desktop writes it.
        QString keys;
    };

    KeyboardShortcutsWindow(const QMenuBar* menus, QWidget* parent);

    // The items with a key, in menu order; a submenu's items follow its path.
    static std::vector<Entry> entries(const QMenuBar& menus);

    // Reads the menu bar again.
    void reload();
    QTableWidget* table() const { return m_table; }

private:
    const QMenuBar* m_menus;
    QTableWidget* m_table;
};
