// The archiver's bytes against the plain writer's: values made one at a
// time, small objects looked up in place, and what reading gives back.

#include "BinaryPlistWriter.h"
#include "PlainKeyedArchiver.h"
#include "PlainPlistWriter.h"
#include "StorageFixture.h"

#include <array>
#include <functional>
#include <random>
#include <set>

namespace {

// A tree of keyed values made from a seed: scalars of every kind, dates,
// lists (plain and mutable), dictionaries and objects with and without
// numbers in place, nested a few levels, with values drawn from small pools
// so that equal objects turn up in many places.
class RandomTree {
public:
    explicit RandomTree(unsigned seed)
        : m_random(seed)
    {
    }

    KeyedValue value(int depth)
    {
        switch (pick(depth > 3 ? 6 : 10)) {
        case 0:
            return {};
        case 1:
            return KeyedValue::boolean(pick(2));
        case 2:
            return KeyedValue::integer(static_cast<qint64>(pick(7)) - 3 + (pick(4) == 0 ? (qint64(1) << 40) : 0));
        case 3:
            return pick(2) ? KeyedValue::real(pick(5) * 0.25) : KeyedValue::singleReal(pick(5) * 0.5f);
        case 4:
            return KeyedValue::string(pick(3) ? QStringLiteral("t%1").arg(pick(6)) : QStringLiteral("ü%1").arg(pick(3)));
        case 5:
            return KeyedValue::date(700'000'000.0 + 3600.0 * pick(4));
        case 6:
            return KeyedValue::array(values(depth, pick(4)), pick(2));
        case 7: {
            const int count = pick(3);
            return KeyedValue::dictionary(values(depth, count), values(depth, count));
        }
        default:
            return object(depth);
        }
    }

private:
    int pick(int below) { return static_cast<int>(m_random() % static_cast<unsigned>(below)); }

    std::vector<KeyedValue> values(int depth, int count)
    {
        std::vector<KeyedValue> items;
        for (int i = 0; i < count; ++i)
            items.push_back(value(depth + 1));
        return items;
    }

    KeyedValue object(int depth)
    {
        auto object = std::make_shared<KeyedCompound>();
        object->className = QStringLiteral("Class%1").arg(pick(3));
        object->inlineScalars = pick(3) == 0;
        // Up to 30 fields: objects past the size that is looked up too.
        const int fields = pick(4) == 0 ? 20 + pick(10) : pick(5);
        for (int i = 0; i < fields; ++i)
            object->add(QStringLiteral("k%1").arg(pick(8)), value(depth + 1));
        return KeyedValue::object(std::move(object));
    }

