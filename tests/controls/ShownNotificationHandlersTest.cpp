/*
 * Checks that a view receives bus notifications while it is visible and at no other time. Two
 * views share a QStackedWidget, so showing, switching and hiding the stack drives their show and
 * hide events. Each view hands its handlers to a follower that registers and unregisters them, and
 * a counter raised by posted notifications shows who was listening.
 */
#include "DocumentIdentity.h"
#include "NotificationCenter.h"
#include "NotificationHandlers.h"
#include "ShownNotificationHandlers.h"

#include <QShowEvent>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class TestDocument : public DocumentIdentity {};

const QString Named = QStringLiteral("ShownNotificationHandlersTestNamed");

// A view that notes, as its own showEvent runs, whether its handlers are
// registered already.
class View : public QWidget {
public:
    explicit View(const DocumentIdentity* document)
        : handlers(document)
        , shown(new ShownNotificationHandlers(this))
    {
        shown->follow(handlers);
        shown->follow([this] { calls.append(QStringLiteral("add")); },
                      [this] { calls.append(QStringLiteral("remove")); });
    }
    NotificationHandlers handlers;
    ShownNotificationHandlers* shown;
    QStringList calls;
    bool registeredAtShow = false;

protected:
    void showEvent(QShowEvent* event) override
    {
        // Read before the base call, so it proves registration came ahead of the view's own show
        // handling.
        registeredAtShow = handlers.isRegistered();
        QWidget::showEvent(event);
    }
};

TEST(ShownNotificationHandlersTest, AViewAnswersTheBusExactlyWhileItIsShown)
{
    TestDocument document;
    QStackedWidget stack;
    auto* first = new View(&document);
    auto* second = new View(&document);
    int heard = 0;
    first->handlers.on(Named, [&](const Notification&) { ++heard; });
    stack.addWidget(first);
    stack.addWidget(second);

    auto post = [&] { NotificationCenter::defaultCenter().post(Named, QVariant(), &document); };
    // The handler was added with on() already, yet it stays silent because nothing has been shown.
    post();
    EXPECT_EQ(heard, 0);

    // The first widget added becomes the stack's current one, so only that view is shown here.
    stack.show();
    EXPECT_TRUE(first->registeredAtShow);
    EXPECT_TRUE(first->handlers.isRegistered());
    EXPECT_FALSE(second->handlers.isRegistered());
    post();
    EXPECT_EQ(heard, 1);

    // Switched out: nothing heard until it is switched back.
    stack.setCurrentWidget(second);
    EXPECT_FALSE(first->handlers.isRegistered());
    EXPECT_TRUE(second->handlers.isRegistered());
    post();
    EXPECT_EQ(heard, 1);
    stack.setCurrentWidget(first);
    post();
    EXPECT_EQ(heard, 2);
    // The entries come from showing the stack, switching away and switching back.
    EXPECT_EQ(first->calls, (QStringList{QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("add")}));

    stack.hide();
    EXPECT_FALSE(first->handlers.isRegistered());
    post();
    EXPECT_EQ(heard, 2);
}

} // namespace
