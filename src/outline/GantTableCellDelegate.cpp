#include "GantTableCellDelegate.h"

#include "ChartSizes.h"
#include "DateHelper.h"
#include "GantaTableModel.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineEdits.h"
#include "PDDatePicker.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "ThemedPainting.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QTimeZone>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace {

const char* const EditedIndexProperty = "corvaneEditedIndex";
const char* const ApplyingDateProperty = "corvaneApplyingDate";

// Typing and pasting into the completion and cost fields: each change must
// start with a digit or a point (only a pasted text's first character is
// looked at, so "7x" is taken and read as 7 at the end), the text keeps at
// most one point, and its leading number stays within the column's bounds.
class AmountValidator : public QValidator {
public:
    AmountValidator(double maximum, QLineEdit* field)
        : QValidator(field)
        , m_maximum(maximum)
        , m_last(field->text())
    {
        // The field has taken the text: the next change is measured from it.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
    }
    State validate(QString& input, int&) const override
    {
        if (input == m_last)
            return Acceptable;
        // The change is what lies between the common start and end.
        qsizetype prefix = 0;
        while (prefix < input.size() && prefix < m_last.size() && input.at(prefix) == m_last.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < input.size() - prefix && suffix < m_last.size() - prefix
               && input.at(input.size() - 1 - suffix) == m_last.at(m_last.size() - 1 - suffix))
            ++suffix;
        const QString replacement = input.mid(prefix, input.size() - prefix - suffix);
        if (!replacement.isEmpty() && !QStringLiteral("0123456789.").contains(replacement.at(0)))
            return Invalid;
        if (input.count(QLatin1Char('.')) > 1)
            return Invalid;
        qsizetype end = 0;
        while (end < input.size()
               && ((input.at(end).isDigit() && input.at(end).unicode() <= '9') || input.at(end) == QLatin1Char('.')))
            ++end;
        const double leading = input.left(end).toDouble();
        return leading > m_maximum ? Invalid : Acceptable;
    }

private:
    double m_maximum;
    QString m_last;
};

// Titles: a change that would make one longer than the limit is refused
// whole, a pasted text is never cut.
class TitleValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.size() > OutlineEdits::MaxTitleLength ? Invalid : Acceptable;
    }
};

bool isTextChecked(int column)
{
    return column == GantaTableModel::DurationColumn || column == GantaTableModel::EffortColumn
        || column == GantaTableModel::PrerequisiteColumn || column == GantaTableModel::DependentsColumn;
}

} // namespace

GantTableCellDelegate::GantTableCellDelegate(GantaTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QWidget* GantTableCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const int column = index.column();
    if (column == GantaTableModel::StartColumn || column == GantaTableModel::EndColumn)
        return createDateEditor(parent, index);
    auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!editor)
        editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(EditedIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    if (column == GantaTableModel::TitleColumn)
        editor->setValidator(new TitleValidator(editor));
    else if (column == GantaTableModel::CompletedColumn)
        editor->setValidator(new AmountValidator(100.0, editor));
    else if (column == GantaTableModel::TaskCostColumn)
        editor->setValidator(new AmountValidator(999999999.99, editor));
    return editor;
}

QWidget* GantTableCellDelegate::createDateEditor(QWidget* parent, const QModelIndex& index) const
{
    auto* editor = new PDDatePicker(parent);
    // The cell's own font, so the date keeps its width when the field opens.
    editor->setFont(parent->font());
    const ProjectSettings* settings = m_model->document() ? m_model->document()->projectSettings() : nullptr;
    const bool timeOfDay = GantaTableModel::showsTimeOfDay(settings);
    editor->setDatePickerElements(timeOfDay ? QDateTimeEdit::DateSections_Mask | QDateTimeEdit::HourSection
                                                  | QDateTimeEdit::MinuteSection
                                            : QDateTimeEdit::DateSections_Mask);
    // The field keeps the look of the cell it opens on: the locale's short
    // date, which also keeps day and month where the user reads them.
    editor->setLocale(DateHelper::locale());
    editor->setDisplayFormat(GantaTableModel::dateFormat(settings));
    // Each date the user sets (typed and committed, stepped with the arrows
    // or picked in the calendar) is stored at once as an undo step of its
    // own; the field then shows the date the plan gave the item.
    const QPersistentModelIndex edited(index);
    GantaTableModel* model = m_model;
    editor->setDelegate([model, edited, limited = false](PDDatePicker* field, QDateTime& proposed) mutable {
        if (!edited.isValid())
            return;
        TaskProtocolMTG* item = model->itemOf(edited);
        if (!item)
            return;
        // The item's limit holds from the first change on.
        if (!limited) {
            limited = true;
            const std::optional<double> limit =
                edited.column() == GantaTableModel::StartColumn ? item->minStartDate() : item->maxEndDate();
            if (limit) {
                const QDateTime zoned = GantaTableModel::dateTimeOf(*limit);
                const QDateTime wall(zoned.date(), zoned.time());
                if (edited.column() == GantaTableModel::StartColumn)
                    field->setMinimumDateTime(wall);
                else
                    field->setMaximumDateTime(wall);
            }
        }
        const QDateTime shown = edited.data(Qt::EditRole).toDateTime();
        const QDateTime date(proposed.date(), proposed.time(), DateHelper::timeZone());
        if (date != shown) {
            field->setProperty(ApplyingDateProperty, true);
            model->setData(edited, date, Qt::EditRole);
            field->setProperty(ApplyingDateProperty, false);
        }
        const QDateTime stored = edited.data(Qt::EditRole).toDateTime();
        if (stored.isValid())
            proposed = QDateTime(stored.date(), stored.time());
    });
    return editor;
}

void GantTableCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* dates = qobject_cast<QDateTimeEdit*>(editor)) {
        // The field's own change is being stored; it takes the stored date
        // itself afterwards.
        if (dates->property(ApplyingDateProperty).toBool())
            return;
        const QDateTime value = index.data(Qt::EditRole).toDateTime();
        // The field shows the plan's time zone's wall clock.
        dates->setDateTime(QDateTime(value.date(), value.time()));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The model's rows change while the user types (the plan re-dates,
        // a late repaint arrives): what was typed stays.
        if (line->isModified())
            return;
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GantTableCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* dates = qobject_cast<QDateTimeEdit*>(editor)) {
        // A date typed but not yet committed in the field (Tab leaves it
        // without Return) is read now.
        dates->interpretText();
        // An untouched field keeps the date to the second.
        const QDateTime shown = index.data(Qt::EditRole).toDateTime();
        const QDateTime typed(dates->date(), dates->time(), shown.timeZone());
        if (typed != shown)
            model->setData(index, typed, Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GantTableCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool commits = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const QModelIndex index = line->property(EditedIndexProperty).value<QPersistentModelIndex>();
        const bool returns = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (returns && index.isValid() && index.column() == GantaTableModel::TitleColumn) {
            emit commitData(line);
            emit closeEditor(line, QAbstractItemDelegate::NoHint);
            emit titleReturned();
            return true;
        }
        if (key->key() == Qt::Key_Backspace && line->text().isEmpty() && index.isValid()) {
            // Backspace in any empty line field deletes the selected items, as
            // Delete in the chart does; the field closes without storing.
            emit closeEditor(line, QAbstractItemDelegate::RevertModelCache);
            NotificationCenter::defaultCenter().post(Notifications::GDeleteTask, QVariant(), m_model->document());
            return true;
        }
        const bool arrow = (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool spans = index.isValid()
            && (index.column() == GantaTableModel::DurationColumn || index.column() == GantaTableModel::EffortColumn);
        if (arrow && spans) {
            // The arrows step the value by one unit, each step an undo step
            // of its own; the field stays open on the model's new value.
            // Like every other cell edit, the step runs in the model's change
            // batch, so each re-dated row is laid out once.
            TaskProtocolMTG* item = m_model->itemOf(index);
            const bool duration = index.column() == GantaTableModel::DurationColumn;
            const bool up = key->key() == Qt::Key_Up;
            if (item && m_model->runEdit([&] { return OutlineEdits::stepSpan(*item, duration, up); })) {
                line->setText(index.data(Qt::EditRole).toString());
                line->setModified(false);
                line->selectAll();
            }
            return true;
        }
        if (arrow && index.isValid() && index.column() == GantaTableModel::TitleColumn) {
            // The caret goes on to the title of the row above or below.
            const QPersistentModelIndex from(index);
            const int caret = line->cursorPosition();
            emit titleArrowed(line, from, key->key() == Qt::Key_Up, caret);
            return true;
        }
        if (commits && index.isValid() && isTextChecked(index.column())) {
            const QString error = m_model->checkEditText(index, line->text());
            if (!error.isEmpty()) {
                line->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #d9534f; }"));
                line->setToolTip(error);
                QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), error, line);
                emit textRefused(line, error);
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GantTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (index.column() == GantaTableModel::CompletedColumn) {
        // The completion shows as a thin bar under its text.
        const TaskProtocolMTG* item = m_model->itemOf(index);
        const double done = item ? std::clamp(static_cast<double>(item->complited()), 0.0, 100.0) : 0.0;
        if (done > 0.0) {
            const QRect cell = option.rect.adjusted(4, option.rect.height() - 5, -4, -2);
            painter->save();
            painter->fillRect(cell, QColor(0xe4, 0xe7, 0xeb));
            painter->fillRect(QRect(cell.topLeft(), QSize(static_cast<int>(cell.width() * done / 100.0), cell.height())),
                              QColor(0x4a, 0x90, 0xd9));
            painter->restore();
        }
    }
    if (index.column() == GantaTableModel::NotesColumn) {
        // The note mark: for an item with notes, and faintly under the
        // pointer to show where a click adds one; the notes themselves show
        // in the popover and the tooltip.
        paintCell(painter, option, index, false);
        const bool hasNotes = !index.data(Qt::EditRole).toString().isEmpty();
        if (hasNotes || (index == m_hovered && (option.state & QStyle::State_MouseOver))) {
            static const QIcon note(QStringLiteral(":/images/icon_diagram_note.svg"));
            const QSize size(12, 12);
            const QRect place(QPoint(option.rect.left() + 4, option.rect.center().y() - size.height() / 2 + 1), size);
            painter->save();
            painter->setOpacity(hasNotes ? 1.0 : 0.35);
            note.paint(painter, place);
            painter->restore();
        }
    } else {
        paintCell(painter, option, index);
    }
    // A faint line between columns keeps right-aligned amounts apart from
    // the link text beside them; the theme's, so it stays faint in the dark.
    painter->save();
    painter->setPen(ThemedPainting::color(QStringLiteral("TableSeperatorColor")));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

void GantTableCellDelegate::paintDisclosure(QPainter* painter, const QRect& branch, bool open)
{
    static const QIcon folded(QStringLiteral(":/images/Group_folded.svg"));
    static const QIcon unfolded(QStringLiteral(":/images/Group_unfolded.svg"));
    const QSize size(10, 10);
    const QRect place(branch.center() - QPoint(size.width() / 2 - 1, size.height() / 2 - 1), size);
    (open ? unfolded : folded).paint(painter, place);
}

void GantTableCellDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index, bool withText) const
{
    // The style lays a cell's text out twice (to measure it, then to draw
    // it); a repaint after a re-dated plan draws hundreds of cells, so the
    // style draws the background and the text is drawn here, laid out once.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = withText ? cell.text : QString();
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (cell.state & QStyle::State_HasFocus
        || cell.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    else
        // Without text, mark, icon or focus frame the item is its background.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    if (text.isEmpty())
        return;
    const QRect area = cell.rect.adjusted(4, 0, -4, 0);
    if (area.width() <= 0)
        return;
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // A cell's own font (the groups' bold titles) sets only what it
    // changes; taken as it is, a painter on another device (a PDF at 72
    // dots an inch) would fill in that device's size for the rest.
    QFont font = cell.font;
    font.setResolveMask(QFont::AllPropertiesResolved);
    const QStaticText& shown = shownText(text, font, area.width());
    const QSizeF size = shown.size();
    const Qt::Alignment align = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    qreal x = area.left();
    if (align & Qt::AlignRight)
        x = area.left() + area.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2.0;
    const qreal y = area.top() + (area.height() - size.height()) / 2.0;
    const QFont oldFont = painter->font();
    const QPen oldPen = painter->pen();
    painter->setFont(font);
    painter->setPen(cell.state & QStyle::State_Selected ? cell.palette.color(group, QPalette::HighlightedText)
                                                        : cell.palette.color(group, QPalette::Text));
    painter->drawStaticText(QPointF(x, y), shown);
    painter->setPen(oldPen);
    painter->setFont(oldFont);
}

const QStaticText& GantTableCellDelegate::shownText(const QString& text, const QFont& font, int width) const
{
    auto known = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (known == m_fonts.end()) {
        // Fonts come and go with the application's (bold titles, a new
        // size): a few are kept, then all start again.
        if (m_fonts.size() >= 8) {
            m_fonts.clear();
            m_shownTexts.clear();
        }
        m_fonts.push_back(font);
        known = m_fonts.end() - 1;
    }
    ShownTextKey key{text, width, static_cast<int>(known - m_fonts.begin())};
    if (const auto found = m_shownTexts.constFind(key); found != m_shownTexts.cend())
        return *found;
    // The rows in view and what was scrolled past lately; a plan scrolled
    // through from end to end starts the list again now and then.
    if (m_shownTexts.size() >= 4096)
        m_shownTexts.clear();
    // One line: breaks show as spaces, as drawing the text on one line did.
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    QStaticText shown(QFontMetrics(font).elidedText(line, Qt::ElideRight, width));
    shown.setTextFormat(Qt::PlainText);
    shown.setPerformanceHint(QStaticText::AggressiveCaching);
    shown.prepare(QTransform(), font);
    return *m_shownTexts.insert(key, shown);
}

QSize GantTableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows stand beside the chart's rows, as high as they are.
    const RowOrganaizer* rows = m_model->rowOrganaizer();
    size.setHeight(std::max(1, static_cast<int>(rows ? rows->rowHeight() : ChartSizes::defaultRowHeight)));
    return size;
}
