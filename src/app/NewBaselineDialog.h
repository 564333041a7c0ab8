#pragma once

#include <QDialog>
#include <QString>

class CVDocument;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The sheet that takes a new baseline of its window's document: a name,
// offered as "Baseline" and today's date, that OK stores the plan under.
// A name that cannot be stored keeps OK disabled and says why; one that
// is taken already says under which name the baseline will be kept.
class NewBaselineDialog : public QDialog {
    Q_OBJECT

public:
    NewBaselineDialog(CVDocument& document, QWidget* parent);

    QLineEdit* nameField() const { return m_name; }
    QDialogButtonBox* buttons() const { return m_buttons; }
    // What the name field means now: why it is refused, or under which name
    // it will be stored when that is not the text as typed; else empty.
    QString note() const;
    // After OK: the name stored under, or empty with the reason in error().
    const QString& storedName() const { return m_storedName; }
    const QString& error() const { return m_error; }

    void accept() override;

private:
    void validate();

    CVDocument& m_document;
    QLineEdit* m_name = nullptr;
    QLabel* m_note = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QString m_storedName;
    QString m_error;
};
