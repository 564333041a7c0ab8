#pragma once

#include "DocumentExport.h"
#include "ExportFormats.h"

#include <QDialog>
#include <QString>

#include <memory>

class DocumentController;
class DocumentPrompts;
class MainWindowController;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// File > Export: a sheet on its window with the format, the content (for
// PDF and the images) and the file to write, typed or chosen with Browse….
// The file name's extension and the format always agree: choosing a format
// rewrites the extension, typing a known extension chooses its format.
// Export checks the target, asks before replacing a file, and stays open
// with the reason when the file was not written. One panel per window,
// kept, so the last format, content and folder are offered again.
class ExportPanel : public QDialog {
    Q_OBJECT

public:
    // Asks and reports through the controller's prompts.
    ExportPanel(MainWindowController& window, DocumentController& controller);
    ~ExportPanel() override;

    // Opens the panel for the window's document as it is now named.
    void begin();

    QLabel* labelFormat() const { return m_labelFormat; }
    QComboBox* popupButtonFormat() const { return m_popupButtonFormat; }
    QComboBox* popupButtonContentType() const { return m_popupButtonContentType; }
    QLineEdit* fileField() const { return m_fileField; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* exportButton() const;
    // Why the chosen format and content cannot be written, or empty.
    QString note() const;

    ExportFormat format() const;
    ExportContent content() const;
    // The file the export writes: the field's path with the format's
    // extension.
    QString target() const;

    // The writers; tests put in their own.
    void setWriters(std::unique_ptr<DocumentExport> writers);

    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void makeControls();
    void layOut();
    void selectFormat(int index);
    void selectContentType(int index);
    void fileNameEdited(const QString& text);
    void browse();
    // The enabled formats and contents, the content row, the note and
    // Export as the choice stands.
    void refresh();
    // The content popup set to what the window shows as the panel opens.
    void offerTheShownContent();
    void paintNoteSecondary();
    void connectWriters();
    DocumentPrompts& prompts() const;

    MainWindowController& m_window;
    DocumentController& m_controller;
    std::unique_ptr<DocumentExport> m_writers;
    QLabel* m_labelFormat = nullptr;
    QComboBox* m_popupButtonFormat = nullptr;
    QLabel* m_labelContent = nullptr;
    QComboBox* m_popupButtonContentType = nullptr;
    QLineEdit* m_fileField = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLabel* m_note = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // Where a bare file name goes: the folder offered when the panel opened.
    QString m_folder;
    // The folder of the last export, offered again.
    QString m_exportFolder;
    // The file the Browse dialog already asked to replace.
    QString m_replaceConfirmed;
    // The chart content chosen before the diagram's was offered, offered
    // again when the chart is shown.
    ExportContent m_chartContent = ExportContent::GanttChartAndOutline;
};
