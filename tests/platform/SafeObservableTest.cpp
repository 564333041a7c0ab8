/*
 * Exercises observer registration and change delivery on an object with two string properties,
 * using a recorder that keeps the changes it is told about. A setter announces its key, writes the
 * field and announces the key again, and the values reported in between come from valueForKey. A
 * registration is identified by the object, the observer's address and the exact key path, and it
 * fixes which values are delivered. The tests cover repeated, removed and renewed pairs, removal
 * during delivery, and copying.
 */
#include "SafeObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Item : public SafeObservable {
public:
    QString title() const { return m_title; }
    QString notes() const { return m_notes; }
    void setTitle(const QString& title)
    {
        // Has to come before the write, while the old value can still be read: changing "Task 1"
        // to "Build" must report "Task 1" as the old value.
        willChangeValueForKey(QStringLiteral("title"));
        m_title = title;
        // Has to follow the write, so that reading the key now gives the new value.
        didChangeValueForKey(QStringLiteral("title"));
    }
    void setNotes(const QString& notes)
    {
        willChangeValueForKey(QStringLiteral("notes"));
        m_notes = notes;
        didChangeValueForKey(QStringLiteral("notes"));
    }
    // Gives the base class its access to the private fields by name. The strings must match those
    // the setters announce, and the comparison is case-sensitive, so "Title" does not find the
    // title.
    QVariant valueForKey(const QString& key) const override
    {
        if (key == QLatin1String("title"))
            return m_title;
        if (key == QLatin1String("notes"))
            return m_notes;
        // An unknown key gives an invalid QVariant, which differs from a valid one holding an
        // empty string.
        return QVariant();
    }

private:
    QString m_title = QStringLiteral("Task 1");
    QString m_notes;
};

// Plays two parts: its address identifies the observer, and its list keeps the changes in the
// order they arrive.
struct Watcher {
    std::vector<KeyValueChange> changes;
    KeyValueHandler handler()
    {
        // The lambda holds a plain pointer to this Watcher, so the Watcher must stay alive and in
        // place for as long as the handler can be called.
        return [this](const KeyValueChange& change) { changes.push_back(change); };
    }
};

const QString title = QStringLiteral("title");
const QString notes = QStringLiteral("notes");

TEST(SafeObservableTest, ASecondRegistrationOfThePairIsIgnored)
{
    Item item;
    Watcher watcher;
    item.addSafeObserver(&watcher, title, KeyValueObservingOptionNew, watcher.handler());
    // Other options, and an initial value request, change nothing.
    item.addSafeObserver(&watcher, title, KeyValueObservingOptionInitial | KeyValueObservingOptionOld, watcher.handler());
    // Had the second call been accepted, its Initial option would already have delivered a change
    // here.
    EXPECT_TRUE(watcher.changes.empty());
    EXPECT_EQ(item.safeObservers().size(), 1);

    item.setTitle(QStringLiteral("Design"));
    ASSERT_EQ(watcher.changes.size(), 1u);
    EXPECT_EQ(watcher.changes[0].newValue.toString(), QStringLiteral("Design"));
    // The refused call asked for old values; an invalid one shows that the options of the first
    // registration stay in force.
    EXPECT_FALSE(watcher.changes[0].oldValue.isValid());
}

TEST(SafeObservableTest, PairsAreKeptPerObjectObserverAndExactKeyPath)
{
    Item first;
    Item second;
    Watcher a;
    Watcher b;
    first.addSafeObserver(&a, title, KeyValueObservingOptionNew, a.handler());
    first.addSafeObserver(&a, notes, KeyValueObservingOptionNew, a.handler());
    first.addSafeObserver(&b, title, KeyValueObservingOptionNew, b.handler());
    // Accepted as a fourth pair although valueForKey knows no such key.
    first.addSafeObserver(&b, QStringLiteral("Title"), KeyValueObservingOptionNew, b.handler());
    second.addSafeObserver(&a, title, KeyValueObservingOptionNew, a.handler());
    EXPECT_EQ(first.safeObservers().size(), 4);
    EXPECT_EQ(second.safeObservers().size(), 1);

    // Takes away one pair only: the same observer keeps its notes pair here and its title pair on
    // the second object.
    first.removeSafeObserver(&a, title);
    first.setTitle(QStringLiteral("x"));
    first.setNotes(QStringLiteral("y"));
    second.setTitle(QStringLiteral("z"));
    ASSERT_EQ(a.changes.size(), 2u); // notes on the first, title on the second
    EXPECT_EQ(a.changes[0].keyPath, notes);
    EXPECT_EQ(a.changes[1].newValue.toString(), QStringLiteral("z"));
    ASSERT_EQ(b.changes.size(), 1u); // "Title" is another key path and never announced
    EXPECT_EQ(b.changes[0].newValue.toString(), QStringLiteral("x"));
}

