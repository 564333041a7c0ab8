#pragma once

#include "PrintSettings.h"

#include <QWidget>

#include <array>

class ProjectDocument;
class QComboBox;

// The print dialog's Header & Footer page: for each of the six places of
// the page (header and footer, left, centre, right) which of the printable
// identifiers prints there, or none. A choice is written at once into the
// print copy's settings and the working document's; a slot the page cannot
// show (another type, an unknown identifier) shows None and is kept until
// the user chooses.
class PrintHeaderFooterAccessoryController : public QWidget {
    Q_OBJECT
public:
    enum Place { HeaderLeft, HeaderCenter, HeaderRight, FooterLeft, FooterCenter, FooterRight };

    PrintHeaderFooterAccessoryController(ProjectDocument* printDocument, ProjectDocument* mainDocument,
                                         QWidget* parent = nullptr);

    QComboBox* popUpButton(Place place) const { return m_popUpButtons[place]; }
    // The choice a slot shows: the index of its first item's identifier
    // among the seven; 0 (None) for anything else.
    static int selectDefaultValue(const PrintSettingsHeader::Slot& slot);
    // The slot a choice writes: empty for None, else one "tags" item.
    static PrintSettingsHeader::Slot slotForChoice(int index);

signals:
    void previewChanged();

private:
    void changedPopUpButton(Place place, int index);

    ProjectDocument* m_printDocument;
    ProjectDocument* m_mainDocument;
    std::array<QComboBox*, 6> m_popUpButtons{};
};
