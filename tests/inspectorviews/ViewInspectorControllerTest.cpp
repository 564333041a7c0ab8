/*
 * Drives a view options panel through its own widgets: a test picks a popup entry or clicks a box
 * or button, then checks the plan's filter code, the project settings, the shown baseline, the
 * undo steps or the edited mark. A shared fixture builds a small plan, shows one inspector on its
 * document and swaps the inspector's prompts for lambdas that record what they were asked. The
 * opposite direction is tested too: state changed behind the panel has to appear in its controls
 * while it is shown, or once it is shown again. The last test needs no document and answers the
 * real delete prompt from a timer.
 */
#include "ViewResourceFixture.h"

#include "BaselineCommands.h"
#include "BaselineDeletePrompt.h"
#include "ExpandedView.h"
#include "ProjectFilter.h"
#include "ProjectSettings.h"
#include "ViewInspectorController.h"
#include "WorkWithFileSystem.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class ViewInspectorTest : public InspectorDocumentTest {
protected:
    // The ids are -1 until SetUp stores what the add helpers return. Tests compare against these
    // values instead of assuming fixed ids.
    qint64 anna = -1;
    qint64 ben = -1;
    qint64 task = -1;
    qint64 milestone = -1;
    std::unique_ptr<ViewInspectorController> inspector;
    // Names passed to the replaced delete prompt, in order, so a test can tell whether the
    // question was asked and for which baseline.
    QStringList asked;
    QStringList errors;
    // The answer the replaced prompt gives. The lambda reads it through this at the moment of the
    // click, so a test can change it between two clicks.
    bool allowDelete = false;

    void SetUp() override
    {
        task = addTask(QStringLiteral("Design"));
        addTask(QStringLiteral("Build"));
        milestone = addMileStone(QStringLiteral("Done"));
        anna = addPerson(QStringLiteral("Anna"));
        ben = addPerson(QStringLiteral("Ben"));
        plan()->formWBSStrings();
        // Comes after the plan is filled and before the inspector exists, so the tests count undo
        // steps and edits from here and not from building the plan.
        startClean();
        inspector = std::make_unique<ViewInspectorController>(document.get());
        // Recording lambdas stand in for dialogs, so a click on the delete button returns to the
        // test at once instead of waiting for an answer.
        inspector->setPrompts({[this](QWidget*, const QString& name) {
                                   asked << name;
                                   return allowDelete;
                               },
                               [this](QWidget*, const QString& message) { errors << message; }});
        showWindow(inspector.get());
    }
    qint64 filterCode() const { return plan()->filter().stored(); }
    // Hands back the name the baseline was stored under, or an empty string if taking it failed.
    // Tests look for this returned name in the popup, not for the title they passed in.
    QString takeBaseline(const QString& name) const
    {
        return BaselineCommands::projectSetBaseline(*document, name).value_or(QString());
    }
};

TEST_F(ViewInspectorTest, EachFilterChoiceSetsItsCodeAndTheShownItemsWithoutAnUndoStep)
{
    // A filter on one resource is stored as this base plus the resource's id, so id 5 would give
    // the base plus 5. The "Unassigned" entry uses 99999999 in place of an id.
    const qint64 resources = TaskFilterCode::KindFactor;
    struct Case {
        const char* group;
        const char* entry; // empty: the group's first entry as chosen
        qint64 code;
    };
    // The order of the rows matters. The row with an empty entry leads its group, because changing
    // the group is what selects its first entry. Choosing "Filter by Status" alone gives 6; the
    // next row keeps that group, picks "Completed" and gives 9.
    const Case cases[] = {
        {"Filter by Status", "", 6},
        {"Filter by Status", "Completed", 9},
        {"Filter by Status", "In progress", 7},
        {"Filter by Type", "", 10},
        {"Filter by Type", "Milestone", 11},
        {"Filter by Type", "Group", 12},
        {"Filter by Resource", "", 13},
        {"Filter by Resource", "Ben", resources + ben},
        {"Filter by Resource", "Unassigned", resources + 99999999},
        {"No Filter", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " / " + c.entry);
        if (inspector->popUpButtonFilterBy()->currentText() != QLatin1String(c.group))
            pick(inspector->popUpButtonFilterBy(), QLatin1String(c.group));
        if (*c.entry)
            pick(inspector->popUpButtonFilter(), QLatin1String(c.entry));
        EXPECT_EQ(filterCode(), c.code);
        // Code 0 means no filter, and then the second popup has nothing to offer and is disabled.
        EXPECT_EQ(inspector->popUpButtonFilter()->isEnabled(), c.code != 0);
    }
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_FALSE(document->isDocumentEdited());

    // The chosen filter is what the plan shows: milestones only.
    pick(inspector->popUpButtonFilterBy(), QStringLiteral("Filter by Type"));
    pick(inspector->popUpButtonFilter(), QStringLiteral("Milestone"));
    EXPECT_EQ(plan()->filteredTaskIDs(), std::vector<qint64>{milestone});
}

