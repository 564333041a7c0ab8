#pragma once

#include <QDateTimeEdit>
#include <QPointer>

#include <functional>

class PDDatePickerPopoverController;
class QToolButton;

// The date field of the inspectors and the outline: a typed date field with a
// small calendar button at its right end that opens a popup calendar (F4 or
// Alt+Down does too). Every date the user sets, typed or picked in the popup,
// goes through the owner's validation callback, which may adjust it; dates set
// from code do not. A typed text that is not a date never replaces the value.
class PDDatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    // The owner's check of a date the user proposes; it may change `proposedDate`.
    using Validation = std::function<void(PDDatePicker* field, QDateTime& proposedDate)>;

    explicit PDDatePicker(QWidget* parent = nullptr);
    ~PDDatePicker() override;

    void setDelegate(Validation validation) { m_delegate = std::move(validation); }
    bool hasDelegate() const { return bool(m_delegate); }

    QToolButton* showPopoverButton() const { return m_showPopoverButton; }
    PDDatePickerPopoverController* datePickerViewController() const { return m_datePickerViewController; }
    // "icon_set_date_active" or "icon_set_date_inactive".
    QString buttonImageName() const;

    // Opens the popup calendar under `sender` (the button, or the field).
    void performClick(QWidget* sender);
    // The calendar's pick, taken over as if typed, when the field has an owner.
    void validateProposedDateValue(const QDateTime& proposedDate);
    void setDatePickerElements(QDateTimeEdit::Sections sections);
    QDateTimeEdit::Sections datePickerElements() const { return displayedSections(); }

    void sizeToFit();
    QSize sizeHint() const override;

    // A text whose date lies outside the field's range is not a date for this
    // field: it is never pulled onto the nearest bound, the old value stays.
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The ways a user changes the date; a change outside them came from code.
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void stepBy(int steps) override;

private:
    void applyAppearance();
    void placeButton();
    void userChangedDate(const QDateTime& dateTime);

    QToolButton* m_showPopoverButton = nullptr;
    PDDatePickerPopoverController* m_datePickerViewController = nullptr;
    Validation m_delegate;
    int m_appearance = -1;
    bool m_applyingValidation = false;
    int m_userEditing = 0;
    QDateTime m_lastDateTime;
    // A section was just filled and the cursor moved on by itself.
    bool m_advancedBySection = false;
};
