/*
 * Prints QStrings in GoogleTest messages, gives inspector tests a fresh document to fill and
 * drive, and records the notifications that concern one document. Tests fill the plan with the add
 * helpers, which return IDs rather than pointers, and look resources up again by ID. Calling
 * startClean() after that set-up separates it from the edits under test. Widgets have to be shown
 * before a combo box is picked from, since the click goes to a real pop-up window.
 */
#pragma once

#include "CVDocument.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "Project.h"
#include "ResourcesProtocolGSME.h"
#include "Task.h"
#include "UndoRedoManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QString's own
// namespace, the global one. The quotes keep an empty text visible in a failure message.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A document with a small plan and a few people, and the user's ways of
// driving the inspectors: menus picked from their pop-ups, texts typed.
class InspectorDocumentTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no plan or history carries over
    // from one test to the next.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();

    Project* plan() const { return document->project(); }
    UndoRedoManager* history() const { return document->undoRedoManager(); }
    size_t undoSteps() const { return history()->undoArr().size(); }

    qint64 addTask(const QString& title, qint64 father = -1) const
    {
        auto* task = plan()->addTasksObject(Task::initWithDefaultsAndTitle(title, -1, father, document.get()));
        return task->uniqueID();
    }
    qint64 addMileStone(const QString& title) const
    {
        return plan()->addTasksObject(MileStone::initWithDefaultsAndTitle(title, -1, -1, document.get()))->uniqueID();
    }
    // A person under that title.
    qint64 addPerson(const QString& title) const
    {
        const qint64 id = plan()->addResource();
        plan()->resourceFromID(id)->setTitle(title);
        return id;
    }
    ResourcesProtocolGSME* resource(qint64 id) const { return plan()->resourceFromID(id); }
    // Titles of the resources in the plan's resource order.
    QStringList resourceTitles() const
    {
        QStringList titles;
        for (qint64 id : plan()->resourcesOrder())
            titles << resource(id)->resourceTitle();
        return titles;
    }
    int orderOf(qint64 id) const
    {
        // An ID that is not in the order gives the order's size, not -1: with {7, 9}, 9 gives 1
        // and 4 gives 2.
        const std::vector<qint64>& order = plan()->resourcesOrder();
        return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin());
    }
    // The plan as it stands is where the history starts, unedited.
    void startClean() const
    {
        history()->reset();
        document->updateChangeCount(CVDocument::NSChangeCleared);
    }
    void undo() const
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on. The same holds
        // for the other helpers that assert.
        ASSERT_TRUE(history()->canUndo());
        history()->undo();
    }

    static void showWindow(QWidget* widget)
    {
        widget->resize(300, 760);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        QApplication::setActiveWindow(widget);
    }
    static QStringList itemsOf(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Opens the pop-up and clicks the item, as the user picks it.
    static void pick(QComboBox* box, int index)
    {
        ASSERT_TRUE(box->isEnabled());
        ASSERT_LT(index, box->count());
        box->showPopup();
        QAbstractItemView* view = box->view();
        // The pop-up is a window of its own, and its items' places are read only once it is on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(box->model()->index(index, 0));
        ASSERT_TRUE(item.isValid());
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the view itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
    }
    static void pick(QComboBox* box, const QString& text)
    {
        // findText() matches the whole text, case included, and gives the first of equal items, or
        // -1 when there is none.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        pick(box, index);
    }
};

// What the bus carried for one document, name by name.
class HeardPosts {
public:
    // The callbacks hold this object's address and the document's, so neither may move or go away
    // while posts can still arrive.
    HeardPosts(const CVDocument* document, const QStringList& names)
    {
        for (const QString& name : names)
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this, document, name](const Notification& n) {
                    if (n.concerns(document))
                        posts.emplace_back(name, n.object());
                }));
    }
    int count(const QString& name) const
    {
        // A name that was not passed to the constructor counts 0 even if it was posted.
        return static_cast<int>(std::count_if(posts.begin(), posts.end(), [&](const auto& p) { return p.first == name; }));
    }
    // Kept in order of arrival, across all the names listened for.
    std::vector<std::pair<QString, QVariant>> posts;

private:
    std::vector<ObserverToken> m_tokens;
};
