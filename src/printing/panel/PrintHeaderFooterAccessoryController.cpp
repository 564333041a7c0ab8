/*
 * Maps the six places of header and footer to combo boxes that share one list of choices. The
 * position in that list is the identifier's index, and it links the titles, the choice shown at
 * the start and the slot written back. A user's choice becomes a slot, is stored in the print copy
 * and the working document, and is then announced with previewChanged.
 */
#include "PrintHeaderFooterAccessoryController.h"

#include "ProjectDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

using Place = PrintHeaderFooterAccessoryController::Place;

PrintSettingsHeader::Slot& slotOf(PrintSettings& settings, Place place)
{
    // Relies on the order of Place: FooterCenter is 4, not below FooterLeft (3), so the footer is
    // taken, and 4 % 3 = 1 picks its centre.
    PrintSettingsHeader& part = place < Place::FooterLeft ? settings.header : settings.footer;
    switch (place % 3) {
    case 0:
        return part.lefts;
    case 1:
        return part.centers;
    default:
        return part.rights;
    }
}

// The titles of the seven identifiers, in their order.
QStringList choiceTitles()
{
    QStringList titles;
    // No identifier is skipped, so an entry's row in the combo box stays equal to its index in
    // identifiers().
    for (const QString& identifier : PrintSettingsHeader::identifiers()) {
        const QString title = PrintSettingsHeader::stringIdentifierFrom(identifier);
        titles << (title.isEmpty() ? PrintHeaderFooterAccessoryController::tr("None") : title);
    }
    return titles;
}

void storeSlot(ProjectDocument* document, Place place, const PrintSettingsHeader::Slot& slot)
{
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    if (!settings)
        return;
    // The settings are written back whole, so they are read afresh here; an older copy would undo
    // what other pages have stored since.
    PrintSettings print = settings->printSettings();
    slotOf(print, place) = slot;
    settings->printSettings(print);
}

} // namespace

PrintHeaderFooterAccessoryController::PrintHeaderFooterAccessoryController(ProjectDocument* printDocument,
                                                                           ProjectDocument* mainDocument,
                                                                           QWidget* parent)
    : QWidget(parent)
    , m_printDocument(printDocument)
    , m_mainDocument(mainDocument)
{
    setWindowTitle(tr("Header & Footer"));
    const char* names[] = {"headerLeftPopUpButton", "headerCenterPopUpButton", "headerRightPopUpButton",
                           "footerLeftPopUpButton", "footerCenterPopUpButton", "footerRightPopUpButton"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Header")), 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Footer")), 2, 0, 1, 3);
    const QStringList titles = choiceTitles();
    const ProjectSettings* settings = printDocument ? printDocument->projectSettings() : nullptr;
    PrintSettings print = settings ? settings->printSettings() : PrintSettings::initWithDefault();
    for (int i = 0; i < 6; ++i) {
        const auto place = static_cast<Place>(i);
        auto* popUp = new QComboBox(this);
        popUp->setObjectName(QString::fromLatin1(names[i]));
        popUp->addItems(titles);
        popUp->setCurrentIndex(selectDefaultValue(slotOf(print, place)));
        // Boxes sit in rows 1 and 3 under their labels: place 4 goes to row 3, column 1.
        grid->addWidget(popUp, i < 3 ? 1 : 3, i % 3);
        m_popUpButtons[i] = popUp;
        // activated comes from the user's choice and not from setCurrentIndex, so showing None for
        // an unknown slot does not overwrite it.
        connect(popUp, &QComboBox::activated, this, [this, place](int index) { changedPopUpButton(place, index); });
    }
    grid->setRowStretch(4, 1);
}

int PrintHeaderFooterAccessoryController::selectDefaultValue(const PrintSettingsHeader::Slot& slot)
{
    if (slot.isEmpty() || slot.first().type() != PrintSettingsHeader::TagsType)
        return 0;
    // indexOf gives -1 for an unknown identifier, which becomes 0. Items after the first are not
    // looked at.
    return std::max(0, static_cast<int>(PrintSettingsHeader::identifiers().indexOf(slot.first().contents())));
}

PrintSettingsHeader::Slot PrintHeaderFooterAccessoryController::slotForChoice(int index)
{
    const QStringList& identifiers = PrintSettingsHeader::identifiers();
    // Index 0 and anything outside the list give the empty slot, so storing it clears the place.
    if (index <= 0 || index >= identifiers.size())
        return {};
    return {PrintSettingsHeader::Item::tags(identifiers[index])};
}

void PrintHeaderFooterAccessoryController::changedPopUpButton(Place place, int index)
{
    const PrintSettingsHeader::Slot slot = slotForChoice(index);
    // Both documents are written before the signal, so a preview painted from it finds the new
    // slot.
    storeSlot(m_printDocument, place, slot);
    storeSlot(m_mainDocument, place, slot);
    emit previewChanged();
}