    std::mt19937 m_random;
};

// The same adds made to the application's property list writer and to the
// plain one, drawn from a seed: every scalar kind with equal values met
// again (literal and built texts alike), counts on both sides of each
// marker's size step, and lists long enough that references and offsets
// take two and four bytes.
template <typename Writer>
QByteArray randomPlist(unsigned seed, std::size_t objects)
{
    std::mt19937 random(seed);
    const auto pick = [&random](quint64 below) { return static_cast<quint64>(random() % below); };
    const auto literal = [](quint64 which) {
        switch (which) {
        case 0:
            return QStringLiteral("NS.objects");
        case 1:
            return QStringLiteral("$class");
        case 2:
            return QStringLiteral("ünïcode");
        default:
            return QStringLiteral("a key of more than fifteen characters");
        }
    };
    const auto text = [&]() {
        switch (pick(6)) {
        case 0:
            return literal(pick(4));
        case 1:
            // A built copy of a literal's text: one object for both.
        {
            const QString shared = literal(pick(4));
            return QString(shared.constData(), shared.size());
        }
        case 2:
            return QString(static_cast<qsizetype>(pick(50) == 0 ? 300 + pick(70000) : pick(20)),
                           QChar(std::array<char16_t, 3>{u'x', u'é', u'工'}[pick(3)]));
        case 3:
            return QString();
        default:
            return QStringLiteral("t%1").arg(pick(500));
        }
    };
    const quint64 numbers[] = {0, 1, 255, 256, 65535, 65536, 0xFFFFFFFFull, 0x100000000ull, ~quint64(0) >> 1};
    Writer writer;
    std::vector<typename Writer::Ref> refs;
    while (writer.objectCount() < objects) {
        switch (pick(10)) {
        case 0:
            refs.push_back(writer.addBool(pick(2)));
            break;
        case 1: {
            const qint64 value = static_cast<qint64>(numbers[pick(9)] - pick(2));
            refs.push_back(writer.addInteger(pick(4) == 0 ? -value : value));
            break;
        }
        case 2:
            refs.push_back(pick(2) ? writer.addReal(static_cast<double>(pick(40)) / 8.0)
                                   : writer.addReal(static_cast<float>(pick(40)) / 3.0f, true));
            break;
        case 3:
        case 4:
            refs.push_back(writer.addString(text()));
            break;
        case 5: {
            // References of one, two, four and eight bytes.
            const quint64 far[] = {255, 256, 65535, 65536, 1'000'000, 0x100000000ull, ~quint64(0) >> 1};
            refs.push_back(writer.addUid(pick(3) ? pick(2000) : far[pick(7)]));
            break;
        }
        default: {
            // Counts around 15 and 255, now and then a long one.
            const std::size_t count = pick(2000) == 0 ? 200 + pick(140000) : pick(8) == 0 ? 200 + pick(100) : pick(20);
            std::vector<typename Writer::Ref> members;
            for (std::size_t i = 0; i < count && !refs.empty(); ++i)
                members.push_back(refs[pick(refs.size())]);
            if (pick(2)) {
                refs.push_back(writer.addArray(members));
            } else if (pick(2)) {
                const std::size_t half = members.size() / 2;
                refs.push_back(writer.addDictionary({members.begin(), members.begin() + half},
                                                    {members.begin() + half, members.end()}));
            } else {
                members.resize(members.size() / 2 * 2);
                refs.push_back(writer.addDictionaryPairs(members.data(), members.size() / 2));
            }
        }
        }
    }
    return writer.finish(refs[pick(refs.size())]);
}

TEST(BinaryPlistWriterBytesTest, RandomAddsGiveThePlainWritersBytes)
{
    // Small lists (one-byte references), then past 256 and 65,536 objects.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const std::size_t objects = seed % 20 == 0 ? 70'000 : seed % 3 == 0 ? 3'000 : 40;
        ASSERT_EQ(randomPlist<BinaryPlistWriter>(seed, objects), randomPlist<PlainPlistWriter>(seed, objects));
    }
}

// A list past the writer's limits is not written and says why, where the
// limits would have the program stop before; one at its limits is written
// whole, as without them. The limits are made small here: the real ones are
// four billion objects, and bytes past what memory holds.
TEST(BinaryPlistWriterLimitsTest, AListPastTheLimitsIsRefusedWithAReasonAndOneAtThemIsWritten)
{
    // Eight different integers in a list: nine objects.
    const auto write = [](QString* error) {
        BinaryPlistWriter writer;
        std::vector<BinaryPlistWriter::Ref> items;
        for (int i = 0; i < 8; ++i)
            items.push_back(writer.addInteger(1000 + i));
        const BinaryPlistWriter::Ref top = writer.addArray(items);
        return writer.finish(top, error);
    };
    const QByteArray whole = write(nullptr);
    ASSERT_FALSE(whole.isEmpty());
    const quint64 size = static_cast<quint64>(whole.size());
    const quint64 none = BinaryPlistWriter::Limits().bytes;
    const struct {
        const char* name;
        BinaryPlistWriter::Limits limits;
        bool written;
    } cases[] = {
        {"as many objects as allowed", {9, none}, true},
        {"one object too many", {8, none}, false},
        {"far too many objects", {1, none}, false},
        {"as many bytes as allowed", {BinaryPlistWriter::Limits().objects, size}, true},
        {"one byte too many", {BinaryPlistWriter::Limits().objects, size - 1}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const BinaryPlistWriter::LimitsForTesting limits(each.limits);
        QString error;
        const QByteArray bytes = write(&error);
        if (each.written) {
            EXPECT_EQ(bytes, whole);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_FALSE(error.isEmpty());
        }
    }
    // The real limits are back.
    EXPECT_EQ(BinaryPlistWriter::limits().objects, BinaryPlistWriter::Limits().objects);
    EXPECT_EQ(write(nullptr), whole);
    // A writer hands its bytes over once; asked again it has none.
    BinaryPlistWriter writer;
    const BinaryPlistWriter::Ref top = writer.addInteger(1);
    EXPECT_FALSE(writer.finish(top).isEmpty());
    QString error;
    EXPECT_TRUE(writer.finish(top, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(KeyedArchiverBytesTest, RandomTreesAreWrittenAsThePlainWriterWritesThem)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        RandomTree tree(seed);
        const KeyedValue root = tree.value(0);
        ASSERT_EQ(KeyedArchiver::archivedData(root), PlainKeyedArchiver::archivedData(root));
    }
}

TEST(KeyedArchiverBytesTest, AStreamedListGivesTheBytesOfTheListHeldWhole)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        RandomTree tree(seed);
        std::vector<KeyedValue> members;
        for (int i = 0; i < static_cast<int>(seed % 40); ++i)
            members.push_back(tree.value(1));
        auto whole = std::make_shared<KeyedCompound>();
        whole->className = QStringLiteral("Holder");
        whole->add(QStringLiteral("before"), tree.value(1));
        whole->add(QStringLiteral("list"), KeyedValue::array(members));
        whole->add(QStringLiteral("after"), tree.value(1));

        auto streamedRoot = std::make_shared<KeyedCompound>(*whole);
        const KeyedValue placeholder = KeyedValue::array({});
        streamedRoot->fields[1].second = placeholder;
        KeyedArchiver::StreamedLists streamed;
        streamed[placeholder.compound()] = {members.size(), [&members](std::size_t i) { return members[i]; }};

        ASSERT_EQ(KeyedArchiver::archivedData(KeyedValue::object(streamedRoot), streamed),
                  PlainKeyedArchiver::archivedData(KeyedValue::object(whole)));
    }
}

