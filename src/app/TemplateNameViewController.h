#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The name sheet's content: a label, the file-name field and OK / Cancel.
// It checks nothing; whoever opened the sheet reads the field.
class TemplateNameViewController : public QWidget {
    Q_OBJECT

public:
    explicit TemplateNameViewController(QWidget* parent = nullptr);

    QLabel* labelFilename() const { return m_labelFilename; }
    QLineEdit* textFieldFilename() const { return m_textFieldFilename; }
    QPushButton* buttonOK() const { return m_buttonOK; }
    QPushButton* buttonCancel() const { return m_buttonCancel; }

signals:
    // 1 for OK, 0 for Cancel.
    void ended(int response);

private:
    QLabel* m_labelFilename;
    QLineEdit* m_textFieldFilename;
    QPushButton* m_buttonOK;
    QPushButton* m_buttonCancel;
};
