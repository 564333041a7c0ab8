/*
 * Checks NotificationHandlers, a set of handlers for one document: on() and onEveryDocument()
 * declare them, add() registers them with the shared centre, and remove() or the end of the set
 * takes them off. The centre is common to the whole process, so the tests use names of their own
 * and each set must end before the locals its handlers write to.
 */
#include "DocumentIdentity.h"
#include "NotificationCenter.h"
#include "NotificationHandlers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class TestDocument : public DocumentIdentity {};

const QString Named = QStringLiteral("NotificationHandlersTestNamed");
const QString Broadcast = QStringLiteral("NotificationHandlersTestBroadcast");

// The document comes before the object here, the reverse of NotificationCenter::post, so that the
// object can be left out.
void post(const QString& name, const DocumentIdentity* document, const QVariant& object = QVariant())
{
    NotificationCenter::defaultCenter().post(name, object, document);
}

TEST(NotificationHandlersTest, HandlersHearTheirOwnDocumentOnlyWhileRegistered)
{
    TestDocument own;
    TestDocument other;
    QStringList heard;
    NotificationHandlers handlers(&own);
    handlers.on(Named, [&](const Notification& n) { heard.append(n.object().toString()); });
    handlers.onEveryDocument(Broadcast, [&](const Notification&) { heard.append(QStringLiteral("every")); });

    // Declaring a handler does not register it: this post goes unheard until add() is called.
    post(Named, &own, QStringLiteral("before"));
    EXPECT_FALSE(handlers.isRegistered());

    handlers.add();
    post(Named, &own, QStringLiteral("own"));
    post(Named, &other, QStringLiteral("other"));
    post(Named, nullptr, QStringLiteral("nobody"));
    // A handler for every document hears a post without a payload as well as one for another
    // document, which gives "every" twice below.
    NotificationCenter::defaultCenter().postWithoutPayload(Broadcast);
    post(Broadcast, &other);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("own"), QStringLiteral("every"), QStringLiteral("every")}));

    // One declared while registered is registered at once.
    heard.clear();
    // A second handler for the same name joins the first instead of replacing it, and is called
    // after it.
    handlers.on(Named, [&](const Notification&) { heard.append(QStringLiteral("late")); });
    post(Named, &own, QStringLiteral("own"));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("own"), QStringLiteral("late")}));

    heard.clear();
    handlers.remove();
    EXPECT_FALSE(handlers.isRegistered());
    post(Named, &own, QStringLiteral("after"));
    NotificationCenter::defaultCenter().postWithoutPayload(Broadcast);
    EXPECT_TRUE(heard.isEmpty());
    // Zero shows that the handler declared late was removed together with the one declared before
    // add().
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Named), 0);
}

TEST(NotificationHandlersTest, SetsAddedLaterHearEachNameAfterTheOthersAndGoWithTheirOwner)
{
    TestDocument document;
    QStringList heard;
    NotificationHandlers first(&document);
    first.on(Named, [&](const Notification&) { heard.append(QStringLiteral("first")); });
    {
        NotificationHandlers second(&document);
        second.on(Named, [&](const Notification&) { heard.append(QStringLiteral("second")); });
        // The order of the add() calls decides who hears a name first, not the order in which the
        // sets were built.
        first.add();
        second.add();
        post(Named, &document);
        EXPECT_EQ(heard, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

        // Adding again takes the set out first: it is not heard twice, and
        // now it comes last.
        heard.clear();
        first.add();
        post(Named, &document);
        EXPECT_EQ(heard, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    }
    // A set that is destroyed is never called again.
    heard.clear();
    post(Named, &document);
    EXPECT_EQ(heard, QStringList{QStringLiteral("first")});
}

} // namespace