// A large streamed list is given room from what the last one took per
// member. Whether that guess is far too small, far too large or right, the
// bytes are the plain writer's, and they are handed over without room to
// spare (undo steps and saved members keep them for long).
TEST(KeyedArchiverBytesTest, ALargeStreamedListWritesTheSameBytesWhateverRoomTheLastOneLeft)
{
    const auto archive = [](std::size_t count, const std::function<KeyedValue(std::size_t)>& member) {
        std::vector<KeyedValue> members;
        for (std::size_t i = 0; i < count; ++i)
            members.push_back(member(i));
        const KeyedValue placeholder = KeyedValue::array({});
        auto streamedRoot = std::make_shared<KeyedCompound>();
        streamedRoot->className = QStringLiteral("Holder");
        streamedRoot->add(QStringLiteral("list"), placeholder);
        auto whole = std::make_shared<KeyedCompound>();
        whole->className = QStringLiteral("Holder");
        whole->add(QStringLiteral("list"), KeyedValue::array(members));
        KeyedArchiver::StreamedLists streamed;
        streamed[placeholder.compound()] = {members.size(), [&members](std::size_t i) { return members[i]; }};
        const QByteArray bytes = KeyedArchiver::archivedData(KeyedValue::object(streamedRoot), streamed);
        EXPECT_EQ(bytes, PlainKeyedArchiver::archivedData(KeyedValue::object(whole)));
        EXPECT_EQ(bytes.capacity(), bytes.size());
        return bytes;
    };
    RandomTree tree(7);
    std::vector<KeyedValue> plan;
    for (int i = 0; i < 3000; ++i)
        plan.push_back(tree.value(1));
    const auto planMember = [&plan](std::size_t i) { return plan[i]; };
    const auto tiny = [](std::size_t) { return KeyedValue::integer(1); };
    const auto wide = [](std::size_t i) {
        return KeyedValue::string(QString(4000, QChar(u'a' + static_cast<char16_t>(i % 26))) + QString::number(i));
    };
    const struct {
        const char* name;
        std::function<KeyedValue(std::size_t)> before;
    } cases[] = {
        {"after tiny members", tiny},
        {"after wide members", wide},
        {"after the same list", planMember},
    };
    QByteArray first;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QByteArray last = archive(1000, each.before);
        // A far longer list after it is given room for at most twice its
        // members: not for 200 times its wide members.
        EXPECT_LE(KeyedArchiver::roomGuessedFor(200'000).bytes, 3 * static_cast<std::size_t>(last.size()) + 4096);
        const QByteArray bytes = archive(plan.size(), planMember);
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
}

// Objects their makers keep and share (marked kept) turn up in many places
// of one archive, held whole and in streamed lists made on the way, beside
// equal copies that are not kept: the bytes are the plain writer's.
TEST(KeyedArchiverBytesTest, KeptObjectsSharedInManyPlacesAreWrittenAsThePlainWriterWritesThem)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        RandomTree tree(seed);
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t below) { return static_cast<std::size_t>(random() % below); };
        std::vector<std::shared_ptr<KeyedCompound>> made;
        std::vector<KeyedValue> pool;
        while (pool.size() < 6) {
            const KeyedValue value = tree.value(2);
            if (!value.toObject())
                continue;
            auto kept = std::make_shared<KeyedCompound>(*value.toObject());
            kept->kept.on = true;
            made.push_back(kept);
            pool.push_back(KeyedValue::object(kept));
        }
        // A kept object, or a copy of one, which is not kept.
        const auto member = [&](std::size_t i) {
            const KeyedValue& kept = pool[i % pool.size()];
            if (i % 3 == 2)
                return KeyedValue::object(std::make_shared<KeyedCompound>(*made[i % made.size()]));
            return kept;
        };
        std::vector<KeyedValue> held;
        for (int i = 0; i < 30; ++i)
            held.push_back(i % 4 == 0 ? tree.value(1) : member(pick(pool.size() * 3)));
        std::vector<std::size_t> picks;
        for (int i = 0; i < 40; ++i)
            picks.push_back(pick(pool.size() * 3));
        // Each streamed member is a new object around a kept one, made when
        // asked and gone after.
        const auto streamedMember = [&](std::size_t i) {
            auto wrapper = std::make_shared<KeyedCompound>();
            wrapper->className = QStringLiteral("Wrapper");
            wrapper->add(QStringLiteral("inner"), member(picks[i]));
            wrapper->add(QStringLiteral("n"), KeyedValue::integer(static_cast<qint64>(i % 5)));
            return KeyedValue::object(std::move(wrapper));
        };
        std::vector<KeyedValue> wholeMembers;
        for (std::size_t i = 0; i < picks.size(); ++i)
            wholeMembers.push_back(streamedMember(i));

        auto whole = std::make_shared<KeyedCompound>();
        whole->className = QStringLiteral("Holder");
        whole->add(QStringLiteral("held"), KeyedValue::array(held));
        whole->add(QStringLiteral("list"), KeyedValue::array(wholeMembers));
        auto streamedRoot = std::make_shared<KeyedCompound>(*whole);
        const KeyedValue placeholder = KeyedValue::array({});
        streamedRoot->fields[1].second = placeholder;
        KeyedArchiver::StreamedLists streamed;
        streamed[placeholder.compound()] = {picks.size(), streamedMember};

        const QByteArray plain = PlainKeyedArchiver::archivedData(KeyedValue::object(whole));
        ASSERT_EQ(KeyedArchiver::archivedData(KeyedValue::object(whole)), plain);
        ASSERT_EQ(KeyedArchiver::archivedData(KeyedValue::object(streamedRoot), streamed), plain);
    }
}

