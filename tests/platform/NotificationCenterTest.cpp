/*
 * Pins down how NotificationCenter delivers a post: synchronously, in the order of registration,
 * to the observers present when the post starts, less those removed before their turn. A
 * registration lasts as long as its ObserverToken, unless a removal by owner or the end of the
 * centre comes first. The handlers write to local variables by reference, so the tokens are
 * declared after those variables and end before them.
 */
#include "DocumentIdentity.h"
#include "NotificationCenter.h"
#include "NotificationCenterState.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TestDocument : public DocumentIdentity {};

// A receiver that, like every observer of the command bus, filters by its
// own document before acting.
struct Receiver {
    const DocumentIdentity* document = nullptr;
    QList<QVariant> received;
    // Declared last and so destroyed first: the registration ends before the list that the handler
    // appends to.
    ObserverToken token;

    Receiver(NotificationCenter& center, const QString& name, const DocumentIdentity* own)
        : document(own)
    {
        // The lambda keeps this, so a Receiver has to stay where it was built. The document is
        // read through this at each post, not fixed at registration.
        token = center.addObserver(name, this, [this](const Notification& notification) {
            if (notification.concerns(document))
                received.append(notification.object());
        });
    }
};

TEST(NotificationCenterTest, ObserversActOnlyOnTheirOwnDocument)
{
    NotificationCenter center;
    TestDocument a;
    TestDocument b;
    Receiver inA(center, QStringLiteral("WillAddTask"), &a);
    Receiver inB(center, QStringLiteral("WillAddTask"), &b);

    // The three WillAddTask posts reach both receivers, and concerns() does the sorting: inA keeps
    // 2, inB keeps 3, and neither keeps 1. The last post concerns document a but has a name that
    // nobody registered for.
    center.post(QStringLiteral("WillAddTask"), 2, &a);
    center.post(QStringLiteral("WillAddTask"), 1, nullptr); // no current document
    center.post(QStringLiteral("WillAddTask"), 3, &b);
    center.post(QStringLiteral("GDeleteTask"), QVariant(), &a);

    EXPECT_EQ(inA.received, QList<QVariant>{2});
    EXPECT_EQ(inB.received, QList<QVariant>{3});
    // Filtering inside a handler does not change the count, which is of registrations under the
    // name.
    EXPECT_EQ(center.observerCount(QStringLiteral("WillAddTask")), 2);
}

TEST(NotificationCenterTest, PayloadCarriesObjectDocumentAndExtraKeys)
{
    NotificationCenter center;
    TestDocument document;
    std::vector<Notification> seen;
    // The owner may be null; the registration then rests on its token, which is why the result is
    // kept although nothing reads it.
    const ObserverToken change = center.addObserver(QStringLiteral("ChangeTask"), nullptr,
                                                    [&](const Notification& n) { seen.push_back(n); });
    const ObserverToken plain = center.addObserver(QStringLiteral("TemplateChange"), nullptr,
                                                   [&](const Notification& n) { seen.push_back(n); });

    // The object is the third part of the payload beside the document and the extra keys, and it
    // may be a single id or, as in the next post, a list whose order is kept.
    center.post(QStringLiteral("ChangeTask"), qint64(42), &document, {{QStringLiteral("ReloadConnection"), 1}});
    center.post(QStringLiteral("ChangeTask"), QVariant::fromValue(QList<qint64>{3, 1, 2}), &document);
    center.postWithoutPayload(QStringLiteral("TemplateChange"));

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].object().toLongLong(), 42);
    EXPECT_EQ(seen[0].value(QStringLiteral("ReloadConnection")).toInt(), 1);
    EXPECT_TRUE(seen[0].hasPayload());
    EXPECT_EQ(seen[1].object().value<QList<qint64>>(), (QList<qint64>{3, 1, 2}));
    // A key that was not posted gives an invalid QVariant, so a reader can tell it from a key
    // posted with 0.
    EXPECT_FALSE(seen[1].value(QStringLiteral("ReloadConnection")).isValid());
    EXPECT_FALSE(seen[2].hasPayload());
    EXPECT_FALSE(seen[2].hasObject());
    // A post without a payload concerns no document, and asking with null does not count as a
    // match.
    EXPECT_FALSE(seen[2].concerns(nullptr));
}

