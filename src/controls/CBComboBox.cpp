/*
 * Gives the combo box a table as its list and puts the caller's item delegate into it late, when
 * the list opens or while it is open. Opening, painting and setting a delegate all go through one
 * install step, which does nothing if the table already has that delegate.
 */
#include "CBComboBox.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

CBComboBox::CBComboBox(QWidget* parent)
    : ComboBoxCell(parent)
{
    auto* table = new QTableView;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The combo box takes ownership of the table, so it needs no parent or delete here.
    setView(table);
    // Typed text stays as typed: no completion, and Return adds no item.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

QTableView* CBComboBox::popUpTable() const
{
    return qobject_cast<QTableView*>(view());
}

void CBComboBox::setTableViewDelegate(QAbstractItemDelegate* delegate)
{
    m_tableViewDelegate = delegate;
    if (m_isPopUpOpen)
        installTableViewDelegate();
}

void CBComboBox::installTableViewDelegate()
{
    QTableView* table = popUpTable();
    // The last test matters because paintEvent() comes here on each repaint while the list is
    // open; without it every paint would reset the table.
    if (!table || !m_tableViewDelegate || table->itemDelegate() == m_tableViewDelegate)
        return;
    table->setItemDelegate(m_tableViewDelegate);
    table->reset();
    ++m_installCount;
}

void CBComboBox::showPopup()
{
    // The flag and the delegate are set before the base class shows the list, so the first rows
    // drawn already use the delegate.
    m_isPopUpOpen = true;
    installTableViewDelegate();
    ComboBoxCell::showPopup();
}

void CBComboBox::hidePopup()
{
    ComboBoxCell::hidePopup();
    m_isPopUpOpen = false;
}

void CBComboBox::paintEvent(QPaintEvent* event)
{
    if (m_isPopUpOpen)
        installTableViewDelegate();
    ComboBoxCell::paintEvent(event);
}
