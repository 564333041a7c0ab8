#include "ExportPanel.h"

#include "CVDocument.h"
#include "DocumentController.h"
#include "MainWindowController.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Turns a popup's item on or off, its tooltip saying why it is off.
void enableItem(QComboBox* popup, int index, const QString& unavailable)
{
    auto* model = qobject_cast<QStandardItemModel*>(popup->model());
    Q_ASSERT(model);
    QStandardItem* item = model->item(index);
    item->setEnabled(unavailable.isEmpty());
    item->setToolTip(unavailable);
}

} // namespace

ExportPanel::ExportPanel(MainWindowController& window, DocumentController& controller)
    : QDialog(&window)
    , m_window(window)
    , m_controller(controller)
    , m_writers(std::make_unique<DocumentExport>(window))
{
    setObjectName(QStringLiteral("ExportPanel"));
    setWindowTitle(tr("Export file"));
    // A sheet of its window: the other windows stay at hand.
    setWindowModality(Qt::WindowModal);

    makeControls();
    layOut();
    connect(m_popupButtonFormat, &QComboBox::currentIndexChanged, this, &ExportPanel::selectFormat);
    connect(m_popupButtonContentType, &QComboBox::currentIndexChanged, this, &ExportPanel::selectContentType);
    connect(m_fileField, &QLineEdit::textEdited, this, &ExportPanel::fileNameEdited);
    connect(m_browseButton, &QPushButton::clicked, this, &ExportPanel::browse);
    connectWriters();
    refresh();
}

void ExportPanel::connectWriters()
{
    m_writers->setProgressParent(this);
    m_writers->setReplaceQuestion([this](QStringList paths) {
        // The file dialog asked about the chosen file already.
        paths.removeAll(m_replaceConfirmed);
        return paths.isEmpty() || prompts().confirmReplaceSiblings(this, paths);
    });
}

ExportPanel::~ExportPanel() = default;