// A document's handler is called only for the posts that concern its
// document, in its place among the others; posts for another document, for
// none, or without a payload pass it by. It is counted as any other, and
// one made without a document hears nothing.
TEST(NotificationCenterTest, DocumentObserversHearTheirDocumentInTheirPlace)
{
    NotificationCenter center;
    TestDocument a;
    TestDocument b;
    QStringList calls;
    const QString name = QStringLiteral("ChangeTask");
    const auto note = [&](const char* who) {
        // The returned closure outlives this call, so it copies the pointer who; a reference to
        // the parameter would dangle by the time of the post.
        return [&calls, who](const Notification&) { calls << QString::fromLatin1(who); };
    };
    const ObserverToken first = center.addObserver(name, nullptr, note("all1"));
    // DocumentHandler names the document at registration, so the centre does the filtering that
    // Receiver does for itself with concerns().
    const ObserverToken inA = center.addObserver(name, nullptr, DocumentHandler{&a, note("a")});
    const ObserverToken second = center.addObserver(name, nullptr, note("all2"));
    const ObserverToken inB = center.addObserver(name, nullptr, DocumentHandler{&b, note("b")});
    const ObserverToken inNone = center.addObserver(name, nullptr, DocumentHandler{nullptr, note("none")});
    EXPECT_EQ(center.observerCount(name), 5);

    // Handlers with and without a document share one order. For b the result is all1, all2, b,
    // because b was registered after all2, while a comes between the two.
    const struct {
        const DocumentIdentity* document;
        QStringList expected;
    } cases[] = {
        {&a, {QStringLiteral("all1"), QStringLiteral("a"), QStringLiteral("all2")}},
        {&b, {QStringLiteral("all1"), QStringLiteral("all2"), QStringLiteral("b")}},
        {nullptr, {QStringLiteral("all1"), QStringLiteral("all2")}},
    };
    for (const auto& c : cases) {
        calls.clear();
        center.post(name, qint64(7), c.document);
        EXPECT_EQ(calls, c.expected);
    }
    calls.clear();
    center.postWithoutPayload(name);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("all1"), QStringLiteral("all2")}));
}

// The shared centre, which every view posts on, keeps its registrations
// safe through a post as another centre does: an observer removed by the
// one before it is not called, and the list holds for the next post.
TEST(NotificationCenterTest, TheSharedCentreLetsHandlersRemoveObserversDuringAPost)
{
    // This centre outlives the test, so the name is one that belongs to this test alone and the
    // tokens must end here, before the locals their handlers use.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    TestDocument document;
    const QString name = QStringLiteral("NotificationCenterTest.Shared");
    QStringList calls;
    // Declared before first, whose handler captures it by reference, and filled afterwards: the
    // handler sees the token assigned later, not the empty one.
    ObserverToken second;
    ObserverToken first = center.addObserver(name, nullptr, DocumentHandler{&document, [&](const Notification&) {
                                                       calls << QStringLiteral("first");
                                                       second.reset();
                                                   }});
    second = center.addObserver(name, nullptr, [&](const Notification&) { calls << QStringLiteral("second"); });
    const ObserverToken third = center.addObserver(
        name, nullptr, DocumentHandler{&document, [&](const Notification&) { calls << QStringLiteral("third"); }});
    center.post(name, QVariant(), &document);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    calls.clear();
    first.reset();
    center.post(name, QVariant(), &document);
    EXPECT_EQ(calls, QStringList{QStringLiteral("third")});
}

// A payload key is found by its text whether the reader holds the very
// string it was posted with or another copy of the same text.
TEST(NotificationCenterTest, ExtraKeysAreFoundByTheirText)
{
    const QString posted = QStringLiteral("ReloadConnection");
    const NotificationExtras extras{{QStringLiteral("Other"), 0}, {posted, 1}};
    const QString sameText = QString::fromUtf8("ReloadConnection");
    // Makes sure the loop below tries two different buffers. If both strings shared one, a find()
    // that compared only addresses would pass too.
    ASSERT_NE(sameText.constData(), posted.constData());
    for (const QString& key : {posted, sameText}) {
        const QVariant* found = extras.find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->toInt(), 1);
    }
    // One letter short of the posted key: a prefix is not a match. A missing key gives a null
    // pointer, so callers must check before they dereference.
    EXPECT_EQ(extras.find(QStringLiteral("ReloadConnectio")), nullptr);
    EXPECT_EQ(extras.find(QString()), nullptr);
    TestDocument document;
    const Notification n(QStringLiteral("ChangeTask"), qint64(3), &document, extras);
    // flag() looks at the value and not just at the presence of the key: ReloadConnection holds 1
    // and is true, Other is there with 0 and is false.
    EXPECT_TRUE(n.flag(sameText));
    EXPECT_FALSE(n.flag(QStringLiteral("Other")));
}

