/*
 * Drives the import of people from a vCard file into a plan, from the button in the resource
 * inspector to the new resource and its undo step. The file dialog and the error message are
 * replaced by functions that answer with offered and write to asked and errors, so a test sets
 * offered before it presses the button. A file that was read is remembered in UserDefaults and
 * used by the next press without asking. The popover exists only while it is needed, so the tests
 * fetch it anew through popover() instead of keeping the pointer.
 */
#include "ViewResourceFixture.h"

#include "ContactSearchFieldCell.h"
#include "ImportContactsModel.h"
#include "ImportResourceViewController.h"
#include "ResourceInspectorController.h"
#include "Staff.h"
#include "TableViewExtended.h"
#include "UserDefaults.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Four cards for four cases: Ann Lee with phones, mail and address, Hanna with a given name only,
// Acme Inc without N, which must not be listed, and a name that starts with a digit.
const char* const People = "BEGIN:VCARD\r\n"
                           "VERSION:3.0\r\n"
                           "N:Lee;Ann;;;\r\n"
                           "FN:Ann Lee\r\n"
                           "TEL;TYPE=WORK:+49 30 1234\r\n"
                           "TEL;TYPE=CELL:+49 170 99\r\n"
                           "EMAIL;TYPE=HOME:ann@example.org\r\n"
                           "ADR;TYPE=WORK:;;Main St 1;Berlin;;10115;Germany\r\n"
                           "END:VCARD\r\n"
                           "BEGIN:VCARD\r\n"
                           "VERSION:2.1\r\n"
                           "N:;Hanna;;;\r\n"
                           "END:VCARD\r\n"
                           "BEGIN:VCARD\r\n"
                           "VERSION:4.0\r\n"
                           "FN:Acme Inc\r\n"
                           "ORG:Acme Inc\r\n"
                           "END:VCARD\r\n"
                           "BEGIN:VCARD\r\n"
                           "VERSION:3.0\r\n"
                           "N:;7even;;;\r\n"
                           "END:VCARD\r\n";

