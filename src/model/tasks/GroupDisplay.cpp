// What the views show of a group: title, colours and texts.
#include "Group.h"

#include "AppColors.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "TaskHelper.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Looks texts up under the fixed context "Group", so translations must be filed under that
// context; without one, Qt returns the source text itself.
QString tr(const char* text)
{
    return QCoreApplication::translate("Group", text);
}

// Counts in the resource texts: a space between thousands.
QString grouped(qint64 value)
{
    // Works on the digits without their sign, so a space can't land right after the minus. Going
    // from right to left keeps the positions still to come valid: 1234567 becomes "1234 567", then
    // "1 234 567". Stopping above 0 leaves 100 without a leading space.
    QString text = QString::number(std::abs(value));
    for (int i = text.size() - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(' '));
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

std::optional<Color> Group::color() const
{
    // A colour set on the group wins; otherwise the palette default is returned, so the result is
    // never empty.
    return m_color ? m_color : std::optional<Color>(AppColors::shared().defaultTaskColor());
}

std::optional<Color> Group::borderColor() const
{
    // Derived from color(), not m_color, so a group with no colour of its own still gets a border
    // matching the default.
    return m_borderColor ? m_borderColor : AppColors::shared().borderColorFrom(color());
}

std::optional<Color> Group::compliteColor() const
{
    return m_compliteColor ? m_compliteColor : AppColors::shared().compliteColorFrom(color());
}

void Group::color(const Color& value)
{
    // Recorded before anything changes, so that undo can capture the old colour.
    recordUndo();
    willChangeValueForKey(ObservedKeys::color);
    m_color = value;
    didChangeValueForKey(ObservedKeys::color);
    const AppColors& palette = AppColors::shared();
    // A new main colour replaces the border and complite colours too, even ones set separately, so
    // a custom border has to be set after this call.
    borderColor(*palette.borderColorFrom(value));
    compliteColor(*palette.compliteColorFrom(value));
    // Posted last, once all three colours have been handled, so listeners don't react to a
    // half-finished change.
    post(Notifications::TaskColorChanged);
}

void Group::borderColor(const Color& value)
{
    storeColourEdit(m_borderColor, value, ObservedKeys::borderColor);
}

void Group::compliteColor(const Color& value)
{
    storeColourEdit(m_compliteColor, value, ObservedKeys::compliteColor);
}

void Group::title(const QString& title)
{
    storeTitleEdit(m_title, title);
}

QString Group::complitedStringValue() const
{
    // Rounding down would show started work such as 0.4 as "0%". Exactly 0 still gives "0%", and
    // 99.9 gives "99%", so "100%" appears only once the value reaches 100.
    if (m_complited > 0.0f && m_complited < 1.0f)
        return QStringLiteral("<1%");
    return QStringLiteral("%1%").arg(static_cast<int>(std::floor(m_complited)));
}

QString Group::taskCostStringValue() const
{
    // With no settings to format by, the text is empty; the other cost, effort and duration texts
    // follow the same rule.
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(taskCost()) : QString();
}

QString Group::totalTaskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(totalCost()) : QString();
}

QString Group::effortStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceEffortNSTimeInterval(m_effort) : QString();
}

QString Group::durationStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceDurationNSTimeInterval(m_duration) : QString();
}

QString Group::status() const
{
    return TaskHelper::compliteString(m_complited);
}

std::optional<QString> Group::infoStringForResource(qint64 resourceID) const
{
    // Held in a local so that the iterator found below stays valid while it is read.
    const std::map<qint64, double> counts = resources();
    const auto found = counts.find(resourceID);
    if (found == counts.end())
        return std::nullopt;
    const qint64 carrying = static_cast<qint64>(found->second);
    const qint64 shown = static_cast<qint64>(childrens().size());
    // The note appears only when the two counts differ: 3 out of 5 adds " [3 of 5]", 5 out of 5
    // adds nothing.
    const QString note = carrying == shown ? QString()
                                           : QStringLiteral(" [%1 %2 %3]").arg(grouped(carrying), tr("of")).arg(shown);
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    // A listed ID that resolves to no resource still yields a string, made of the note alone;
    // nullopt is kept for IDs missing from the counts.
    return (resource ? resource->resourceTitle() : QString()) + note;
}

std::optional<QString> Group::assigmentStringValueForResourceID(qint64 resourceID) const
{
    const std::map<qint64, double> counts = resources();
    const auto found = counts.find(resourceID);
    if (found == counts.end())
        return std::nullopt;
    // The total comes from childrensCountWithoutGroups(), unlike in infoStringForResource, and
    // only the first number is grouped: 1200 out of 1500 gives " 1 200 of 1500 tasks assigned".
    return QStringLiteral(" %1 %2 %3 %4")
        .arg(grouped(static_cast<qint64>(found->second)), tr("of"))
        .arg(childrensCountWithoutGroups())
        .arg(tr("tasks assigned"));
}

void Group::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    // Must come before the loop, because the children are handed the m_WBSString stored here.
    storeWBSString(m_WBSString, string, andIndex);
    std::vector<TaskProtocolMTG*> children = childItems();
    // Numbers follow curentPosition(), whatever order childItems() delivers; only the local list
    // is sorted.
    std::sort(children.begin(), children.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    quint64 index = 0;
    // The index is raised before use, so the first child gets 1.
    for (TaskProtocolMTG* child : children)
        child->formWBSStringFromString(m_WBSString, ++index);
}