class ArchiveBytesTest : public StorageTest {
protected:
    // A plan drawn from `seed`: groups nested up to two deep, tasks and
    // milestones, links of every type with lags and leads, people and
    // materials, notes, colours, completion and priorities.
    void buildPlan(unsigned seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        std::vector<Staff*> people{addPerson(QStringLiteral("Anna"), 80), addPerson(QStringLiteral("Ben"))};
        Materials* material = addMaterial();
        std::vector<qint64> groups{-1};
        for (int i = 0; i < 40; ++i) {
            const qint64 father = groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))];
            switch (pick(6)) {
            case 0:
                groups.push_back(addGroup(QStringLiteral("Group %1").arg(i), father)->uniqueID());
                break;
            case 1:
                m_items.push_back(addMileStone(QStringLiteral("Gate %1").arg(i), father));
                break;
            default: {
                Task* task = addTask(QStringLiteral("Task %1").arg(pick(10)), father);
                task->duration(static_cast<double>(1 + pick(4)) * 28800.0);
                if (pick(3) == 0)
                    task->addResourceWithID(people[static_cast<std::size_t>(pick(2))]->uniqueID());
                if (pick(5) == 0)
                    task->addResourceWithID(material->uniqueID());
                m_items.push_back(task);
            }
            }
        }
        static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
        for (std::size_t i = 1; i < m_items.size(); ++i) {
            if (pick(3) != 0)
                link(m_items[static_cast<std::size_t>(pick(static_cast<int>(i)))], m_items[i], types[pick(4)],
                     (pick(5) - 2) * 1800.0);
        }
        project->formWBSStrings();
    }

    // One edit drawn from `random` on an item of the plan.
    void edit(std::mt19937& random)
    {
        const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        TaskProtocolMTG* item = m_items[static_cast<std::size_t>(pick(static_cast<int>(m_items.size())))];
        auto* task = dynamic_cast<Task*>(item);
        switch (pick(5)) {
        case 0:
            item->title(QStringLiteral("Renamed %1").arg(pick(4)));
            break;
        case 1:
            if (task)
                task->duration(static_cast<double>(1 + pick(6)) * 14400.0);
            break;
        case 2:
            if (task)
                task->complited(static_cast<float>(pick(5) * 25));
            break;
        case 3:
            if (task)
                task->color(Color::fromBytes(static_cast<quint8>(pick(256)), 10, 20));
            break;
        default:
            item->setNotes(QStringLiteral("Note %1").arg(pick(3)));
            break;
        }
    }

    std::vector<TaskProtocolMTG*> m_items;
};