class ContactsImportTest : public InspectorDocumentTest {
protected:
    QTemporaryDir folder;
    std::unique_ptr<ResourceInspectorController> inspector;
    QString offered; // what the file dialog answers
    // Tells a press that asked for a file from one that used the remembered file.
    int asked = 0;
    QStringList errors;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The defaults outlive a single test, so a file remembered by an earlier one would keep
        // the dialog from being asked.
        UserDefaults::standard().remove(ResourceInspectorController::ContactsFileKey);
        startClean();
        inspector = std::make_unique<ResourceInspectorController>(document.get());
        // The first function stands for the file dialog and the second for the error message, so
        // no modal window stops the test.
        inspector->setPrompts({[this](QWidget*) {
                                   ++asked;
                                   return offered;
                               },
                               [this](QWidget*, const QString& message) { errors << message; }});
        showWindow(inspector.get());
    }
    // Writes over a file of the same name. The check is EXPECT because ASSERT can't be used in a
    // function that returns a value. The file is closed on return, so its bytes are on disk before
    // the path is used.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    ImportResourceViewController* popover() const { return inspector->importResourceViewController(); }
    // Gives the texts as displayed, section headers included. The popover must exist.
    QStringList rows() const
    {
        QStringList texts;
        const ImportContactsModel* model = popover()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row).data().toString();
        return texts;
    }
    // Clicks the first row with exactly this text. A missing row ends only this helper, and the
    // calling test goes on.
    void clickRow(const QString& text) const
    {
        const int row = rows().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        TableViewExtended* table = popover()->tableViewImport();
        // The row has to be scrolled into view first, since its rectangle depends on the scroll
        // position. That rectangle is in viewport coordinates, which is why the click goes to the
        // viewport and not to the table.
        table->scrollTo(popover()->model()->index(row));
        const QRect at = table->visualRect(popover()->model()->index(row));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
    }
    void pressImport() const
    {
        QTest::mouseClick(inspector->buttonNewResourceFromContacts(), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(ContactsImportTest, APersonFromAFileBecomesAResourceWithPhonesMailsAndAddresses)
{
    offered = write(QStringLiteral("people.vcf"), People);
    // Later counts are compared with this one, so the test doesn't depend on how many resources
    // the document starts with.
    const size_t resources = plan()->resourcesOrder().size();
    pressImport();
    ASSERT_NE(popover(), nullptr);
    EXPECT_TRUE(popover()->isVisible());
    EXPECT_EQ(asked, 1);
    // People with a name only; lettered sections first, the rest under "#".
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("H"), QStringLiteral("Hanna"), QStringLiteral("L"),
                                   QStringLiteral("Lee Ann"), QStringLiteral("#"), QStringLiteral("7even")}));

    // The search ignores case and looks inside names: AN is found in Hanna and in Lee Ann. 7even
    // drops out, and its # header goes with it.
    QTest::keyClicks(popover()->importContactSearchBar(), QStringLiteral("AN"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("H"), QStringLiteral("Hanna"), QStringLiteral("L"),
                                   QStringLiteral("Lee Ann")}));
    // The keys are added to the text already there, so the search is now for ANzz.
    QTest::keyClicks(popover()->importContactSearchBar(), QStringLiteral("zz"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(popover()->tableViewLabel()->isVisible());
    popover()->importContactSearchBar()->clear();
    EXPECT_EQ(rows().size(), 6);
    EXPECT_FALSE(popover()->tableViewLabel()->isVisible());

    // A header is no one: nothing happens.
    clickRow(QStringLiteral("L"));
    EXPECT_TRUE(popover()->isVisible());
    EXPECT_EQ(undoSteps(), 0u);

    clickRow(QStringLiteral("Lee Ann"));
    EXPECT_EQ(popover(), nullptr); // closed, and gone with it
    ASSERT_EQ(plan()->resourcesOrder().size(), resources + 1);
    // The new resource is expected at the end of the order.
    const qint64 made = plan()->resourcesOrder().back();
    const Staff* ann = ResourcesProtocolGSME::asStaff(resource(made));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->resourceTitle(), QStringLiteral("Lee Ann"));
    EXPECT_EQ(ann->phoneNumbers(), (QStringList{QStringLiteral("+49 30 1234"), QStringLiteral("+49 170 99")}));
    EXPECT_EQ(ann->emails(), QStringList{QStringLiteral("ann@example.org")});
    ASSERT_EQ(ann->addresses().size(), 1);
    EXPECT_TRUE(ann->addresses().front().contains(QStringLiteral("Main St 1")));
    EXPECT_TRUE(ann->addresses().front().contains(QStringLiteral("Berlin")));
    // The resource with its phones, mail and address is a single step, so one undo takes it all
    // back.
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(inspector->selectedResourceID(), made);
    EXPECT_EQ(UserDefaults::standard().stringForKey(ResourceInspectorController::ContactsFileKey), offered);

    // The file is remembered: the next press lists it without asking, and
    // the same person makes a second resource.
    pressImport();
    ASSERT_NE(popover(), nullptr);
    // Still one question from the first press, so this list came from the remembered file.
    EXPECT_EQ(asked, 1);
    clickRow(QStringLiteral("Lee Ann"));
    EXPECT_EQ(plan()->resourcesOrder().size(), resources + 2);
    EXPECT_EQ(undoSteps(), 2u);
    undo();
    undo();
    EXPECT_EQ(plan()->resourcesOrder().size(), resources);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ContactsImportTest, ChooseFileReadsAnotherFileIntoTheOpenList)
{
    offered = write(QStringLiteral("people.vcf"), People);
    pressImport();
    ASSERT_NE(popover(), nullptr);
    // The dialog's answer changes while the list is open. Choosing a file must ask again although
    // one is remembered, and must replace the old rows rather than add to them.
    offered = write(QStringLiteral("other.vcf"), "BEGIN:VCARD\nVERSION:3.0\nN:Zu;Max\nEND:VCARD\n");
    QTest::mouseClick(popover()->buttonChooseFile(), Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Z"), QStringLiteral("Zu Max")}));
    EXPECT_EQ(UserDefaults::standard().stringForKey(ResourceInspectorController::ContactsFileKey), offered);
}

TEST_F(ContactsImportTest, BadFilesAreReportedAndLeaveTheDocumentAlone)
{
    const QString good = write(QStringLiteral("people.vcf"), People);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // None of these gives a contact. The last has an N, but it stands outside any card.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"no card", QByteArray("just some text\nand more\n")},
        {"an end without a beginning", QByteArray("END:VCARD\nN:Lee;Ann\n")},
    };
    const size_t resources = plan()->resourcesOrder().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        UserDefaults::standard().setString(ResourceInspectorController::ContactsFileKey, good);
        // The remembered file is gone; the one chosen instead is bad.
        UserDefaults::standard().setString(ResourceInspectorController::ContactsFileKey,
                                           folder.filePath(QStringLiteral("moved.vcf")));
        offered = write(QStringLiteral("bad.vcf"), c.bytes);
        pressImport();
        // One message only, about the chosen file: the missing remembered file is passed over and
        // leads to the dialog.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.front().contains(QStringLiteral("bad.vcf"))) << errors.front().toStdString();
        EXPECT_TRUE(!popover() || !popover()->isVisible());
        EXPECT_EQ(plan()->resourcesOrder().size(), resources);
        EXPECT_EQ(undoSteps(), 0u);
        EXPECT_FALSE(document->isDocumentEdited());
        // A bad file is not remembered.
        EXPECT_NE(UserDefaults::standard().stringForKey(ResourceInspectorController::ContactsFileKey), offered);
    }
}

TEST_F(ContactsImportTest, ACardLeftOpenIsListedAndTheSkippedPartIsShown)
{
    // There is no END, yet the person is listed. The reader's complaint shows up as a visible
    // label with its details in the tooltip.
    offered = write(QStringLiteral("open.vcf"), "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann\n");
    pressImport();
    ASSERT_NE(popover(), nullptr);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("L"), QStringLiteral("Lee Ann")}));
    EXPECT_TRUE(popover()->labelWarnings()->isVisible());
    EXPECT_FALSE(popover()->labelWarnings()->toolTip().isEmpty());

    // A sound file clears the note.
    offered = write(QStringLiteral("people.vcf"), People);
    // This file includes Acme Inc, a card without N, so a card left out for lack of a name doesn't
    // bring up the note.
    QTest::mouseClick(popover()->buttonChooseFile(), Qt::LeftButton);
    EXPECT_FALSE(popover()->labelWarnings()->isVisible());
}

TEST_F(ContactsImportTest, EscapeClosesThePopoverAndMakesNoOne)
{
    offered = write(QStringLiteral("people.vcf"), People);
    pressImport();
    ASSERT_NE(popover(), nullptr);
    QTest::keyClicks(popover()->importContactSearchBar(), QStringLiteral("Lee"));
    // One Escape is enough even with text in the search field: it closes the popover rather than
    // just clearing the field.
    QTest::keyClick(popover()->importContactSearchBar(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(popover(), nullptr);
    EXPECT_EQ(undoSteps(), 0u);
}

TEST_F(ContactsImportTest, CancellingTheFileDialogOpensNothing)
{
    offered.clear();
    pressImport();
    // The dialog was asked, so the missing popover comes from its answer. Cancelling is no error
    // and gives no message.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(!popover() || !popover()->isVisible());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
