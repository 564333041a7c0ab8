#include "GantTableCellDelegate.h"

#include "GantaTableModel.h"
#include "OutlineEdits.h"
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
#include <QPainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace {

const char* const EditedIndexProperty = "corvaneEditedIndex";

// Typing into the completion and cost fields: digits and one point, the
// value within the column's bounds.
class AmountValidator : public QValidator {
public:
    AmountValidator(double maximum, QObject* parent)
        : QValidator(parent)
        , m_maximum(maximum)
    {
    }
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        if (input.count(QLatin1Char('.')) > 1)
            return Invalid;
        for (QChar c : input) {
            if (!(c.isDigit() && c.unicode() <= '9') && c != QLatin1Char('.'))
                return Invalid;
        }
        const std::optional<double> value = OutlineEdits::readNumber(input);
        return value && *value > m_maximum ? Invalid : Acceptable;
    }

private:
    double m_maximum;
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
    if (column == GantaTableModel::StartColumn || column == GantaTableModel::EndColumn) {
        auto* editor = new QDateTimeEdit(parent);
        const ProjectSettings* settings = m_model->document() ? m_model->document()->projectSettings() : nullptr;
        editor->setDisplayFormat(!settings || settings->timeOfDay() ? QStringLiteral("dd.MM.yyyy HH:mm")
                                                                     : QStringLiteral("dd.MM.yyyy"));
        editor->setFrame(false);
        return editor;
    }
    auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!editor)
        editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(EditedIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    if (column == GantaTableModel::TitleColumn)
        editor->setMaxLength(OutlineEdits::MaxTitleLength);
    else if (column == GantaTableModel::CompletedColumn)
        editor->setValidator(new AmountValidator(100.0, editor));
    else if (column == GantaTableModel::TaskCostColumn)
        editor->setValidator(new AmountValidator(999999999.99, editor));
    return editor;
}

void GantTableCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* dates = qobject_cast<QDateTimeEdit*>(editor)) {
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
    if (index.column() == GantaTableModel::NotesColumn && index.data(Qt::EditRole).toString().isEmpty()
        && (option.state & QStyle::State_MouseOver)) {
        // Under the pointer an empty notes cell shows where a click adds one.
        paintCell(painter, option, index);
        painter->save();
        const QRect mark(option.rect.left() + 4, option.rect.center().y() - 5, 8, 10);
        painter->setPen(QColor(0xb0, 0x8d, 0x2a, 0x90));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(mark);
        painter->restore();
    } else if (index.column() == GantaTableModel::NotesColumn && !index.data(Qt::EditRole).toString().isEmpty()) {
        // A note mark in front of the note's first line.
        QStyleOptionViewItem shifted = option;
        painter->save();
        const QRect mark(option.rect.left() + 4, option.rect.center().y() - 5, 8, 10);
        painter->setPen(QColor(0xb0, 0x8d, 0x2a));
        painter->setBrush(QColor(0xf7, 0xe3, 0x8f));
        painter->drawRect(mark);
        painter->restore();
        shifted.rect.setLeft(option.rect.left() + 16);
        paintCell(painter, shifted, index);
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

void GantTableCellDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    // The style lays a cell's text out twice (to measure it, then to draw
    // it); a repaint after a re-dated plan draws hundreds of cells, so the
    // style draws the background and the text is drawn here, laid out once.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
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
    const QStaticText& shown = shownText(text, cell.font, area.width());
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
    painter->setFont(cell.font);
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
    return *m_shownTexts.insert(std::move(key), std::move(shown));
}

QSize GantTableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows stand beside the chart's rows, as high as they are.
    const RowOrganaizer* rows = m_model->rowOrganaizer();
    size.setHeight(std::max(1, static_cast<int>(rows ? rows->rowHeight() : 30.0)));
    return size;
}