// The document's bytes (items written one at a time), the archiver's from
// the whole tree and the plain writer's are one and the same; and reading
// them back and writing again gives them once more.
class ArchiveBytesSeeds : public ArchiveBytesTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ArchiveBytesSeeds, AGeneratedPlanWritesTheSameBytesAfterEveryEdit)
{
    buildPlan(GetParam());
    std::mt19937 random(GetParam() * 7919u);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const ProjectSerializingFactory factory = ProjectSerializingFactory::initWithProject(*project, &document);
        const QByteArray bytes = DocumentArchive::archivedData(factory);
        ASSERT_EQ(bytes, PlainKeyedArchiver::archivedData(factory.encodeWithCoder()));
        ASSERT_EQ(bytes, KeyedArchiver::archivedData(factory.encodeWithCoder()));

        const ArchiveRead<ProjectSerializingFactory> read = DocumentArchive::unarchivedProject(bytes);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ASSERT_EQ(DocumentArchive::archivedData(*read.archive), bytes);
        edit(random);
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, ArchiveBytesSeeds, ::testing::Range(1u, 17u));

// A copy made from the one before it, sharing the archive objects of the
// items that did not change, writes the bytes of a copy made whole, after
// edits of every kind (items deleted and added among them: the copy then
// finds the items in id order itself) and in both directions; with the records trusted
// without being compared it does not, which is what the comparison is for.
class SharedRecordSeeds : public ArchiveBytesSeeds {
protected:
    void TearDown() override
    {
        ProjectSerializingFactory::setRecordCheck(true);
        ArchiveBytesSeeds::TearDown();
    }
    // An edit of the links, the dates, the assignments or the outline, or
    // one of the plain edits above.
    void editAnything(std::mt19937& random)
    {
        const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
        TaskProtocolMTG* item = m_items[static_cast<std::size_t>(pick(static_cast<int>(m_items.size())))];
        auto* task = dynamic_cast<Task*>(item);
        std::vector<Relation*> links;
        for (const qint64 id : item->relations())
            if (Relation* link = project->relation(id))
                links.push_back(link);
        static constexpr ConnectType types[] = {Relation::FS, Relation::SS, Relation::FF, Relation::SF};
        switch (pick(9)) {
        case 0:
            if (!links.empty())
                links[static_cast<std::size_t>(pick(static_cast<int>(links.size())))]->typeOfRelation(types[pick(4)]);
            break;
        case 1:
            if (!links.empty())
                links[static_cast<std::size_t>(pick(static_cast<int>(links.size())))]->connectionTimeBuffer(
                    (pick(7) - 3) * 3600.0);
            break;
        case 2:
            if (task && task->startDate())
                task->startDate(*task->startDate() + (pick(5) - 2) * 86400.0);
            break;
        case 3:
            if (task && pick(2) == 0)
                task->addResourceWithID(m_people[static_cast<std::size_t>(pick(2))]);
            else if (task && !task->assignments().empty())
                task->removeResourceWithID(task->assignments().begin()->first);
            break;
        case 4:
            project->startDate(at(2024, 3, 4 + pick(10), 8));
            break;
        case 5:
            replaceItems(pick(3));
            break;
        default:
            edit(random);
            break;
        }
    }
    // Items come and go: `how` 0 deletes one, 1 adds one, 2 does both, so
    // the plan holds as many items as before, one of them another.
    void replaceItems(int how)
    {
        if (how != 1 && m_items.size() > 2) {
            const std::size_t at = m_items.size() / 2;
            project->removeTasks({m_items[at]->uniqueID()});
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (how != 0) {
            Task* added = addTask(QStringLiteral("Added"));
            added->duration(28800.0);
            m_items.push_back(added);
        }
    }
    std::vector<qint64> m_people;
};

TEST_P(SharedRecordSeeds, ACopyMadeFromThePreviousWritesTheBytesOfAWholeCopy)
{
    const unsigned seed = GetParam();
    buildPlan(seed);
    m_people = project->resourcesOrder();
    if (seed % 2 == 0)
        project->direction(Direction::Backward);
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "records compared" : "records trusted");
        ProjectSerializingFactory::setRecordCheck(check);
        std::mt19937 random(seed * 104729u);
        auto previous = std::make_unique<ProjectSerializingFactory>(
            ProjectSerializingFactory::initWithProject(*project, &document));
        int differing = 0;
        int shared = 0;
        int renumbered = 0;
        for (int step = 0; step < 24; ++step) {
            editAnything(random);
            auto next = std::make_unique<ProjectSerializingFactory>(
                ProjectSerializingFactory::initWithProject(*project, &document, previous.get()));
            const ProjectSerializingFactory made = ProjectSerializingFactory::initWithProject(*project, &document);
            const QByteArray whole = DocumentArchive::archivedData(made);
            if (check) {
                ASSERT_EQ(DocumentArchive::archivedData(*next), whole) << "after step " << step;
                ASSERT_TRUE(next->readBack() == made.readBack()) << "after step " << step;
            } else if (DocumentArchive::archivedData(*next) != whole) {
                ++differing;
            }
            for (std::size_t i = 0; i < next->tasks().size() && i < previous->tasks().size(); ++i) {
                const TaskSerializingFactory& now = next->tasks()[i];
                const TaskSerializingFactory& before = previous->tasks()[i];
                if (now.sharedValues() != before.sharedValues())
                    continue;
                ++shared;
                renumbered += !now.numbers().sameAs(before.numbers());
            }
            previous = std::move(next);
        }
        EXPECT_GT(shared, 0) << "unchanged items share their values";
        if (check) {
            EXPECT_GT(renumbered, 0) << "moved items share their values under new numbers";
        }
        if (!check)
            EXPECT_GT(differing, 0) << "trusted without comparing, a changed item keeps its old record";
    }
}
INSTANTIATE_TEST_SUITE_P(Seeds, SharedRecordSeeds, ::testing::Range(1u, 13u));

