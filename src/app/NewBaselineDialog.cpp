/*
 * Asks for the name of a new baseline and stores the baseline through BaselineCommands. An edit of
 * the field runs validate(), which sets the OK button by the name check and shows what note()
 * answers; the constructor runs it once for the offered name. OK leads to accept(), which checks
 * the name again, stores the baseline and closes the sheet, after which the caller reads
 * storedName() and error(). The dialog holds the document by reference, so the document must
 * outlive it.
 */
#include "NewBaselineDialog.h"

#include "BaselineCommands.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewBaselineDialog::NewBaselineDialog(CVDocument& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("NewBaselineDialog"));
    setWindowTitle(tr("Set Baseline"));
    // A sheet of its window: the other windows stay at hand.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Add a new baseline"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* description = new QLabel(tr("You can compare the current actual schedule to past baselines"), this);
    description->setWordWrap(true);
    layout->addWidget(description);

    auto* form = new QFormLayout();
    m_name = new QLineEdit(BaselineCommands::defaultBaselineName(document), this);
    m_name->setObjectName(QStringLiteral("baselineName"));
    m_name->setMaxLength(BaselineCommands::MaxNameLength - 1);
    m_name->setMinimumWidth(280);
    m_name->selectAll();
    form->addRow(tr("%1:").arg(tr("Save baseline as")), m_name);
    layout->addLayout(form);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("baselineNameNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK runs the override below although QDialog's is named here.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    // Connected once the note label and the buttons exist, since validate() uses both. The offered
    // name was set before this connection, hence the direct call that follows.
    connect(m_name, &QLineEdit::textChanged, this, [this] { validate(); });
    validate();
}

QString NewBaselineDialog::note() const
{
    const QString text = m_name->text();
    if (QString problem = BaselineCommands::newBaselineNameProblem(text, m_document); !problem.isEmpty())
        return problem;
    const QString stored = BaselineCommands::nameForNewBaseline(text, m_document);
    if (text.trimmed().isEmpty())
        return tr("The baseline will be stored as “%1”.").arg(stored);
    // Outer blanks are left out of the comparison: “ Plan ” stored as “Plan” brings no note.
    if (stored != text.trimmed())
        return tr("A baseline of that name exists; this one will be stored as “%1”.").arg(stored);
    return {};
}

void NewBaselineDialog::validate()
{
    const bool refused = !BaselineCommands::newBaselineNameProblem(m_name->text(), m_document).isEmpty();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!refused);
    const QString text = note();
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void NewBaselineDialog::accept()
{
    // A refused name keeps the sheet open (OK is disabled for it; Return too).
    if (!BaselineCommands::newBaselineNameProblem(m_name->text(), m_document).isEmpty())
        return;
    const std::optional<QString> stored = BaselineCommands::projectSetBaseline(m_document, m_name->text(), &m_error);
    // A failed store leaves this name empty and still closes the sheet, so the caller must look at
    // it before taking the baseline as kept.
    m_storedName = stored.value_or(QString());
    QDialog::accept();
}
