/*
 * Ties the scale, page count and content type widgets to a content model and the printed view. A
 * user's edit goes through a setter into the model, then changed() fills all fields from the model
 * and emits previewChanged, because one value moves the others. When the printed region changes,
 * the model must get the new frame first, then the stepper limits are set, then the fields are
 * filled.
 */
#include "PrintContentAccessoryController.h"

#include "PrintableView.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

int fieldValue(qint64 count)
{
    // Clamped before the cast, so 3,000,000,000 pages show as 2,147,483,647 instead of wrapping to
    // a negative number.
    return static_cast<int>(std::clamp<qint64>(count, 0, INT_MAX));
}

QSpinBox* pagesField(const QString& name)
{
    auto* field = new QSpinBox;
    field->setObjectName(name);
    // A count takes effect when it is committed, not at each keystroke.
    field->setKeyboardTracking(false);
    // fieldValue can give 0, and a higher minimum would show a count the model does not hold.
    field->setMinimum(0);
    return field;
}

} // namespace

PrintContentAccessoryController::PrintContentAccessoryController(PrintableView& printView,
                                                                 ProjectDocument* printDocument,
                                                                 ProjectDocument* mainDocument, PrintInfo& info,
                                                                 bool contentTypes, QWidget* parent)
    : QWidget(parent)
    , m_printView(printView)
    , m_model(printDocument, mainDocument, info)
{
    setWindowTitle(tr("Content"));
    // The layout has to be on the widget before buildContentTypes runs, which adds its buttons
    // through box->layout().
    auto* layout = new QVBoxLayout(this);
    if (contentTypes)
        buildContentTypes(this);

    auto* form = new QFormLayout;
    m_scaleTextField = new QDoubleSpinBox;
    m_scaleTextField->setObjectName(QStringLiteral("scaleTextField"));
    m_scaleTextField->setKeyboardTracking(false);
    m_scaleTextField->setRange(PrintInfo::MinimumScale, PrintInfo::MaximumScale);
    m_scaleTextField->setDecimals(4);
    m_scaleTextField->setSingleStep(0.1);
    form->addRow(tr("Content scaling"), m_scaleTextField);
    form->addRow(new QLabel(tr("Pages")));
    m_widthTextField = pagesField(QStringLiteral("widthTextField"));
    m_heightTextField = pagesField(QStringLiteral("heightTextField"));
    form->addRow(tr("Width"), m_widthTextField);
    form->addRow(tr("Height"), m_heightTextField);
    m_totalTextField = new QLineEdit;
    m_totalTextField->setObjectName(QStringLiteral("totalTextField"));
    m_totalTextField->setReadOnly(true);
    form->addRow(tr("Total"), m_totalTextField);
    layout->addLayout(form);
    layout->addStretch();

    connect(m_scaleTextField, &QDoubleSpinBox::valueChanged, this, &PrintContentAccessoryController::setContentScale);
    connect(m_widthTextField, &QSpinBox::valueChanged, this, [this](int pages) { setContentWidth(pages); });
    connect(m_heightTextField, &QSpinBox::valueChanged, this, [this](int pages) { setContentHeight(pages); });

    // The first fill emits no previewChanged, so whoever builds the page paints its own first
    // preview.
    m_model.setContentFrame(m_printView.printFrame());
    steperMax();
    pagesStrings();
}

void PrintContentAccessoryController::buildContentTypes(QWidget* box)
{
    auto* group = new QButtonGroup(box);
    // Each entry names the member its button is stored in; the type becomes the button's id and
    // reaches setPrintContentType unchanged.
    const struct {
        QRadioButton** button;
        const char* name;
        const char* title;
        int type;
    } buttons[] = {
        {&m_radioButtonGanttOutline, "radioButtonGanttOutline", QT_TR_NOOP("Gantt Chart & Outline"), 2},
        {&m_radioButtonGantt, "radioButtonGantt", QT_TR_NOOP("Gantt Chart"), 1},
        {&m_radioButtonOutline, "radioButtonOutline", QT_TR_NOOP("Outline"), 0},
    };
    for (const auto& entry : buttons) {
        // A title's "&" is no shortcut mark.
        *entry.button = new QRadioButton(tr(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")), box);
        (*entry.button)->setObjectName(QString::fromLatin1(entry.name));
        group->addButton(*entry.button, entry.type);
        box->layout()->addWidget(*entry.button);
    }
    // A type without a button leaves all three unchecked.
    if (QAbstractButton* shown = group->button(m_printView.printContentType()))
        shown->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &PrintContentAccessoryController::setPrintContentType);
}

void PrintContentAccessoryController::setContentScale(double scale)
{
    m_model.setContentScale(scale);
    changed();
}

void PrintContentAccessoryController::setContentWidth(qint64 pages)
{
    m_model.setContentWidth(pages);
    changed();
}

void PrintContentAccessoryController::setContentHeight(qint64 pages)
{
    m_model.setContentHeight(pages);
    changed();
}

void PrintContentAccessoryController::setPrintContentType(int type)
{
    // A click on the button already checked arrives here too; returning spares a new layout and a
    // repaint.
    if (type == m_printView.printContentType())
        return;
    m_printView.setPrintContentType(type);
    // Read after the view has taken the type, since the frame depends on the content laid out.
    m_model.setContentFrame(m_printView.printFrame());
    steperMax();
    changed();
}

void PrintContentAccessoryController::refreshRect()
{
    // Emits nothing: the caller has changed the paper or the margins and asks for the preview
    // itself.
    m_model.setContentFrame(m_printView.printFrame());
    steperMax();
    pagesStrings();
}

void PrintContentAccessoryController::changed()
{
    pagesStrings();
    emit previewChanged();
}

void PrintContentAccessoryController::pagesStrings()
{
    // Without the blockers, each setValue would call its setter, which writes the shown value into
    // the model and comes back here through changed(). A scale rounded to the field's four
    // decimals would then replace the exact one.
    const QSignalBlocker scale(m_scaleTextField);
    const QSignalBlocker width(m_widthTextField);
    const QSignalBlocker height(m_heightTextField);
    m_scaleTextField->setValue(m_model.contentScale());
    // The steppers reach at least the count shown.
    m_widthTextField->setMaximum(std::max(m_widthTextField->maximum(), fieldValue(m_model.contentWidth())));
    // A spin box cuts a value to its maximum, so this comes before setValue: with a maximum of 10,
    // a count of 14 would show as 10.
    m_heightTextField->setMaximum(std::max(m_heightTextField->maximum(), fieldValue(m_model.contentHeight())));
    m_widthTextField->setValue(fieldValue(m_model.contentWidth()));
    m_heightTextField->setValue(fieldValue(m_model.contentHeight()));
    // Taken from the model as a 64-bit count, not multiplied from the two fields, which may be
    // clamped.
    m_totalTextField->setText(QLocale().toString(m_model.totalPages()));
}

void PrintContentAccessoryController::steperMax()
{
    const QSignalBlocker width(m_widthTextField);
    const QSignalBlocker height(m_heightTextField);
    // May lower the maximum and so cut the value shown; pagesStrings has to follow to raise the
    // limit where needed and show the model's count again. The floor of 1 leaves one page
    // selectable.
    m_widthTextField->setMaximum(std::max(fieldValue(m_model.widthStepperMaximum()), 1));
    m_heightTextField->setMaximum(std::max(fieldValue(m_model.heightStepperMaximum()), 1));
}