// A copy made from the previous one keeps that copy's links while every link
// stands as the copy holds it, and makes them anew after any change to one
// of them, to the sign of a lag of nothing; trusted unseen, the changed
// links are not seen.
TEST_F(ArchiveBytesTest, ACopyKeepsThePreviousLinksOnlyWhileEachStands)
{
    buildPlan(3);
    // The links' values bit for bit.
    const auto linkBits = [](const ProjectSerializingFactory& copy) {
        QByteArray bits;
        for (const RelationSerializingFactory& record : copy.relations()) {
            const RelationArchiveData& link = record.data();
            for (const qint64 value : {link.uniqueID, link.from, link.to, link.type})
                bits.append(reinterpret_cast<const char*>(&value), sizeof value);
            bits.append(reinterpret_cast<const char*>(&link.connectionTimeBuffer), sizeof(double));
        }
        return bits;
    };
    const auto first = [this] { return project->relations().begin()->second; };
    struct Case {
        const char* name;
        bool linksChange;
        std::function<void()> prepare;
        std::function<void()> edit;
    };
    const std::vector<Case> cases{
        {"an item moved", false, [] {}, [this] { project->startDate(*project->startDate() + 86400.0); }},
        {"type", true, [] {},
         [&] { first()->setTypeOfRelation(first()->typeOfRelation() == Relation::FS ? Relation::SS : Relation::FS); }},
        {"lag", true, [] {}, [&] { first()->setConnectionTimeBuffer(first()->connectionTimeBuffer() + 60.0); }},
        {"sign of a lag of nothing", true, [&] { first()->setConnectionTimeBuffer(0.0); },
         [&] { first()->setConnectionTimeBuffer(-0.0); }},
        {"predecessor", true, [] {},
         [&] {
             const qint64 front = m_items.front()->uniqueID();
             first()->setFrom(first()->from() == front ? m_items.back()->uniqueID() : front);
         }},
        {"link made", true, [] {}, [this] { link(m_items[1], m_items[m_items.size() - 2], Relation::FF, 0); }},
        {"successor", true, [] {},
         [&] {
             const qint64 back = m_items.back()->uniqueID();
             first()->setTo(first()->to() == back ? m_items.front()->uniqueID() : back);
         }},
        {"link taken away", true, [] {}, [&] { project->removeRelation(first()->uniqueID()); }},
        // As many links as before, one of them another.
        {"one link taken away and another made", true, [] {},
         [&] {
             project->removeRelation(first()->uniqueID());
             link(m_items[2], m_items[m_items.size() - 1], Relation::SF, 0);
         }},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        change.prepare();
        const ProjectSerializingFactory previous = ProjectSerializingFactory::initWithProject(*project, &document);
        change.edit();
        const ProjectSerializingFactory made = ProjectSerializingFactory::initWithProject(*project, &document);
        ASSERT_EQ(linkBits(made) != linkBits(previous), change.linksChange);
        for (const bool check : {true, false}) {
            ProjectSerializingFactory::setRecordCheck(check);
            const ProjectSerializingFactory next =
                ProjectSerializingFactory::initWithProject(*project, &document, &previous);
            ProjectSerializingFactory::setRecordCheck(true);
            const bool kept = &next.relations() == &previous.relations();
            if (check) {
                EXPECT_EQ(DocumentArchive::archivedData(next), DocumentArchive::archivedData(made));
                EXPECT_EQ(kept, !change.linksChange);
            } else {
                EXPECT_TRUE(kept);
                EXPECT_EQ(linkBits(next) == linkBits(made), !change.linksChange);
            }
        }
    }
}

