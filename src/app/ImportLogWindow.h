#pragma once

#include <QDialog>

class QPlainTextEdit;

// The import log of a document made from another format, to read beside its
// window: one dated line per step and per thing the import changed or left
// out. It belongs to the document's window and closes with it.
class ImportLogWindow : public QDialog {
    Q_OBJECT

public:
    ImportLogWindow(const QString& log, QWidget* parent = nullptr);

    QString log() const;

    // Shows the log of the document in `window`, in the log window it
    // already has or a new one.
    static ImportLogWindow* showFor(QWidget* window, const QString& log);

private:
    QPlainTextEdit* m_text = nullptr;
};