TEST(NotificationCenterTest, UnregisteringDuringAPostIsSafe)
{
    NotificationCenter center;
    QStringList calls;
    ObserverToken second;
    ObserverToken first;
    // The first observer removes itself and the one after it.
    first = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) {
        calls << QStringLiteral("first");
        first.reset();
        // The handler has just ended its own registration and still reads its captures here, so
        // the centre has to keep the running closure alive until it returns.
        second.reset();
    });
    second = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) { calls << QStringLiteral("second"); });
    ObserverToken third =
        center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) { calls << QStringLiteral("third"); });

    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(third.isActive());

    calls.clear();
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("third")});
}

TEST(NotificationCenterTest, RegisteringDuringAPostWaitsForTheNextPost)
{
    NotificationCenter center;
    int lateCalls = 0;
    // Holds the tokens past the handler's return. A token dropped there would end its registration
    // at once, and lateCalls would stay 0.
    std::vector<ObserverToken> added;
    // Each call registers one more observer. The first post adds one that is not called; the
    // second calls that one and adds another, so the count is 1. A third post would call two and
    // bring it to 3.
    ObserverToken adder = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) {
        added.push_back(center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) { ++lateCalls; }));
    });
    center.post(QStringLiteral("N"));
    EXPECT_EQ(lateCalls, 0);
    center.post(QStringLiteral("N"));
    EXPECT_EQ(lateCalls, 1); // the second post added another, which waits in turn
}

TEST(NotificationCenterTest, HandlersMayPostAndAllRunBeforePostReturns)
{
    NotificationCenter center;
    QStringList order;
    ObserverToken outer = center.addObserver(QStringLiteral("UndoManagerAddChanges"), nullptr, [&](const Notification&) {
        order << QStringLiteral("snapshot");
        // The nested post runs its observer to the end before this handler returns, and only then
        // does the outer post return. With queued delivery "change" would come before "lock".
        center.post(QStringLiteral("RefrashLockAllDrawNotifications"), true);
    });
    ObserverToken inner = center.addObserver(QStringLiteral("RefrashLockAllDrawNotifications"), nullptr,
                                             [&](const Notification& n) { order << (n.object().toBool() ? "lock" : "unlock"); });
    center.post(QStringLiteral("UndoManagerAddChanges"));
    order << QStringLiteral("change");
    EXPECT_EQ(order, (QStringList{QStringLiteral("snapshot"), QStringLiteral("lock"), QStringLiteral("change")}));
}

TEST(NotificationCenterTest, TokensAndOwnersEndRegistrations)
{
    NotificationCenter center;
    int calls = 0;
    const auto count = [&](const Notification&) { ++calls; };
    // The address of this variable serves as the owner's identity; its value plays no part.
    const int owner = 0;
    {
        // The token ends with the block, so the first post is counted and the one after the block
        // is not.
        ObserverToken scoped = center.addObserver(QStringLiteral("N"), &owner, count);
        center.post(QStringLiteral("N"));
    }
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 1);

    ObserverToken a = center.addObserver(QStringLiteral("N"), &owner, count);
    ObserverToken b = center.addObserver(QStringLiteral("M"), &owner, count);
    // Moving a token hands the registration over without ending it: a becomes inactive and moved
    // takes its place.
    ObserverToken moved = std::move(a);
    // The moved-from token's state is what is checked here.
    EXPECT_FALSE(a.isActive()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.isActive());
    // With a name, only the owner's registrations under that name end, so b, under M, stays until
    // the call without a name. The tokens learn of both removals through isActive(), although
    // nobody reset them.
    center.removeObservers(&owner, QStringLiteral("N"));
    EXPECT_FALSE(moved.isActive());
    EXPECT_TRUE(b.isActive());
    center.removeObservers(&owner);
    EXPECT_FALSE(b.isActive());
    center.post(QStringLiteral("N"));
    center.post(QStringLiteral("M"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(QStringLiteral("N")), 0);
}

TEST(NotificationCenterTest, TokenMayOutliveItsCentreAndManyRemovalsStayCheap)
{
    // Outlives the centre below. The end of the centre makes the token inactive, and the later
    // reset() must then do nothing, as there is no centre left to reach.
    ObserverToken survivor;
    {
        NotificationCenter center;
        survivor = center.addObserver(QStringLiteral("N"), nullptr, [](const Notification&) {});
        std::vector<ObserverToken> rows;
        for (int i = 0; i < 20000; ++i)
            rows.push_back(center.addObserver(QStringLiteral("ChangeTask"), nullptr, [](const Notification&) {}));
        // Drops 20000 registrations of one name. If each removal scanned the remaining list, that
        // could take about 20000 x 20000 / 2, or 200 million, steps.
        rows.clear();
        EXPECT_EQ(center.observerCount(QStringLiteral("ChangeTask")), 0);
    }
    EXPECT_FALSE(survivor.isActive());
    survivor.reset();
}