// An item tells that a record is the one its archive object keeps, and that
// a record differing in any one value is not: a value left out of the
// comparison would let a changed item keep its old record.
TEST_F(ArchiveBytesTest, AnItemStoresAsItsOwnRecordAndNotAsOneChangedAnywhere)
{
    buildPlan(5);
    using Change = std::function<void(TaskArchiveData&)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"type", [](TaskArchiveData& d) { d.type = d.type == 2 ? 3 : 2; }},
        {"startDate", [](TaskArchiveData& d) { d.startDate = d.startDate ? std::nullopt : std::optional(1.0); }},
        {"endDate", [](TaskArchiveData& d) { d.endDate = d.endDate ? std::optional(*d.endDate + 1) : 1.0; }},
        {"constraintDate", [](TaskArchiveData& d) { d.constraintDate = 5.0; }},
        {"title", [](TaskArchiveData& d) { d.title += QLatin1Char('x'); }},
        {"notes", [](TaskArchiveData& d) { d.notes += QLatin1Char('x'); }},
        {"WBSString", [](TaskArchiveData& d) { d.WBSString = d.WBSString ? std::nullopt : std::optional(QString()); }},
        {"conflictes", [](TaskArchiveData& d) { d.conflictes.push_back(9); }},
        {"relations", [](TaskArchiveData& d) { d.relations.push_back(9999); }},
        {"childrens", [](TaskArchiveData& d) { d.childrens.push_back(9999); }},
        {"resourcesKeys", [](TaskArchiveData& d) { d.resourcesKeys.push_back(77); }},
        {"resourcesValues", [](TaskArchiveData& d) { d.resourcesValues.push_back(1.0); }},
        {"uniqueID", [](TaskArchiveData& d) { d.uniqueID += 1000; }},
        {"curentPosition", [](TaskArchiveData& d) { d.curentPosition += 1; }},
        {"father", [](TaskArchiveData& d) { d.father += 1; }},
        {"priority", [](TaskArchiveData& d) { d.priority += 1; }},
        {"fixedTaskType", [](TaskArchiveData& d) { d.fixedTaskType += 1; }},
        {"constraintType", [](TaskArchiveData& d) { d.constraintType += 1; }},
        {"direction", [](TaskArchiveData& d) { d.direction += 1; }},
        {"comlited", [](TaskArchiveData& d) { d.comlited += 1; }},
        {"taskCost", [](TaskArchiveData& d) { d.taskCost = d.taskCost == 0.0 ? -0.0 : 0.0; }},
        {"resourcesCost", [](TaskArchiveData& d) { d.resourcesCost += 1; }},
        {"duration", [](TaskArchiveData& d) { d.duration = d.duration == 0.0 ? -0.0 : 0.0; }},
        {"effort", [](TaskArchiveData& d) { d.effort += 1; }},
        {"effortDone", [](TaskArchiveData& d) { d.effortDone += 1; }},
        {"isStartDateConstant", [](TaskArchiveData& d) { d.isStartDateConstant = !d.isStartDateConstant; }},
        {"isEndDateConstant", [](TaskArchiveData& d) { d.isEndDateConstant = !d.isEndDateConstant; }},
        {"collapsedInUI", [](TaskArchiveData& d) { d.collapsedInUI = !d.collapsedInUI; }},
        {"collapsedInUIND", [](TaskArchiveData& d) { d.collapsedInUIND = !d.collapsedInUIND; }},
        {"color", [](TaskArchiveData& d) { d.color = d.color ? std::nullopt : std::optional(Color{}); }},
        {"borderColor", [](TaskArchiveData& d) { d.borderColor = d.borderColor ? std::nullopt : std::optional(Color{}); }},
        {"compliteColor",
         [](TaskArchiveData& d) {
             d.compliteColor = d.compliteColor ? std::optional(Color{-0.0f, 0, 0, 1}) : std::optional(Color{});
         }},
    };
    // The values a record takes from the item when it shares the others.
    const std::set<std::string> numbers{"startDate", "endDate",      "comlited", "taskCost",
                                        "resourcesCost", "duration", "effort",   "effortDone"};
    std::set<TaskType> kinds;
    for (const TaskProtocolMTG* item : project->items()) {
        SCOPED_TRACE(item->title().toStdString());
        kinds.insert(item->kind());
        const TaskArchiveData record = TaskSerializingFactory::initWithAnyTask(*item, &document).data();
        ASSERT_TRUE(item->storesAs(record));
        for (const auto& [name, change] : changes) {
            TaskArchiveData changed = record;
            change(changed);
            EXPECT_FALSE(item->storesAs(changed)) << name;
            // Apart from the numbers, a changed number still stores as the
            // item, and the numbers taken are the item's own, not the
            // record's; any other change does not.
            TaskArchiveNumbers taken;
            taken.startDate = taken.endDate = -1.0;
            taken.comlited = taken.taskCost = taken.resourcesCost = taken.duration = taken.effort = taken.effortDone =
                -1.0;
            const bool apart = item->storesAsApartFromNumbers(changed, taken);
            EXPECT_EQ(apart, numbers.count(name) == 1) << name;
            if (apart) {
                EXPECT_TRUE(taken.sameAs(TaskArchiveNumbers::of(record))) << name;
            }
        }
    }
    EXPECT_EQ(kinds.size(), 3u) << "tasks, milestones and groups";
}

TEST_F(ArchiveBytesTest, SettingsWriteTheSameBytesAsThePlainWriter)
{
    buildRichPlan();
    changeSettings();
    const ProjectSettingsSerializingFactory settings =
        ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document);
    EXPECT_EQ(DocumentArchive::archivedData(settings), PlainKeyedArchiver::archivedData(settings.encodeWithCoder()));
    const ProjectSerializingFactory plan = ProjectSerializingFactory::initWithProject(*project, &document);
    EXPECT_EQ(DocumentArchive::archivedData(plan), PlainKeyedArchiver::archivedData(plan.encodeWithCoder()));
}

} // namespace
