/*
 * Shows one margin of a shared model as text and passes edits back to it, by typing or by
 * stepping. The model holds the value: after each edit the field is filled from it again, then
 * margeChanged or refused is emitted.
 */
#include "MargeField.h"

#include <QLineEdit>

MargeField::MargeField(PageMarginsModel& model, PageMarginsModel::Side side, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_model(model)
    , m_side(side)
{
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &MargeField::commit);
    refresh();
}

void MargeField::refresh()
{
    lineEdit()->setText(m_model.margeText(m_side));
}

void MargeField::stepBy(int steps)
{
    // Steps from the model's margin, so text typed but not committed is replaced.
    m_model.setMarge(m_side, m_model.marge(m_side) + steps * m_model.stepperIncrement());
    refresh();
    emit margeChanged();
}

QValidator::State MargeField::validate(QString&, int&) const
{
    // Any text may be typed; it is read when the editing ends.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled MargeField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    const double marge = m_model.marge(m_side);
    if (marge > 0.0)
        enabled |= StepDownEnabled;
    if (marge < m_model.maximumMarge(m_side))
        enabled |= StepUpEnabled;
    return enabled;
}

void MargeField::commit()
{
    const QString typed = lineEdit()->text();
    // Leaving an untouched field also ends the editing; nothing is written or signalled then.
    if (typed == m_model.margeText(m_side))
        return;
    const QString error = m_model.setMargeText(m_side, typed);
    refresh();
    if (!error.isEmpty()) {
        emit refused(error);
        return;
    }
    emit margeChanged();
}