TEST_F(ViewInspectorTest, TheResourceFilterListsEveryResourceAndShowsTheStoredCodeAgain)
{
    // A second resource with the same title as an existing one, so a lookup by title could not
    // tell the two apart.
    const qint64 twin = addPerson(QStringLiteral("Anna"));
    plan()->filter(TaskFilterCode::itemsOfResource(twin));
    // The filter was set on the plan directly, so the panel is hidden and shown to make it read
    // the stored code again.
    inspector->hide();
    inspector->show();
    EXPECT_EQ(inspector->popUpButtonFilterBy()->currentText(), QStringLiteral("Filter by Resource"));
    EXPECT_EQ(itemsOf(inspector->popUpButtonFilter()),
              QStringList{QStringLiteral("Assigned")} + resourceTitles() + QStringList{QStringLiteral("Unassigned")});
    EXPECT_EQ(resourceTitles().count(QStringLiteral("Anna")), 2);
    // "Assigned" takes index 0, which moves each resource down by one: the resource at order 0
    // sits at index 1.
    EXPECT_EQ(inspector->popUpButtonFilter()->currentIndex(), orderOf(twin) + 1);

    // The two equal titles each choose their own resource.
    pick(inspector->popUpButtonFilter(), orderOf(anna) + 1);
    EXPECT_EQ(filterCode(), TaskFilterCode::itemsOfResource(anna).stored());
    pick(inspector->popUpButtonFilter(), orderOf(twin) + 1);
    EXPECT_EQ(filterCode(), TaskFilterCode::itemsOfResource(twin).stored());

    // A renamed resource is renamed in the list while it is shown.
    resource(ben)->setTitle(QStringLiteral("Bea"));
    EXPECT_EQ(inspector->popUpButtonFilter()->itemText(orderOf(ben) + 1), QStringLiteral("Bea"));
    // Renaming one entry must not disturb the selection, which stays on the twin.
    EXPECT_EQ(inspector->popUpButtonFilter()->currentIndex(), orderOf(twin) + 1);
}

TEST_F(ViewInspectorTest, ChoosingABaselineShowsItAndAnnouncesItsIndex)
{
    const QString first = takeBaseline(QStringLiteral("March"));
    const QString second = takeBaseline(QStringLiteral("April"));
    EXPECT_EQ(itemsOf(inspector->popUpButtonBaseline()), (QStringList{QStringLiteral("None"), first, second}));
    EXPECT_FALSE(inspector->buttonDeleteBaseline()->isEnabled());
    // Listening starts after both baselines are taken, so only the posts caused by the pick are
    // recorded.
    HeardPosts heard(document.get(), {ViewInspectorController::BaselineSelect, ViewInspectorController::VTBaselineSelect});

    pick(inspector->popUpButtonBaseline(), 2);
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), second);
    // Both posts carry the popup index, not the baseline's name. "None" is index 0, so the second
    // baseline is 2.
    EXPECT_EQ(heard.posts, (std::vector<std::pair<QString, QVariant>>{
                               {ViewInspectorController::BaselineSelect, 2},
                               {ViewInspectorController::VTBaselineSelect, 2}}));
    EXPECT_TRUE(inspector->buttonDeleteBaseline()->isEnabled());

    // A baseline whose stored data is gone is reported; the shown one stays.
    ASSERT_TRUE(WorkWithFileSystem::deleteBases({first}, *document));
    // The entry is still listed although its data was just deleted, so it can be picked. The
    // failed choice has to put the popup back on index 2, in step with the baseline still shown.
    pick(inspector->popUpButtonBaseline(), 1);
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), second);
    EXPECT_EQ(inspector->popUpButtonBaseline()->currentIndex(), 2);
    EXPECT_EQ(errors.size(), 1);

    pick(inspector->popUpButtonBaseline(), 0);
    EXPECT_EQ(plan()->base(), nullptr);
}

