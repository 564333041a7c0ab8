/*
 * Builds a panel of the library's controls in each colour scheme, checks that each one paints
 * something, and joins the two panels into one PNG. buildPanel() creates the widgets and records
 * them by name; the test then walks that list, renders the panel with renderPanel() and puts the
 * strip from renderPopups() under it. The scheme is shared state and must be set before
 * buildPanel(), since palettes and some colours are looked up while building. Image sizes are in
 * device pixels while painting positions are in points, so the pixel ratio turns up wherever the
 * two meet.
 */
#include "AlignmentImageButtonCell.h"
#include "AppColors.h"
#include "ButtonCell.h"
#include "ButtonCell2.h"
#include "CBComboBox.h"
#include "CWColorWell.h"
#include "CVTextField.h"
#include "CalendarButtonCell.h"
#include "CheckButtonCell.h"
#include "CheckRightButtonCell.h"
#include "CleanRowView.h"
#include "ClearTableRowView.h"
#include "ComboBoxCell.h"
#include "ContactSearchFieldCell.h"
#include "CustomCheckButtonCell.h"
#include "DatePickerCell.h"
#include "FlippedView.h"
#include "HeaderCell.h"
#include "HyperlinkTextField.h"
#include "NamedColors.h"
#include "NoteScrollView.h"
#include "NumberFormatter.h"
#include "NumberFormatterSettings.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"
#include "PopUpButtonCell.h"
#include "RVButtonSelectColor.h"
#include "RVMultiSelectSegmentView.h"
#include "RVPopUpButtonCell.h"
#include "RVSegmentView.h"
#include "RVTextFieldCell.h"
#include "RadioButtonCell.h"
#include "ResourceSegmentController.h"
#include "TableViewExtended.h"
#include "TextFieldCell.h"
#include "ThemedPainting.h"
#include "WorkingHoursButtonCell.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QColor named(const char* name)
{
    return ThemedPainting::color(QString::fromUtf8(name));
}

// Stock Qt parts (labels, table backgrounds, scroll bars) take the scheme's
// colours from the palette; the themed controls look theirs up themselves.
QPalette schemePalette()
{
    // A palette stores finished colours, not theme names, so it has to be made again after a
    // change of scheme; buildPanel() does this for each panel.
    QPalette palette;
    palette.setColor(QPalette::Window, named("GantFillColor"));
    palette.setColor(QPalette::Base, named("GantFillColor"));
    palette.setColor(QPalette::AlternateBase, named("ControlViewType2FillColor"));
    palette.setColor(QPalette::WindowText, named("ControlViewType1FontColor"));
    palette.setColor(QPalette::Text, named("ControlViewType1FontColor"));
    palette.setColor(QPalette::Button, named("ControlViewType2FillColor"));
    palette.setColor(QPalette::ButtonText, named("ControlViewType2FontColor"));
    palette.setColor(QPalette::Highlight, named("ControlViewType2FontSelectColor"));
    return palette;
}

class PresetColours : public CWColorWellDelegate {
public:
    // Must not exceed the palette's size, as colorWell() indexes it unchecked.
    quint64 numberOfRowsInColorWell(const CWColorWell*) const override { return 8; }
    std::optional<Color> colorWell(const CWColorWell*, quint64 row) const override
    {
        return AppColors::shared().defaultTaskColors()[row];
    }
    std::optional<Color> colorBorderWell(const CWColorWell*, quint64) const override { return std::nullopt; }
};

// Date cells are drawn by the outline's rows without an editor.
class DateCells : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DatePickerCell::drawWithFrame(painter, QRectF(0, 0, 180, 22), true, QStringLiteral("04.03.2024 08:00"));
    }
};

// Keeps together what one panel needs while it is on screen. The wells get the address of presets,
// and Qt views do not own the models set on them, so these live here beside the widget.
struct Panel {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    PresetColours presets;
    // Names paired with plain pointers; the widgets belong to the widget tree under the root.
    QList<QPair<QString, QWidget*>> controls;
    QStandardItemModel rows{5, 2};
    QStandardItemModel headerRows{3, 1};
};

