#pragma once

#include <QDate>
#include <QFrame>

#include <functional>
#include <optional>

class PDDatePicker;

// The popup date picker of the exceptions table's date cells. Its bounds are
// the date field's range; a pick on another day than the one shown is
// reported at once and the popup stays open until a click elsewhere.
class RVExceptionsDatePicker : public QFrame {
    Q_OBJECT
public:
    explicit RVExceptionsDatePicker(QWidget* parent = nullptr);

    PDDatePicker* datePicker() const { return m_datePicker; }
    // None removes the bound.
    void setMinDate(std::optional<QDate> date);
    void setMaxDate(std::optional<QDate> date);
    // None leaves the field as it is.
    void setDate(std::optional<QDate> date);
    void setChangeDate(std::function<void(const QDate&)> block) { m_changeDate = std::move(block); }
    // Opens below `anchor` (a rectangle in global coordinates).
    void showBelow(const QRect& anchor);

private:
    void proposed(const QDateTime& date);

    PDDatePicker* m_datePicker = nullptr;
    QDate m_shownDate;
    std::function<void(const QDate&)> m_changeDate = [](const QDate&) {};
};
