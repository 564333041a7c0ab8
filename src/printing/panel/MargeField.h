#pragma once

#include "PageMarginsModel.h"

#include <QAbstractSpinBox>

// One margin of the Page Margins page: a text field that reads typed
// lengths in the user's unit ("2,5 cm", "1 ft 6 in") with a stepper beside
// it. Whatever is typed is checked when the editing ends: a length is
// clamped by the model; a text that is no length is refused, the field
// shows the margin again and the model is not touched.
class MargeField : public QAbstractSpinBox {
    Q_OBJECT
public:
    MargeField(PageMarginsModel& model, PageMarginsModel::Side side, QWidget* parent = nullptr);

    PageMarginsModel::Side side() const { return m_side; }
    // Shows the margin the model holds.
    void refresh();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void margeChanged();
    // A typed text was no length: the message says what to type.
    void refused(const QString& error);

protected:
    StepEnabled stepEnabled() const override;

private:
    void commit();

    PageMarginsModel& m_model;
    PageMarginsModel::Side m_side;
};
