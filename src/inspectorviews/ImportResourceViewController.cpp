/*
 * Fills a popup with the people read from a vCard file and turns the one clicked into a person
 * resource. loadFile passes the contacts it read to setContacts, which empties the search field
 * and hands them to the model; a typed search reaches the model through controlTextDidChange. Both
 * ways end in rowsChanged, which sets the row heights and the notice for an empty list to match
 * the new rows. A click looks up the row's contact, makes the resource, reports its id and closes
 * the popup.
 */
#include "ImportResourceViewController.h"

#include "CVDocument.h"
#include "ContactSearchFieldCell.h"
#include "ImportContactsModel.h"
#include "InspectorLooks.h"
#include "Staff.h"
#include "TableImportContactsRow.h"
#include "TableViewExtended.h"
#include "ThemedPainting.h"
#include "VCardReader.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ImportResourceViewController::ImportResourceViewController(CVDocument* document, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_document(document)
{
    setObjectName(QStringLiteral("ImportResourceViewController"));
    // The popup is deleted once it closes, so the opener must not use a plain pointer to it after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
    palette.setColor(QPalette::Base, ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto* fileRow = new QHBoxLayout();
    m_labelFile = InspectorLooks::caption(QString(), this);
    m_labelFile->setObjectName(QStringLiteral("labelFile"));
    m_buttonChooseFile = new QPushButton(tr("Choose file…"), this);
    m_buttonChooseFile->setObjectName(QStringLiteral("buttonChooseFile"));
    InspectorLooks::applyControlLook(m_buttonChooseFile);
    fileRow->addWidget(m_labelFile, 1);
    fileRow->addWidget(m_buttonChooseFile);
    column->addLayout(fileRow);
    m_labelWarnings = InspectorLooks::caption(QString(), this);
    m_labelWarnings->setObjectName(QStringLiteral("labelWarnings"));
    m_labelWarnings->setWordWrap(true);
    m_labelWarnings->hide();
    column->addWidget(m_labelWarnings);

    m_importContactSearchBar = new ContactSearchFieldCell(this);
    m_importContactSearchBar->setObjectName(QStringLiteral("importContactSearchBar"));
    m_importContactSearchBar->setFont(ThemedPainting::systemFont(13));
    column->addWidget(m_importContactSearchBar);

    m_model = new ImportContactsModel(this);
    m_tableViewImport = new TableViewExtended(this);
    m_tableViewImport->setObjectName(QStringLiteral("tableViewImport"));
    m_tableViewImport->setModel(m_model);
    m_tableViewImport->setItemDelegate(new TableImportContactsRow(m_tableViewImport));
    m_tableViewImport->horizontalHeader()->hide();
    m_tableViewImport->horizontalHeader()->setStretchLastSection(true);
    m_tableViewImport->verticalHeader()->hide();
    m_tableViewImport->verticalHeader()->setMinimumSectionSize(1);
    m_tableViewImport->setShowGrid(false);
    m_tableViewImport->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableViewImport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableViewImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableViewImport->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_tableViewImport, 1);

    // A child of the table but in no layout, so it floats over the rows and placeNotice has to
    // position it.
    m_tableViewLabel = new QLabel(tr("No relevant contacts to display"), m_tableViewImport);
    m_tableViewLabel->setObjectName(QStringLiteral("tableViewLabel"));
    m_tableViewLabel->setAlignment(Qt::AlignCenter);
    m_tableViewLabel->setWordWrap(true);
    m_tableViewLabel->setFont(ThemedPainting::systemFont(13));
    QPalette grey = m_tableViewLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(124, 124, 124));
    m_tableViewLabel->setPalette(grey);

    connect(m_importContactSearchBar, &QLineEdit::textChanged, this,
            &ImportResourceViewController::controlTextDidChange);
    connect(m_tableViewImport, &TableViewExtended::didClickedRow, this,
            &ImportResourceViewController::tableViewDidClickedRow);
    connect(m_buttonChooseFile, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the button does nothing until a callback is
        // set.
        if (m_chooseFile)
            m_chooseFile();
    });
    resize(280, 420);
    // No contacts are loaded yet, so this brings up the notice.
    rowsChanged();
}

