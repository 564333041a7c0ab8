#pragma once

#include "ComboBoxCell.h"

#include <QPointer>

class QAbstractItemDelegate;
class QTableView;

// A combo box whose drop-down list is a table that the caller can style
// through its own item delegate, and which never completes typed text.
class CBComboBox : public ComboBoxCell {
    Q_OBJECT
public:
    explicit CBComboBox(QWidget* parent = nullptr);

    // Not owned; installed in the list's table before its rows are drawn.
    QAbstractItemDelegate* tableViewDelegate() const { return m_tableViewDelegate; }
    void setTableViewDelegate(QAbstractItemDelegate* delegate);

    bool isPopUpOpen() const { return m_isPopUpOpen; }
    QTableView* popUpTable() const;
    // How often the list's table got the delegate and reloaded its rows.
    int tableDelegateInstallCount() const { return m_installCount; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void installTableViewDelegate();

    QPointer<QAbstractItemDelegate> m_tableViewDelegate;
    bool m_isPopUpOpen = false;
    int m_installCount = 0;
};
