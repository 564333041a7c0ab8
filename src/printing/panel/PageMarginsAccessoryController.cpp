/*
 * Builds a form of four margin fields that share one margins model, with a label for errors under
 * them. An accepted edit clears the label and emits previewChanged; a refused text fills the label
 * and emits nothing, since no margin changed.
 */
#include "PageMarginsAccessoryController.h"

#include "MargeField.h"

#include <QFormLayout>
#include <QLabel>

PageMarginsAccessoryController::PageMarginsAccessoryController(ProjectDocument* printDocument,
                                                               ProjectDocument* mainDocument, PrintInfo& info,
                                                               const QLocale& locale, QWidget* parent)
    : QWidget(parent)
    , m_model(printDocument, mainDocument, info, locale)
{
    setWindowTitle(tr("Page Margins"));
    using Side = PageMarginsModel::Side;
    const struct {
        Side side;
        const char* name;
        const char* title;
    } fields[] = {
        {Side::Top, "topMargeTextField", QT_TR_NOOP("Top")},
        {Side::Bottom, "bottomMargeTextField", QT_TR_NOOP("Bottom")},
        {Side::Left, "leftMargeTextField", QT_TR_NOOP("Left")},
        {Side::Right, "rightMargeTextField", QT_TR_NOOP("Right")},
    };
    auto* form = new QFormLayout(this);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    for (const auto& entry : fields) {
        auto* field = new MargeField(m_model, entry.side, this);
        field->setObjectName(QString::fromLatin1(entry.name));
        // The side's number is the index margeField() reads, so the Side values have to stay
        // within 0 to 3.
        m_fields[static_cast<int>(entry.side)] = field;
        form->addRow(tr(entry.title), field);
        connect(field, &MargeField::margeChanged, this, [this] {
            m_errorLabel->clear();
            emit previewChanged();
        });
        connect(field, &MargeField::refused, m_errorLabel, [this](const QString& error) {
            m_errorLabel->setText(error);
        });
    }
    form->addRow(m_errorLabel);
}

void PageMarginsAccessoryController::reload()
{
    // The model goes first, because refresh() shows just what the model holds. An error already
    // shown under the fields stays.
    m_model.reload();
    for (MargeField* field : m_fields)
        field->refresh();
}