TEST(SafeObservableTest, RemovingUnknownPairsDoesNothingAndReRegistrationWorks)
{
    Item item;
    Watcher watcher;
    EXPECT_TRUE(item.safeObservers().isEmpty());
    item.removeSafeObserver(&watcher, title); // never registered
    item.addSafeObserver(&watcher, title, KeyValueObservingOptionNew, watcher.handler());
    item.removeSafeObserver(&watcher, title);
    item.removeSafeObserver(&watcher, title); // already removed
    item.setTitle(QStringLiteral("unseen"));
    EXPECT_TRUE(watcher.changes.empty());

    item.addSafeObserver(&watcher, title, KeyValueObservingOptionNew, watcher.handler());
    // A single entry, and a single change below, show that the removed registration left nothing
    // behind.
    EXPECT_EQ(item.safeObservers().size(), 1);
    item.setTitle(QStringLiteral("seen"));
    EXPECT_EQ(watcher.changes.size(), 1u);
}

TEST(SafeObservableTest, OptionsSelectInitialPriorOldAndNewValues)
{
    Item item;
    Watcher watcher;
    item.addSafeObserver(&watcher, title,
                         KeyValueObservingOptionInitial | KeyValueObservingOptionNew | KeyValueObservingOptionOld
                             | KeyValueObservingOptionPrior,
                         watcher.handler());
    item.setTitle(QStringLiteral("Build"));
    // One assignment gives three changes: the initial value at registration, the prior one before
    // the write and the final one after it.
    ASSERT_EQ(watcher.changes.size(), 3u);
    EXPECT_EQ(watcher.changes[0].newValue.toString(), QStringLiteral("Task 1")); // initial
    EXPECT_TRUE(watcher.changes[1].isPrior);
    EXPECT_EQ(watcher.changes[1].oldValue.toString(), QStringLiteral("Task 1"));
    EXPECT_FALSE(watcher.changes[2].isPrior);
    EXPECT_EQ(watcher.changes[2].oldValue.toString(), QStringLiteral("Task 1"));
    EXPECT_EQ(watcher.changes[2].newValue.toString(), QStringLiteral("Build"));
}

TEST(SafeObservableTest, ObserverMayRemoveItselfOrOthersWhileBeingTold)
{
    Item item;
    int laterCalls = 0;
    // These two serve only as distinct addresses to identify observers; their values are not used.
    const int first = 0;
    const int later = 0;
    // Removes its own pair and the later one while setTitle is still announcing. The count of 0
    // holds because this handler, registered first, is also told first, and a pair removed during
    // delivery is no longer called.
    item.addSafeObserver(&first, title, 0, [&](const KeyValueChange&) {
        item.removeSafeObserver(&first, title);
        item.removeSafeObserver(&later, title);
    });
    item.addSafeObserver(&later, title, 0, [&](const KeyValueChange&) { ++laterCalls; });
    item.setTitle(QStringLiteral("a"));
    EXPECT_EQ(laterCalls, 0);
    EXPECT_TRUE(item.safeObservers().isEmpty());
}

TEST(SafeObservableTest, CopiesStartWithoutObservers)
{
    Item item;
    Watcher watcher;
    item.addSafeObserver(&watcher, title, KeyValueObservingOptionNew, watcher.handler());
    // The copy takes over the title but not the registrations, and from here on the two objects
    // change independently.
    Item copy = item;
    EXPECT_TRUE(copy.safeObservers().isEmpty());
    copy.setTitle(QStringLiteral("copy"));
    EXPECT_TRUE(watcher.changes.empty());
    EXPECT_EQ(copy.title(), QStringLiteral("copy"));
    EXPECT_EQ(item.title(), QStringLiteral("Task 1"));
}

} // namespace
