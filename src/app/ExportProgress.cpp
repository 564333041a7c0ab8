#include "ExportProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>

ExportProgress::ExportProgress(QWidget* parent, const QString& path, int delay)
    : m_parent(parent)
    , m_path(path)
    , m_delay(delay)
{
}

ExportProgress::~ExportProgress()
{
    delete m_dialog.data();
}

PageImageWriter::Progress ExportProgress::callback()
{
    return [this](int done, int total) { return report(done, total); };
}

bool ExportProgress::report(int done, int total)
{
    if (total <= 1)
        return true;
    if (!m_made) {
        if (!m_parent)
            return false;
        m_made = true;
        auto* dialog = new QProgressDialog(m_parent);
        dialog->setObjectName(QStringLiteral("exportProgress"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setWindowTitle(QObject::tr("Export file"));
        dialog->setLabelText(
            QObject::tr("Exporting “%1”…").arg(QDir::toNativeSeparators(QFileInfo(m_path).fileName())));
        // Closed by this object, not by reaching the end: the last file is
        // still to be put in place then.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(m_delay);
        m_bar = new QProgressBar;
        dialog->setBar(m_bar);
        dialog->setRange(0, total);
        m_dialog = dialog;
        dialog->setValue(0);
    }
    // The window was closed while the dialog stood.
    if (!m_dialog)
        return false;
    // Once shown, QProgressDialog::setValue runs events itself, where the
    // dialog may be deleted under it: the bar is set directly then.
    if (!m_shown)
        m_dialog->setValue(done);
    else if (m_bar)
        m_bar->setValue(done);
    // Until the dialog shows, the window takes no input: the export runs on
    // as one step. Once it shows, it holds the window, and Cancel is heard.
    if (m_dialog && m_dialog->isVisible()) {
        m_shown = true;
        QCoreApplication::processEvents();
    }
    // Cancel hides the dialog; so does its window closing, which may also
    // delete it.
    const auto windowClosed = [this] {
        for (QWidget* window = m_dialog->parentWidget(); window; window = window->parentWidget())
            if (!window->isVisible())
                return true;
        return false;
    };
    const bool closed = !m_dialog || (m_shown && (!m_dialog->isVisible() || windowClosed()));
    return !closed && !m_dialog->wasCanceled();
}

QProgressDialog* ExportProgress::dialog() const
{
    return m_dialog;
}