TEST_F(ViewInspectorTest, DeletingTheShownBaselineAsksFirstAndADeclineDeletesNothing)
{
    const QString first = takeBaseline(QStringLiteral("March"));
    const QString second = takeBaseline(QStringLiteral("April"));
    pick(inspector->popUpButtonBaseline(), first);
    // Clears the edited mark left by the preparation, so the check after the declined click speaks
    // for that click alone.
    document->updateChangeCount(CVDocument::NSChangeCleared);

    allowDelete = false;
    QTest::mouseClick(inspector->buttonDeleteBaseline(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{first});
    EXPECT_EQ(BaselineCommands::baselines(*document), (QStringList{first, second}));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), first);
    EXPECT_FALSE(document->isDocumentEdited());

    allowDelete = true;
    QTest::mouseClick(inspector->buttonDeleteBaseline(), Qt::LeftButton);
    // Once confirmed, the deletion also ends the display of that baseline: the plan has no base,
    // the popup returns to "None" and the button is disabled again.
    EXPECT_EQ(BaselineCommands::baselines(*document), QStringList{second});
    EXPECT_EQ(plan()->base(), nullptr);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(itemsOf(inspector->popUpButtonBaseline()), (QStringList{QStringLiteral("None"), second}));
    EXPECT_EQ(inspector->popUpButtonBaseline()->currentIndex(), 0);
    EXPECT_FALSE(inspector->buttonDeleteBaseline()->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ViewInspectorTest, AShownBaselineWhoseFileIsGoneIsReportedWhenDeleted)
{
    const QString only = takeBaseline(QStringLiteral("March"));
    // The baseline is chosen while its file still exists and the file is deleted afterwards. The
    // reverse order would already fail at the choice and never reach the delete button.
    pick(inspector->popUpButtonBaseline(), only);
    ASSERT_TRUE(WorkWithFileSystem::deleteBases({only}, *document));
    allowDelete = true;
    QTest::mouseClick(inspector->buttonDeleteBaseline(), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(only));
    EXPECT_EQ(BaselineCommands::shownBaseline(*document), only);
}

