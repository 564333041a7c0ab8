/*
 * Edits a link row's title in a plain line field whose validator grades each change by the shared
 * title rules. The finished text goes to the model, which has the last word.
 */
#include "TITaskNameCellView.h"

#include "FieldReading.h"
#include "ThemedPainting.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class TitleValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        switch (InspectorFields::validateTitle(input)) {
        case InspectorFields::InputState::Acceptable:
            return Acceptable;
        case InspectorFields::InputState::Intermediate:
            return Intermediate;
        case InspectorFields::InputState::Invalid:
            // Falls through to Invalid, which makes the line edit drop the change. Intermediate
            // text may stay in the field, but it does not count as finished input.
            break;
        }
        return Invalid;
    }
};

} // namespace

QWidget* TITaskNameCellView::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(ThemedPainting::systemFont(13));
    // A line edit does not own its validator; the editor as parent deletes it.
    editor->setValidator(new TitleValidator(editor));
    return editor;
}

void TITaskNameCellView::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TITaskNameCellView::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The model refuses what the title rules refuse and says why.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}
