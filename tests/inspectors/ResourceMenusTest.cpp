/*
 * Checks how ResourceMenus orders resources by title and how menu entries map to stored codes and
 * back. The comparison of titles is tested on plain strings, and the sorted list and filter menus
 * on a project filled by the model fixture. Since the filter codes are built from resource IDs,
 * the tests depend on the order in which resources are added.
 */
#include "ModelFixture.h"

#include "ResourceMenus.h"

#include <QStringList>

using namespace ResourceMenus;

TEST(ResourceMenusTest, TitlesCompareDigitRunsByValue)
{
    const struct {
        const char* a;
        const char* b;
        // The exact result is expected, not just its sign. Runs of digits may be longer than a
        // 64-bit integer can hold, as the row with twenty nines shows, and leading zeros do not
        // count.
        int order;
    } cases[] = {
        {"Res 2", "Res 10", -1},
        {"Res 10", "Res 2", 1},
        {"Alpha", "Res 2", -1},
        {"Resource 10", "resource 3", -1}, // upper case first
        {"Res 007", "Res 7", 0},
        {"Res 7a", "Res 7b", -1},
        {"Res 99999999999999999999", "Res 100000000000000000000", -1},
        {"Res", "Res 1", -1},
        {"", "", 0},
        {"a2b10", "a2b9", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(compareTitles(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order);
        // Swapping the titles must flip the result, or sorting with this comparison would have no
        // consistent order.
        EXPECT_EQ(compareTitles(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.order);
    }
}

namespace {

class ResourceMenusModelTest : public ModelTest {
protected:
    QStringList titles(const std::vector<qint64>& ids) const
    {
        QStringList list;
        for (qint64 id : ids)
            list.append(project->resourceFromID(id)->resourceTitle());
        return list;
    }
};

} // namespace

TEST_F(ResourceMenusModelTest, ResourcesAreListedByTitle)
{
    addPerson(QStringLiteral("Resource 10"));
    addPerson(QStringLiteral("resource 3"));
    // IDs count up from 0 here, so this material gets 2 and the person with the same title gets 3.
    addMaterial(QStringLiteral("Resource 2"));
    addPerson(QStringLiteral("Resource 2"));
    EXPECT_EQ(titles(resourcesByTitle(*project)),
              (QStringList{"Resource 2", "Resource 2", "Resource 10", "resource 3"}));
    // Equal titles keep the project's order: the material came first.
    EXPECT_EQ(resourcesByTitle(*project)[0], 2);

    // A kept subset comes in the order the whole list has it.
    for (int i = 0; i < 40; ++i)
        addPerson(QStringLiteral("Res %1").arg((i * 17) % 13));
    // The forty persons share thirteen titles (i = 1 gives 17 % 13 = 4, so "Res 4"). The many ties
    // show whether filtering keeps the order of equal titles.
    const std::vector<qint64> whole = resourcesByTitle(*project);
    for (int modulus : {2, 3, 5}) {
        const auto keep = [modulus](qint64 id) { return id % modulus == 1; };
        std::vector<qint64> picked;
        std::copy_if(whole.begin(), whole.end(), std::back_inserter(picked), keep);
        EXPECT_EQ(resourcesByTitle(*project, keep), picked) << modulus;
    }
}

TEST_F(ResourceMenusModelTest, FilterMenusAndTheCodesTheySet)
{
    for (int i = 0; i < 3; ++i)
        addPerson(QStringLiteral("Spare %1").arg(i));
    // Removing the first three makes IDs and list positions differ: the next resource gets ID 3
    // but is the first one listed. A code built from the position would fail below.
    project->removeResource(0);
    project->removeResource(1);
    project->removeResource(2);
    Staff* first = addPerson(QStringLiteral("Ann"));
    Staff* second = addPerson(QStringLiteral("Ann"));
    ASSERT_EQ(first->resourceID(), 3);
    ASSERT_EQ(second->resourceID(), 4);

    const std::vector<FilterEntry> resources = filterEntries(FilterGroup::Resource, *project);
    // Two fixed entries enclose the two resources. A resource's code is 100,000,000 plus its ID,
    // so ID 3 gives 100,000,003; equal titles stay apart by their codes.
    ASSERT_EQ(resources.size(), 4u);
    EXPECT_EQ(resources[0].code, 13);
    EXPECT_EQ(resources[1].code, 100'000'003);
    EXPECT_EQ(resources[2].code, 100'000'004);
    EXPECT_EQ(resources[2].title, QStringLiteral("Ann"));
    EXPECT_EQ(resources[3].code, 199'999'999);
    EXPECT_EQ(firstCode(FilterGroup::Resource), 13);
    EXPECT_EQ(firstCode(FilterGroup::Status), 6);
    EXPECT_EQ(firstCode(FilterGroup::Type), 10);
    EXPECT_EQ(filterEntries(FilterGroup::Status, *project)[3].code, 9);

    const struct {
        qint64 code;
        FilterGroup group;
        // Index of the entry within its group's list. It is empty when the code belongs to the
        // group but no entry carries it.
        std::optional<int> entry;
    } cases[] = {
        {0, FilterGroup::None, 0},
        {6, FilterGroup::Status, 0},
        {9, FilterGroup::Status, 3},
        {12, FilterGroup::Type, 2},
        {13, FilterGroup::Resource, 0},
        {100'000'004, FilterGroup::Resource, 2},
        {199'999'999, FilterGroup::Resource, 3},
        // Resource 0 is gone: the group, but no entry, shows its code; it is
        // no longer taken for "Assigned".
        {100'000'000, FilterGroup::Resource, std::nullopt},
        {1, FilterGroup::None, 0},
        {5, FilterGroup::None, 0},
        {14, FilterGroup::None, 0},
        {-3, FilterGroup::None, 0},
    };
    // Codes outside the known ones, such as 1, 5, 14 and -3, fall back to the first entry of the
    // group None.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const FilterSelection selection = selectionFor(c.code, *project);
        EXPECT_EQ(selection.group, c.group);
        EXPECT_EQ(selection.entry, c.entry);
    }
}

// Entry and code differ: entry 2 stands for code 3. Code 2 has no entry of its own and falls back
// to entry 0, so not every code survives the way to an entry and back.
TEST(ResourceMenusTest, TaskPrefixEntries)
{
    EXPECT_EQ(prefixCode(2), 3u);
    EXPECT_EQ(prefixEntry(3), 2);
    EXPECT_EQ(prefixEntry(2), 0);
    EXPECT_EQ(prefixEntry(1), 1);
    EXPECT_EQ(prefixCode(1), 1u);
    EXPECT_EQ(prefixCode(0), 0u);
}