TEST_F(ViewInspectorTest, TheWindowsBaselineCommandsAreUsedWhenGiven)
{
    const QString only = takeBaseline(QStringLiteral("March"));
    QStringList chosen;
    int deletes = 0;
    // The replacement still chooses the baseline itself, because the delete button is enabled only
    // while one is shown and the click below needs it enabled.
    inspector->setBaselineActions({[&](const QString& name) {
                                       chosen << name;
                                       BaselineCommands::chooseBaseline(*document, name);
                                   },
                                   [&] { ++deletes; }});
    pick(inspector->popUpButtonBaseline(), only);
    QTest::mouseClick(inspector->buttonDeleteBaseline(), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{only});
    EXPECT_EQ(deletes, 1);
    // The window asked; the inspector did not ask again.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ViewInspectorTest, TheCriticalPathBoxFlipsTheSettingAsOneUndoStepEachTime)
{
    ProjectSettings* settings = document->projectSettings();
    // Taken from the settings so that the test holds whichever value a new project starts with.
    const bool before = settings->criticalPathEnabled();
    QTest::mouseClick(inspector->checkBoxShowCriticalPath(), Qt::LeftButton);
    EXPECT_EQ(document->projectSettings()->criticalPathEnabled(), !before);
    EXPECT_EQ(undoSteps(), 1u);
    QTest::mouseClick(inspector->checkBoxShowCriticalPath(), Qt::LeftButton);
    EXPECT_EQ(document->projectSettings()->criticalPathEnabled(), before);
    EXPECT_EQ(undoSteps(), 2u);

    // Each undo brings back one state, and the box follows it.
    undo();
    EXPECT_EQ(document->projectSettings()->criticalPathEnabled(), !before);
    EXPECT_EQ(inspector->checkBoxShowCriticalPath()->isChecked(), !before);
    undo();
    EXPECT_EQ(document->projectSettings()->criticalPathEnabled(), before);
    EXPECT_EQ(inspector->checkBoxShowCriticalPath()->isChecked(), before);
}

TEST_F(ViewInspectorTest, PrefixAndBarLabelsStoreTheirCodesAndShowStoredOnes)
{
    ProjectSettings* settings = document->projectSettings();
    pick(inspector->popUpButtonTaskPrefix(), QStringLiteral("ID"));
    EXPECT_EQ(settings->leftLabelPrefix(), 3u);
    pick(inspector->popUpButtonTaskPrefix(), QStringLiteral("WBS Number"));
    EXPECT_EQ(settings->leftLabelPrefix(), 1u);
    pick(inspector->popUpButtonLeftLabel(), QStringLiteral("Duration"));
    EXPECT_EQ(settings->leftLabelInfo(), 6u);
    pick(inspector->popUpButtonRightLabel(), QStringLiteral("Task Cost"));
    EXPECT_EQ(settings->rightLabelInfo(), 8u);
    EXPECT_TRUE(document->isDocumentEdited());

    // Picking what is stored changes nothing: the document stays unedited.
    document->updateChangeCount(CVDocument::NSChangeCleared);
    // "Task Cost" is already stored as 8 from the pick above, so this one has no new value to
    // write.
    pick(inspector->popUpButtonRightLabel(), QStringLiteral("Task Cost"));
    EXPECT_FALSE(document->isDocumentEdited());

    struct Stored {
        quint64 prefix;
        const char* shown;
    };
    // Both 2 and 0 come out as "None": a stored prefix without an entry of its own must still give
    // the popup a valid selection.
    for (const Stored& s : {Stored{3, "ID"}, Stored{1, "WBS Number"}, Stored{2, "None"}, Stored{0, "None"}}) {
        SCOPED_TRACE(s.prefix);
        settings->leftLabelPrefix(s.prefix);
        inspector->reload();
        EXPECT_EQ(inspector->popUpButtonTaskPrefix()->currentText(), QLatin1String(s.shown));
    }
}

TEST_F(ViewInspectorTest, GroupBackgroundBoxFlipsTheSetting)
{
    ProjectSettings* settings = document->projectSettings();
    const bool before = settings->showGroupBackground();
    QTest::mouseClick(inspector->checkBoxShowGroupBackground(), Qt::LeftButton);
    EXPECT_EQ(settings->showGroupBackground(), !before);
    EXPECT_EQ(inspector->checkBoxShowGroupBackground()->isChecked(), !before);
    EXPECT_TRUE(document->isDocumentEdited());

    // Changed elsewhere (a menu), the controls follow while shown.
    settings->setShowGroupBackground(before);
    // There is no reload between these changes and the checks, so the controls must follow by
    // listening to the settings. Code 4 is the one shown as "End Date".
    settings->setRightLabelInfo(4);
    EXPECT_EQ(inspector->checkBoxShowGroupBackground()->isChecked(), before);
    EXPECT_EQ(inspector->popUpButtonRightLabel()->currentText(), QStringLiteral("End Date"));
}

TEST_F(ViewInspectorTest, TheNetworkDiagramLeavesOnlyTheTwoBoxes)
{
    // A filter is chosen first because the second popup is disabled without one. Only then do its
    // switching off in mode 1 and its return in mode 0 show the effect of the view mode.
    pick(inspector->popUpButtonFilterBy(), QStringLiteral("Filter by Status"));
    inspector->setViewMode(1);
    for (QWidget* off : std::initializer_list<QWidget*>{inspector->popUpButtonFilterBy(), inspector->popUpButtonFilter(),
                                                        inspector->popUpButtonTaskPrefix(), inspector->popUpButtonLeftLabel(),
                                                        inspector->popUpButtonRightLabel(), inspector->buttonDeleteBaseline()})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(inspector->checkBoxShowCriticalPath()->isEnabled());
    EXPECT_TRUE(inspector->checkBoxShowGroupBackground()->isEnabled());
    inspector->setViewMode(0);
    EXPECT_TRUE(inspector->popUpButtonFilterBy()->isEnabled());
    EXPECT_TRUE(inspector->popUpButtonFilter()->isEnabled());
}

TEST_F(ViewInspectorTest, ItListensOnlyWhileShownAndReloadsComingToTheFront)
{
    inspector->hide();
    // Taken while the inspector is hidden, so its popup keeps the old list until the next show.
    const QString name = takeBaseline(QStringLiteral("Hidden"));
    EXPECT_EQ(itemsOf(inspector->popUpButtonBaseline()), QStringList{QStringLiteral("None")});
    inspector->show();
    EXPECT_EQ(itemsOf(inspector->popUpButtonBaseline()), (QStringList{QStringLiteral("None"), name}));
}

TEST_F(ViewInspectorTest, TwoDocumentsInspectorsNeverCross)
{
    std::unique_ptr<CVDocument> other = CVDocument::newDocument();
    other->undoRedoManager();
    // Declared after the document it works on, so it is destroyed before that document.
    ViewInspectorController otherInspector(other.get());
    showWindow(&otherInspector);

    const QString name = takeBaseline(QStringLiteral("Mine"));
    EXPECT_EQ(itemsOf(otherInspector.popUpButtonBaseline()), QStringList{QStringLiteral("None")});
    pick(inspector->popUpButtonFilterBy(), QStringLiteral("Filter by Type"));
    EXPECT_EQ(other->project()->filter().stored(), 0);
    EXPECT_EQ(otherInspector.popUpButtonFilterBy()->currentIndex(), 0);
    EXPECT_FALSE(otherInspector.popUpButtonBaseline()->isEnabled());
    QTest::mouseClick(otherInspector.checkBoxShowCriticalPath(), Qt::LeftButton);
    // The click in the other window must add its step to the other document's undo list and leave
    // this one at zero.
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(other->undoRedoManager()->undoArr().size(), 1u);
    EXPECT_EQ(itemsOf(inspector->popUpButtonBaseline()), (QStringList{QStringLiteral("None"), name}));
}

} // namespace

namespace {

TEST(BaselineDeletePromptTest, OnlyDeleteConfirms)
{
    struct Case {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        bool confirmed;
    };
    const Case cases[] = {
        {"Delete",
         [](QMessageBox* box) {
             // The Delete button is found by its text, while Cancel is reached through its
             // standard button id.
             for (QAbstractButton* button : box->buttons())
                 if (button->text() == QStringLiteral("Delete"))
                     button->click();
         },
         true},
        {"Cancel", [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"Return on the default", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString asked;
        // Has to be queued before confirm is called, since confirm does not return until the box
        // is answered. The timer fires inside the box's own event loop, when the box is the active
        // modal widget. The captured locals are still alive then, because the test is waiting in
        // confirm.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failing ASSERT here leaves only the lambda, not the test body.
            ASSERT_NE(box, nullptr);
            // The text is copied before the answer, because answering closes the box and it cannot
            // be relied on afterwards.
            asked = box->text();
            c.answer(box);
        });
        EXPECT_EQ(BaselineDeletePrompt::confirm(nullptr, QStringLiteral("March")), c.confirmed);
        EXPECT_TRUE(asked.contains(QStringLiteral("March")));
    }
}

} // namespace
