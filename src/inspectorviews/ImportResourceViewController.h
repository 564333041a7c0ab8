#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class CVDocument;
class ContactSearchFieldCell;
class ImportContactsModel;
class QLabel;
class QPushButton;
class TableViewExtended;
struct ContactRecord;

// The contacts popover of the resource inspector: the people of a vCard
// file under their initials, a search field that filters them, and
// "Choose file…" to read another file. A click on a person makes a person
// resource from the contact (one undo step) and closes the popover; an
// outside click or Escape closes it too.
class ImportResourceViewController : public QFrame {
    Q_OBJECT
public:
    ImportResourceViewController(CVDocument* document, QWidget* parent = nullptr);

    // Told the id of each person made.
    void setIdForReload(std::function<void(qint64 id)> callback) { m_idForReload = std::move(callback); }
    // Asked for another file by "Choose file…"; an empty path keeps the list.
    void setChooseFile(std::function<void()> callback) { m_chooseFile = std::move(callback); }

    // Reads the people of a vCard file; on failure the list stays as it was
    // and why is in `error`.
    bool loadFile(const QString& path, QString* error);
    void setContacts(std::vector<ContactRecord> contacts);
    const QString& fileName() const { return m_fileName; }

    // Shown below `anchor`, as wide as the inspector allows.
    void popUp(QWidget* anchor);

    // The search field's text changed: the list keeps the matching people.
    void controlTextDidChange(const QString& text);
    // A click on a row: a person becomes a resource; a header does nothing.
    void tableViewDidClickedRow(int row);

    ContactSearchFieldCell* importContactSearchBar() const { return m_importContactSearchBar; }
    TableViewExtended* tableViewImport() const { return m_tableViewImport; }
    QLabel* tableViewLabel() const { return m_tableViewLabel; }
    QPushButton* buttonChooseFile() const { return m_buttonChooseFile; }
    // Says that parts of the file were skipped, and which (as its tip).
    QLabel* labelWarnings() const { return m_labelWarnings; }
    ImportContactsModel* model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rowsChanged();
    void placeNotice();

    CVDocument* m_document;
    std::function<void(qint64)> m_idForReload;
    std::function<void()> m_chooseFile;
    QString m_fileName;
    ContactSearchFieldCell* m_importContactSearchBar = nullptr;
    TableViewExtended* m_tableViewImport = nullptr;
    QLabel* m_tableViewLabel = nullptr;
    QLabel* m_labelFile = nullptr;
    QLabel* m_labelWarnings = nullptr;
    QPushButton* m_buttonChooseFile = nullptr;
    ImportContactsModel* m_model = nullptr;
};