// A post reads the poster's values in place: what an observer keeps is its
// own copy, whatever the poster's values became; and a name first posted
// to nobody reaches the observers it gets later.
TEST(NotificationCenterTest, KeptNotificationsOwnTheirValuesAndLateObserversAreReached)
{
    NotificationCenter center;
    TestDocument document;
    std::vector<Notification> kept;
    // Starts as a notification without a payload and is overwritten in the handler, so that copy
    // assignment is tested beside the copy construction done by push_back.
    Notification assigned = Notification::withoutPayload(QStringLiteral("none"));
    center.post(QStringLiteral("Late"), 1, &document);
    const ObserverToken late = center.addObserver(QStringLiteral("Late"), nullptr, [&](const Notification& n) {
        kept.push_back(n);
        assigned = n;
    });
    {
        // Put together at run time, so the name lies in another buffer than the literal used to
        // register; the observer is found by the text.
        QString name = QStringLiteral("La");
        name += QStringLiteral("te");
        QVariant object = QVariant::fromValue(QList<qint64>{7, 8});
        NotificationExtras extras{{QStringLiteral("ReloadConnection"), 1}, {QStringLiteral("Other"), 2}};
        center.post(name, object, &document, extras);
        // From here on a kept notification that still referred to the poster's variables would
        // show "changed", 3 and no extras, and the checks below would fail.
        name = QStringLiteral("changed");
        object = 3;
        extras = {};
    }
    ASSERT_EQ(kept.size(), 1u);
    for (const Notification* n : {&kept[0], &assigned}) {
        EXPECT_EQ(n->name(), QStringLiteral("Late"));
        EXPECT_EQ(n->object().value<QList<qint64>>(), (QList<qint64>{7, 8}));
        EXPECT_TRUE(n->flag(QStringLiteral("ReloadConnection")));
        EXPECT_EQ(n->value(QStringLiteral("Other")).toInt(), 2);
        EXPECT_FALSE(n->flag(QStringLiteral("Missing")));
        EXPECT_TRUE(n->concerns(&document));
    }
    qint64 id = 0;
    // The object is a list of two ids, so there is no single id to give, and objectID() says so by
    // returning false.
    EXPECT_FALSE(kept[0].objectID(id));
    // Done last, because kept[0] is not to be relied on once it has been moved from. The new
    // object must still own the list.
    const Notification moved = std::move(kept[0]);
    EXPECT_EQ(moved.object().value<QList<qint64>>(), (QList<qint64>{7, 8}));
}

// Handlers that register many new names and drop observers in the middle of
// a post leave the running post walking the observers it started with.
TEST(NotificationCenterTest, APostSurvivesRegistrationsOfNewNamesAndRemovalsInItsHandlers)
{
    NotificationCenter center;
    QStringList calls;
    std::vector<ObserverToken> added;
    // Four empty tokens exist before any handler does, so that handler 0 can reset its neighbours
    // by index and the loop below can fill them in place.
    std::vector<ObserverToken> tokens(4);
    tokens[0] = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification&) {
        calls << QStringLiteral("0");
        // If the centre keeps its names in a container that moves its entries as it grows, 200 new
        // names force that move in the middle of the post of N, so the running post must not
        // depend on a place inside it.
        for (int i = 0; i < 200; ++i)
            added.push_back(center.addObserver(QStringLiteral("Name%1").arg(i), nullptr, [](const Notification&) {}));
        tokens[0].reset();
        tokens[1].reset();
        tokens[2].reset();
    });
    for (int i = 1; i < 4; ++i) {
        // The index is captured by value, since the loop variable is gone when the post calls the
        // handler.
        tokens[static_cast<std::size_t>(i)] = center.addObserver(
            QStringLiteral("N"), nullptr, [&calls, i](const Notification&) { calls << QString::number(i); });
    }
    center.post(QStringLiteral("N"), 5);
    // Handler 0 runs and removes itself, 1 and 2 before their turn, so the post goes on to 3, the
    // one registration left under N.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("0"), QStringLiteral("3")}));
    EXPECT_EQ(center.observerCount(QStringLiteral("N")), 1);
    calls.clear();
    center.post(QStringLiteral("N"), 5);
    EXPECT_EQ(calls, QStringList{QStringLiteral("3")});
}

} // namespace