// Every control of the library in the current colour scheme, each in a
// state that shows its look, labelled with its class.
std::unique_ptr<Panel> buildPanel(const QString& title)
{
    // On the heap, so the addresses of the presets and models given to the controls stay valid
    // when the panel is returned.
    auto panel = std::make_unique<Panel>();
    QWidget& root = *panel->widget;
    root.setAutoFillBackground(true);
    // Child widgets inherit this palette, which is how labels, tables and scroll bars come by the
    // scheme's colours.
    root.setPalette(schemePalette());
    auto* columns = new QHBoxLayout(&root);
    QFormLayout* forms[3] = {new QFormLayout, new QFormLayout, new QFormLayout};
    for (QFormLayout* form : forms) {
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setVerticalSpacing(8);
        columns->addLayout(form);
    }
    int column = 0;
    // Puts a control into the current column under a label and records it for the checks. The form
    // is already part of the root's layout, so adding the row gives the control a parent that will
    // delete it. column is captured by reference: assigning 1 or 2 further down sends later
    // controls to the next form.
    const auto add = [&](const QString& name, QWidget* control, QSize size = QSize(180, 22)) {
        control->setFixedSize(size);
        forms[column]->addRow(new QLabel(name), control);
        panel->controls.append({name, control});
    };
    // The title takes a row of the first form only; the other two get an empty label instead, so
    // their controls start at a similar height.
    forms[0]->addRow(new QLabel(title));

    auto* field = new RVTextFieldCell;
    field->setText(QStringLiteral("Design review"));
    add(QStringLiteral("RVTextFieldCell"), field);
    auto* readOnly = new TextFieldCell;
    readOnly->setText(QStringLiteral("Read-only value"));
    readOnly->setReadOnly(true);
    add(QStringLiteral("TextFieldCell read-only"), readOnly);
    auto* disabled = new RVTextFieldCell;
    disabled->setText(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    add(QStringLiteral("RVTextFieldCell disabled"), disabled);

    NumberFormatter formatter;
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    auto* cost = new RVTextFieldCell;
    cost->setParser(ValidationTextField::numberParser(formatter));
    cost->setValue(1234567.5, formatter.stringFromNumber(1234567.5));
    add(QStringLiteral("cost field"), cost);
    auto* refused = new RVTextFieldCell;
    refused->setParser(ValidationTextField::numberParser(formatter));
    refused->setValue(12500.75, formatter.stringFromNumber(12500.75));
    refused->setText(QStringLiteral("abc"));
    // Emitted by hand, in place of a user who types abc and leaves the field; the valid number set
    // before gives the field something to have held.
    emit refused->editingFinished();
    add(QStringLiteral("cost field, \"abc\" typed"), refused);

    auto* value = new CVTextField;
    value->setText(QStringLiteral("3 days"));
    add(QStringLiteral("CVTextField"), value);
    add(QStringLiteral("ContactSearchFieldCell"), new ContactSearchFieldCell);
    auto* combo = new ComboBoxCell;
    combo->addItems({QStringLiteral("Standard"), QStringLiteral("Night Shift")});
    add(QStringLiteral("ComboBoxCell"), combo);
    auto* cbCombo = new CBComboBox;
    cbCombo->addItems({QStringLiteral("hours"), QStringLiteral("days")});
    add(QStringLiteral("CBComboBox"), cbCombo);
    auto* popUp = new PopUpButtonCell;
    popUp->addItems({QStringLiteral("24 Hours"), QStringLiteral("Standard")});
    add(QStringLiteral("PopUpButtonCell"), popUp);
    auto* popUpOff = new PopUpButtonCell;
    popUpOff->addItem(QStringLiteral("Disabled"));
    popUpOff->setEnabled(false);
    add(QStringLiteral("PopUpButtonCell disabled"), popUpOff);
    auto* rvPopUp = new RVPopUpButtonCell;
    rvPopUp->addItem(QStringLiteral("Finish-to-start"));
    add(QStringLiteral("RVPopUpButtonCell"), rvPopUp);
    auto* link = new HyperlinkTextField;
    link->setHtml(QStringLiteral("Read the <a href=\"https://example.org\">help page</a> first"));
    add(QStringLiteral("HyperlinkTextField"), link, QSize(180, 20));
    auto* segments = new ResourceSegmentController;
    segments->setSegments({QStringLiteral("People"), QStringLiteral("Materials")});
    add(QStringLiteral("ResourceSegmentController"), segments);

    column = 1;
    forms[1]->addRow(new QLabel(QString()));
    auto* select = new RVButtonSelectColor;
    select->setText(QStringLiteral("Select colour"));
    add(QStringLiteral("RVButtonSelectColor"), select);
    auto* button = new ButtonCell;
    button->setText(QStringLiteral("Off"));
    add(QStringLiteral("ButtonCell"), button);
    auto* buttonOn = new ButtonCell;
    buttonOn->setText(QStringLiteral("On"));
    buttonOn->setState(Qt::Checked);
    add(QStringLiteral("ButtonCell on"), buttonOn);
    auto* button2 = new ButtonCell2;
    button2->setText(QStringLiteral("Apply"));
    add(QStringLiteral("ButtonCell2"), button2);
    auto* pressed = new ButtonCell2;
    pressed->setText(QStringLiteral("Pressed"));
    // Holds the pressed look without a mouse event, so it lasts until the panel is rendered.
    pressed->setDown(true);
    add(QStringLiteral("ButtonCell2 pressed"), pressed);
    auto* hours = new WorkingHoursButtonCell;
    hours->setText(QStringLiteral("Working hours"));
    add(QStringLiteral("WorkingHoursButtonCell"), hours);
    auto* calendar = new CalendarButtonCell;
    calendar->setText(QStringLiteral("Calendar"));
    calendar->setEnabled(false);
    add(QStringLiteral("CalendarButtonCell disabled"), calendar);
    auto* aligned = new AlignmentImageButtonCell;
    aligned->setImageName(QStringLiteral("icon_calendar"));
    aligned->setText(QStringLiteral("Calendars"));
    add(QStringLiteral("AlignmentImageButtonCell"), aligned, QSize(180, 26));
    auto* check = new CustomCheckButtonCell;
    check->setText(QStringLiteral("Critical path"));
    check->setChecked(true);
    add(QStringLiteral("CustomCheckButtonCell"), check);
    auto* checkOff = new CheckButtonCell;
    checkOff->setText(QStringLiteral("Baseline"));
    add(QStringLiteral("CheckButtonCell"), checkOff);
    auto* checkOffDisabled = new CheckButtonCell;
    checkOffDisabled->setText(QStringLiteral("Disabled, on"));
    checkOffDisabled->setChecked(true);
    checkOffDisabled->setEnabled(false);
    add(QStringLiteral("CheckButtonCell disabled"), checkOffDisabled);
    auto* checkRight = new CheckRightButtonCell;
    checkRight->setText(QStringLiteral("Weekends"));
    checkRight->setChecked(true);
    add(QStringLiteral("CheckRightButtonCell"), checkRight);
    auto* radio = new RadioButtonCell;
    radio->setText(QStringLiteral("Forward"));
    radio->setChecked(true);
    add(QStringLiteral("RadioButtonCell on"), radio);
    auto* radioOff = new RadioButtonCell;
    radioOff->setText(QStringLiteral("Backward"));
    // Qt groups auto-exclusive buttons that share a parent, and both radio buttons end up under
    // the root. Taking this one out keeps its state independent of the one that is on.
    radioOff->setAutoExclusive(false);
    add(QStringLiteral("RadioButtonCell off"), radioOff);

    auto* flipped = new FlippedView;
    QColor veil = named("ControlViewType2FontSelectColor");
    // Half transparent, so the panel's ground shows through. The test expects the blend to differ
    // from the bare ground.
    veil.setAlphaF(0.5);
    flipped->setVColor(veil);
    add(QStringLiteral("FlippedView, vColor at 50 %"), flipped);
    auto* note = new NoteScrollView;
    auto* noteText = new QLabel(QStringLiteral("A note inside its frame"));
    noteText->setMargin(4);
    note->setWidget(noteText);
    add(QStringLiteral("NoteScrollView"), note, QSize(180, 40));

    auto* table = new TableViewExtended;
    for (int row = 0; row < 5; ++row) {
        // The model takes over the items. Row 0 reads Task 1 and 2 d, row 4 reads Task 5 and 6 d.
        panel->rows.setItem(row, 0, new QStandardItem(QStringLiteral("Task %1").arg(row + 1)));
        panel->rows.setItem(row, 1, new QStandardItem(QStringLiteral("%1 d").arg(row + 2)));
    }
    table->setModel(&panel->rows);
    // A view does not own its item delegate, so the table is made the delegate's parent to have it
    // deleted in time.
    table->setItemDelegate(new CleanRowView(table));
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Five rows of 20 take up 100 of the 102 points of height given below, so the whole model is
    // visible.
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->selectRow(1);
    add(QStringLiteral("TableViewExtended + CleanRowView"), table, QSize(180, 102));

    auto* headers = new TableViewExtended;
    panel->headerRows.setItem(0, 0, new QStandardItem(QStringLiteral("Task info")));
    panel->headerRows.setItem(1, 0, new QStandardItem(QStringLiteral("Resources")));
    panel->headerRows.setItem(2, 0, new QStandardItem(QStringLiteral("Notes")));
    headers->setModel(&panel->headerRows);
    headers->setItemDelegate(new HeaderCell(headers));
    headers->setShowGrid(false);
    headers->horizontalHeader()->hide();
    headers->horizontalHeader()->setStretchLastSection(true);
    headers->verticalHeader()->hide();
    headers->verticalHeader()->setDefaultSectionSize(24);
    headers->selectRow(1);
    add(QStringLiteral("HeaderCell rows, 2nd selected"), headers, QSize(180, 76));

    auto* clear = new TableViewExtended;
    // Shares the model with the first table, but each view has its own selection: row 1 is
    // selected there and row 0 here. At a height of 62 only three of the five rows fit.
    clear->setModel(&panel->rows);
    clear->setItemDelegate(new ClearTableRowView(clear));
    clear->setShowGrid(false);
    clear->horizontalHeader()->hide();
    clear->verticalHeader()->hide();
    clear->horizontalHeader()->setStretchLastSection(true);
    clear->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clear->verticalHeader()->setDefaultSectionSize(20);
    clear->selectRow(0);
    add(QStringLiteral("ClearTableRowView, 1st selected"), clear, QSize(180, 62));

    column = 2;
    forms[2]->addRow(new QLabel(QString()));
    // Variant 0 is the normal look, 1 is disabled and 2 has segment type 1.
    for (int variant = 0; variant < 3; ++variant) {
        auto* segments = new RVSegmentView;
        QList<RVSegmentViewItem> items;
        for (const QString& name : {QStringLiteral("Task"), QStringLiteral("Milestone"), QStringLiteral("Group")})
            items.append(RVSegmentViewItem::initWithTitle(name));
        segments->setItems(items);
        segments->setSelectedIndex(1);
        segments->setEnabled(variant != 1);
        if (variant == 2)
            segments->setSegmentType(1);
        add(variant == 0   ? QStringLiteral("RVSegmentView")
            : variant == 1 ? QStringLiteral("RVSegmentView disabled")
                           : QStringLiteral("RVSegmentView, type 1"),
            segments, QSize(220, 24));
    }
    auto* multi = new RVMultiSelectSegmentView;
    multi->setItems({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                     QStringLiteral("Fri")});
    multi->selectSegment(0);
    multi->selectSegment(2);
    add(QStringLiteral("RVMultiSelectSegmentView"), multi, QSize(220, 24));
    const Color wellColours[] = {AppColors::shared().defaultTaskColors()[3], Color{0.9f, 0.2f, 0.3f, 0.5f}};
    for (int index = 0; index < 2; ++index) {
        auto* well = new CWColorWell;
        well->setDelegate(&panel->presets);
        well->setColor(wellColours[index]);
        add(index == 0 ? QStringLiteral("CWColorWell") : QStringLiteral("CWColorWell, half transparent"), well,
            QSize(44, 22));
    }
    for (int index = 0; index < 2; ++index) {
        auto* date = new PDDatePicker;
        date->setDisplayFormat(index == 0 ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm"));
        date->setDateTime(QDateTime(QDate(2024, 3, 4), QTime(8, 0)));
        // One field must stay enabled: renderPopups() skips disabled ones and would otherwise have
        // no calendar to show.
        date->setEnabled(index == 0);
        add(index == 0 ? QStringLiteral("PDDatePicker") : QStringLiteral("PDDatePicker disabled"), date,
            QSize(180, 24));
    }
    add(QStringLiteral("DatePickerCell"), new DateCells, QSize(180, 22));

    // Comes after the last row is added, so the panel takes the size its complete layout asks for.
    root.adjustSize();
    root.show();
    return panel;
}

QImage renderPanel(QWidget& panel, qreal ratio)
{
    // The image has ratio times the widget's size in pixels, and the ratio set on it lets the
    // widget paint in its own points. Works for any widget; renderPopups() uses it for the popups
    // too.
    QImage image(panel.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    panel.render(&image);
    return image;
}

// The popups of the choice controls, open, side by side: the colour grid
// and the month calendar.
QImage renderPopups(Panel& panel, qreal ratio)
{
    QList<QImage> images;
    for (CWColorWell* well : panel.widget->findChildren<CWColorWell*>()) {
        well->setFocus();
        QTest::keyClick(well, Qt::Key_Space);
        if (well->isPopoverShown()) {
            images.append(renderPanel(*well->popover(), ratio));
            well->closePopover();
        }
        // One grid is enough, since both wells show the same presets, so only the first well found
        // is opened.
        break;
    }
    for (PDDatePicker* date : panel.widget->findChildren<PDDatePicker*>()) {
        if (!date->isEnabled())
            continue;
        date->performClick(date->showPopoverButton());
        if (PDDatePickerPopoverController* popover = date->datePickerViewController(); popover && popover->isVisible()) {
            images.append(renderPanel(*popover, ratio));
            popover->close();
        }
    }
    if (images.isEmpty())
        return QImage();
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        // Widths are in device pixels here, so the 10-point gap is scaled: a grid 138 points wide
        // at ratio 2 adds 276 + 20 = 296. A gap also follows the last image.
        width += image.width() + static_cast<int>(10 * ratio);
        height = std::max(height, image.height());
    }
    QImage strip(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(ratio);
    strip.fill(named("GantFillColor"));
    QPainter painter(&strip);
    qreal left = 0;
    for (const QImage& image : images) {
        painter.drawImage(QPointF(left, 0), image);
        // The painter works in points, so the pixel width is divided back: after that same grid
        // the next image starts at 276 / 2 + 10 = 148.
        left += image.width() / ratio + 10;
    }
    return strip;
}

// How many different colours a control paints: one means it drew nothing.
int colourCount(QWidget& control)
{
    // Full pixel values are compared, so smoothed edge shades and differences in alpha count as
    // colours of their own.
    const QImage image = control.grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace

TEST(ControlsGallery, RendersEveryControlInBothColourSchemes)
{
    const qreal ratio = 2.0;
    QList<QImage> halves;
    for (auto appearance : {NamedColors::Appearance::Light, NamedColors::Appearance::Dark}) {
        // Light runs first, so halves[0] is the light panel and halves[1] the dark one.
        NamedColors::setCurrentAppearance(appearance);
        const bool light = appearance == NamedColors::Appearance::Light;
        std::unique_ptr<Panel> panel = buildPanel(light ? QStringLiteral("Light") : QStringLiteral("Dark"));
        // Runs the event loop briefly so that pending layout and paint events are handled before
        // pixels are read.
        QTest::qWait(10);
        for (const auto& [name, control] : panel->controls) {
            SCOPED_TRACE(name.toStdString());
            // A flat colour is the whole look of a flipped view; the rest draw more.
            if (qobject_cast<FlippedView*>(control))
                EXPECT_NE(control->grab().toImage().pixelColor(5, 5), named("GantFillColor"));
            else
                EXPECT_GT(colourCount(*control), 1);
        }
        QImage image = renderPanel(*panel->widget, ratio);
        // At ratio 2 this is the point (1, 1), in the margin around the columns, where only the
        // panel's own ground shows.
        EXPECT_EQ(image.pixelColor(2, 2), named("GantFillColor"));
        // The popups are opened only after the panel has been rendered, so opening them cannot
        // change its picture.
        const QImage popups = renderPopups(*panel, ratio);
        EXPECT_FALSE(popups.isNull());
        // The failed check above does not stop the test, so a null strip adds no height and the
        // panel is still saved.
        QImage withPopups(image.width(), image.height() + (popups.isNull() ? 0 : popups.height()),
                          QImage::Format_ARGB32_Premultiplied);
        withPopups.setDevicePixelRatio(ratio);
        withPopups.fill(named("GantFillColor"));
        {
            // The inner block ends the painter before the image is stored, as an image should not
            // be copied while a painter is still active on it.
            QPainter painter(&withPopups);
            painter.drawImage(QPointF(0, 0), image);
            if (!popups.isNull())
                painter.drawImage(QPointF(10, image.height() / ratio), popups);
        }
        halves.append(withPopups);
    }
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);

    // The halves stand side by side: their pixel widths add up, and the taller one sets the
    // height.
    const QSize size(halves[0].width() + halves[1].width(), std::max(halves[0].height(), halves[1].height()));
    QImage gallery(size, QImage::Format_ARGB32_Premultiplied);
    gallery.setDevicePixelRatio(ratio);
    gallery.fill(Qt::white);
    {
        QPainter painter(&gallery);
        painter.drawImage(QPointF(0, 0), halves[0]);
        // Shifted by the light half's width in points, since the gallery has the same pixel ratio
        // as the halves.
        painter.drawImage(QPointF(halves[0].width() / ratio, 0), halves[1]);
    }
    // save() does not create directories, so the output directory has to exist by now.
    const QString path = QDir(QStringLiteral(CORVANE_TEST_OUTPUT_DIR)).filePath(QStringLiteral("controls-gallery.png"));
    ASSERT_TRUE(gallery.save(path));
    // Compares the ground of the two halves. Equal pixels would mean that the change of scheme had
    // no effect, which the checks inside the loop could not tell, as they look up their colours in
    // the current scheme.
    EXPECT_NE(halves[0].pixelColor(2, 2), halves[1].pixelColor(2, 2));
}