bool ImportResourceViewController::loadFile(const QString& path, QString* error)
{
    VCardReader::Result read = VCardReader::readFile(path);
    // Checked before any label or member is touched, so after a failure the file name and the
    // warnings still belong to the list shown.
    if (!read.ok()) {
        if (error)
            *error = read.error;
        return false;
    }
    m_fileName = QFileInfo(path).fileName();
    // Cut in the middle to at most 160 pixels, which keeps the start of the name and its
    // extension; the tip has the full path.
    m_labelFile->setText(m_labelFile->fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, 160));
    m_labelFile->setToolTip(path);
    const auto skipped = read.warnings.size();
    // One warning gives the first sentence, three give "3 parts of the file were skipped."; for
    // none the text is set as well, but the label is hidden below.
    m_labelWarnings->setText(skipped == 1 ? tr("One part of the file was skipped.")
                                          : tr("%1 parts of the file were skipped.").arg(skipped));
    m_labelWarnings->setToolTip(read.warnings.join(QLatin1Char('\n')));
    m_labelWarnings->setVisible(!read.warnings.isEmpty());
    setContacts(std::move(read.contacts));
    return true;
}

void ImportResourceViewController::setContacts(std::vector<ContactRecord> contacts)
{
    // Clearing the field would otherwise emit textChanged and search the old list just before it
    // is replaced.
    m_importContactSearchBar->blockSignals(true);
    m_importContactSearchBar->clear();
    m_importContactSearchBar->blockSignals(false);
    m_model->setContacts(std::move(contacts));
    rowsChanged();
}

void ImportResourceViewController::popUp(QWidget* anchor)
{
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // std::clamp requires that its upper bound isn't below its lower one, hence the inner
        // std::max. With a room from 0 to 1919 and a width of 280, x stays between 0 and 1639; on
        // a screen narrower than the popup it is the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        // When the popup would reach below the room it goes above the anchor instead. An anchor
        // whose top is at 900 and a height of 420 put it at 480; the room's top is the limit.
        if (at.y() + height() > room.bottom())
            at.setY(std::max(room.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height()));
    }
    move(at);
    show();
    m_importContactSearchBar->setFocus();
}

void ImportResourceViewController::controlTextDidChange(const QString& text)
{
    m_model->search(text);
    rowsChanged();
}

void ImportResourceViewController::rowsChanged()
{
    // Header rows are taller than people's.
    QHeaderView* rows = m_tableViewImport->verticalHeader();
    // After a search a row number may hold a header where a person was before, so each height is
    // set again.
    const int count = m_model->rowCount();
    for (int row = 0; row < count; ++row)
        rows->resizeSection(row, m_model->isHeader(row) ? TableImportContactsRow::HeaderHeight
                                                        : TableImportContactsRow::PersonHeight);
    placeNotice();
    m_tableViewLabel->setVisible(count == 0);
}

void ImportResourceViewController::placeNotice()
{
    // Five pixels are left free on each side, so a table 264 wide gives a notice of 254. The
    // std::max keeps the width from going negative while the table is narrower than 10.
    m_tableViewLabel->setGeometry(5, 55, std::max(0, m_tableViewImport->width() - 10), 60);
}

void ImportResourceViewController::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No layout moves the notice, so it has to follow the table's new width here.
    placeNotice();
}

void ImportResourceViewController::tableViewDidClickedRow(int row)
{
    const ContactRecord* contact = m_model->contactAt(row);
    // On a header row, or without a document, the popover stays open.
    if (!contact || !m_document)
        return;
    const qint64 id = Staff::addStaffResourceFromContact(*contact, m_document);
    // A negative id is not reported, but the popover closes all the same.
    if (id >= 0 && m_idForReload)
        m_idForReload(id);
    // Comes last, since closing also marks the popover for deletion.
    close();
}
