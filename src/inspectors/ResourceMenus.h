#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Project;

// The resource lists and the filter menus of the inspectors, apart from any
// widget.
namespace ResourceMenus {

// Titles compared as the resource lists order them: character by character
// (upper case before lower case), runs of digits by their numeric value.
// Negative, zero or positive.
int compareTitles(const QString& a, const QString& b);
// The project's resources in that order of their titles (equal titles in
// the project's resource order). With `keep`, only the resources it keeps:
// sorting those alone gives the same order as picking them from the whole
// sorted list.
std::vector<qint64> resourcesByTitle(const Project& project, const std::function<bool(qint64)>& keep = {});

// The groups of the "Filter by" menu, in menu order.
enum class FilterGroup { None, Resource, Status, Type };

struct FilterEntry {
    QString title;
    qint64 code = 0;
};

// The filter menu's entries for a group. Resources come in the project's
// resource order between "Assigned" (code 13: items with any assignment)
// and "Unassigned"; "No Filter" has the one entry "None".
std::vector<FilterEntry> filterEntries(FilterGroup group, const Project& project);
// The code choosing a group sets: its first entry's.
qint64 firstCode(FilterGroup group);

struct FilterSelection {
    FilterGroup group = FilterGroup::None;
    std::optional<int> entry; // none: no entry of the group shows the code
};
// Which group and entry show a project's filter code. Codes of no group
// show "No Filter".
FilterSelection selectionFor(qint64 code, const Project& project);

// The task prefix menu ("None", "WBS Number", "ID") and its codes 0, 1, 3.
int prefixEntry(quint64 prefixCode);
quint64 prefixCode(int entry);

} // namespace ResourceMenus