void ExportPanel::makeControls()
{
    m_popupButtonFormat = new QComboBox(this);
    m_popupButtonFormat->setObjectName(QStringLiteral("popupButtonFormat"));
    m_popupButtonFormat->addItems(ExportFormats::buttonItems());
    m_popupButtonContentType = new QComboBox(this);
    m_popupButtonContentType->setObjectName(QStringLiteral("popupButtonContentType"));
    for (const QString& title : ExportFormats::contentTitles())
        m_popupButtonContentType->addItem(tr(title.toUtf8().constData()));
    m_fileField = new QLineEdit(this);
    m_fileField->setObjectName(QStringLiteral("exportFile"));
    m_fileField->setMinimumWidth(360);
    m_browseButton = new QPushButton(tr("Browse…"), this);
    m_browseButton->setObjectName(QStringLiteral("exportBrowse"));
    m_browseButton->setAutoDefault(false);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("exportNote"));
    m_note->setWordWrap(true);
    paintNoteSecondary();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_buttons->addButton(tr("Export"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ExportPanel::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The labels right-aligned before their controls, the note and the buttons
// below; the panel grows and shrinks with the content row and the note.
void ExportPanel::layOut()
{
    auto* form = new QFormLayout();
    form->setLabelAlignment(Qt::AlignRight);
    m_labelFormat = new QLabel(tr("%1:").arg(tr("Formats")), this);
    form->addRow(m_labelFormat, m_popupButtonFormat);
    m_labelContent = new QLabel(tr("%1:").arg(tr("Content")), this);
    form->addRow(m_labelContent, m_popupButtonContentType);
    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(m_fileField, 1);
    fileRow->addWidget(m_browseButton);
    form->addRow(tr("%1:").arg(tr("File")), fileRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(m_buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ExportPanel::begin()
{
    CVDocument& document = *m_window.document();
    // The folder of the last export, else the document's own (which a Save
    // As since the panel was made may have moved).
    m_folder = !m_exportFolder.isEmpty() ? m_exportFolder
        : document.fileURL().isEmpty()   ? QDir::homePath()
                                         : QFileInfo(document.fileURL()).absolutePath();
    m_fileField->setText(QDir(m_folder).filePath(document.displayName() + u'.' + ExportFormats::extension(format())));
    m_replaceConfirmed.clear();
    offerTheShownContent();
    refresh();
    m_fileField->setFocus();
    open();
}

void ExportPanel::offerTheShownContent()
{
    // What the window shows is what the user means to export: the diagram
    // while it is shown, else the chart content last chosen.
    const bool network = m_window.networkShown();
    const ExportContent shown = network ? ExportContent::NetworkDiagram : m_chartContent;
    if (!network && content() != ExportContent::NetworkDiagram)
        return;
    if (network && content() != ExportContent::NetworkDiagram)
        m_chartContent = content();
    if (ExportFormats::contentUnavailable(shown, m_writers->availability()).isEmpty())
        m_popupButtonContentType->setCurrentIndex(static_cast<int>(shown));
}

QPushButton* ExportPanel::exportButton() const
{
    for (QAbstractButton* button : m_buttons->buttons())
        if (m_buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

QString ExportPanel::note() const
{
    return ExportFormats::exportUnavailable(format(), content(), m_writers->availability());
}

ExportFormat ExportPanel::format() const
{
    return ExportFormats::formatFromIndex(m_popupButtonFormat->currentIndex());
}

ExportContent ExportPanel::content() const
{
    return ExportFormats::contentFromIndex(m_popupButtonContentType->currentIndex());
}

QString ExportPanel::target() const
{
    const QString typed = m_fileField->text().trimmed();
    if (typed.isEmpty())
        return {};
    const QString path = QDir::isAbsolutePath(typed) ? typed : QDir(m_folder).filePath(typed);
    return ExportFormats::fileNameWithFormat(QDir::cleanPath(path), format());
}

void ExportPanel::setWriters(std::unique_ptr<DocumentExport> writers)
{
    Q_ASSERT(writers);
    m_writers = std::move(writers);
    connectWriters();
    refresh();
}

void ExportPanel::accept()
{
    if (!note().isEmpty())
        return;
    const QString path = target();
    if (const QString refused = ExportFormats::refusal(path, m_window.document()->fileURL()); !refused.isEmpty()) {
        prompts().showError(this, refused);
        return;
    }
    // A picture may be written as several files: its writer asks once about
    // all it would replace.
    const bool picture = format() == ExportFormat::PNG || format() == ExportFormat::TIFF
        || format() == ExportFormat::JPEG;
    if (!picture && ExportFormats::asksToReplace(path) && path != m_replaceConfirmed) {
        // Its window may be closed from another window while the question
        // stands, and this panel with it.
        const QPointer<ExportPanel> alive(this);
        if (!prompts().confirmReplace(this, path) || !alive)
            return;
    }
    // The progress dialog lets events through: the window, and this panel
    // with it, may be closed from another window while the export runs.
    const QPointer<ExportPanel> alive(this);
    const DocumentExport::Result written = m_writers->write(format(), content(), path);
    if (written.cancelled || !alive)
        return;
    if (!written.ok) {
        // The panel stays open, so another place or format is one step away.
        prompts().showError(this, written.error);
        return;
    }
    m_exportFolder = QFileInfo(path).absolutePath();
    QDialog::accept();
    if (!written.notes.isEmpty())
        prompts().showExportNotes(&m_window, written.notes);
}

void ExportPanel::selectFormat(int index)
{
    const QString typed = m_fileField->text();
    if (!QFileInfo(typed.trimmed()).fileName().isEmpty())
        m_fileField->setText(ExportFormats::fileNameWithFormat(typed, ExportFormats::formatFromIndex(index)));
    refresh();
}

void ExportPanel::selectContentType(int)
{
    refresh();
}

void ExportPanel::fileNameEdited(const QString& text)
{
    // The name keeps what was typed; only the format follows it.
    if (const std::optional<ExportFormat> named = ExportFormats::formatForFileName(text.trimmed())) {
        const QSignalBlocker quiet(m_popupButtonFormat);
        m_popupButtonFormat->setCurrentIndex(static_cast<int>(*named));
    }
    refresh();
}

void ExportPanel::browse()
{
    const ExportFormat chosen = format();
    const QString path =
        prompts().exportPath(this, target(), ExportFormats::nameFilter(chosen), ExportFormats::extension(chosen));
    if (path.isEmpty())
        return;
    m_fileField->setText(path);
    fileNameEdited(path);
    // The file dialog asked before choosing a file that is there.
    m_replaceConfirmed = ExportFormats::asksToReplace(target()) ? target() : QString();
}

void ExportPanel::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintNoteSecondary();
}

void ExportPanel::paintNoteSecondary()
{
    // The window's text, lighter: readable on a light and a dark desktop
    // alike, whatever secondary colour the desktop's palette has.
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6f);
    QPalette note = m_note->palette();
    note.setColor(QPalette::WindowText, secondary);
    m_note->setPalette(note);
}

DocumentPrompts& ExportPanel::prompts() const
{
    return m_controller.prompts();
}

void ExportPanel::refresh()
{
    const ExportAvailability availability = m_writers->availability();
    for (int i = 0; i < ExportFormats::FormatCount; ++i)
        enableItem(m_popupButtonFormat, i,
                   ExportFormats::formatUnavailable(ExportFormats::formatFromIndex(i), availability));
    for (int i = 0; i < ExportFormats::ContentCount; ++i)
        enableItem(m_popupButtonContentType, i,
                   ExportFormats::contentUnavailable(ExportFormats::contentFromIndex(i), availability));
    const bool picture = ExportFormats::isPicture(format());
    m_labelContent->setVisible(picture);
    m_popupButtonContentType->setVisible(picture);
    const QString why = note();
    m_note->setText(why);
    m_note->setVisible(!why.isEmpty());
    if (QPushButton* button = exportButton())
        button->setEnabled(why.isEmpty() && !m_fileField->text().trimmed().isEmpty());
    m_fileField->setToolTip(target());
}
