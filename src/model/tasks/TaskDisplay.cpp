// What the views show of a task: title, colours and texts.
#include "Task.h"

#include "AppColors.h"
#include "Materials.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "TaskHelper.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Task", text);
}

} // namespace

// The edit goes through storeTitleEdit, which has no equality check: storing the same title again
// still announces the key and posts the side view refresh.
void Task::title(const QString& title)
{
    storeTitleEdit(m_title, title);
}

// A task without a colour of its own shows the palette's default. The fallback is not stored, so
// m_color stays empty until a colour is set.
std::optional<Color> Task::color() const
{
    return m_color ? m_color : std::optional<Color>(AppColors::shared().defaultTaskColor());
}

std::optional<Color> Task::borderColor() const
{
    // The fallback derives from color(), not from m_color, so a task with no colour at all still
    // gets a border that matches the default fill.
    return m_borderColor ? m_borderColor : AppColors::shared().borderColorFrom(color());
}

std::optional<Color> Task::compliteColor() const
{
    return m_compliteColor ? m_compliteColor : AppColors::shared().compliteColorFrom(color());
}

void Task::color(const Color& value)
{
    // The comparison is with the stored colour, not the displayed one: giving an uncoloured task
    // the default colour still counts as a change and is stored.
    if (m_color && *m_color == value)
        return;
    recordUndo();
    willChangeValueForKey(ObservedKeys::color);
    m_color = value;
    didChangeValueForKey(ObservedKeys::color);
    const AppColors& palette = AppColors::shared();
    // Both derived colours are replaced with each new fill, including ones set separately before.
    // Their setters skip equal values. TaskColorChanged is posted after all three are stored, so a
    // listener does not read a new fill beside an old border.
    borderColor(*palette.borderColorFrom(value));
    compliteColor(*palette.compliteColorFrom(value));
    post(Notifications::TaskColorChanged);
}

void Task::borderColor(const Color& value)
{
    storeColourEdit(m_borderColor, value, ObservedKeys::borderColor);
}

void Task::compliteColor(const Color& value)
{
    storeColourEdit(m_compliteColor, value, ObservedKeys::compliteColor);
}

QString Task::complitedStringValue() const
{
    const float value = complited();
    // A started task must not read as 0%: 0.3 would round to 0, so it shows as "<1%". From 1 up
    // the value is rounded to the nearest whole, so 42.5 gives "43%".
    if (value > 0.0f && value < 1.0f)
        return QStringLiteral("<1%");
    return QStringLiteral("%1%").arg(static_cast<int>(std::lround(value)));
}

QString Task::taskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(m_taskCost) : QString();
}

QString Task::totalTaskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(totalCost()) : QString();
}

QString Task::durationStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceDurationNSTimeInterval(m_duration) : QString();
}

QString Task::effortStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceEffortNSTimeInterval(m_effort) : QString();
}

QString Task::status() const
{
    // The getter refreshes the stored completion (and leaves it alone for
    // an effort of 0); the word is the stored one's.
    complited();
    return TaskHelper::compliteString(m_complited);
}

QString Task::infoStringForStaffResource(qint64 resourceID) const
{
    auto* person = personWithID(resourceID);
    const auto found = m_resources.find(resourceID);
    if (!person || found == m_resources.end())
        return QString();
    const qint64 amount = std::llround(found->second);
    QString note;
    // The share is noted when it differs from the person's full unit: 50 against a unit of 100
    // gives " [50% of 100%]", while 100 against 100 leaves the bare title. The number needs a
    // second arg call because the first, with several arguments, takes strings.
    if (person->unit() != static_cast<double>(amount))
        note = QStringLiteral(" [%1% %2 %3%]")
                   .arg(TaskHelper::decimalText(static_cast<double>(amount)), tr("of"))
                   .arg(static_cast<qint64>(person->unit()));
    return person->title() + note;
}

QString Task::infoStringForMaterialResource(qint64 resourceID) const
{
    auto* material = materialWithID(resourceID);
    const auto found = m_resources.find(resourceID);
    if (!material || found == m_resources.end())
        return QString();
    // Material amounts are cut, not rounded as for staff: 2.9 shows as " [2]", and 1.9 counts as
    // 1, which gets no note.
    const qint64 amount = static_cast<qint64>(found->second);
    const QString note = amount >= 2 ? QStringLiteral(" [%1]").arg(TaskHelper::decimalText(static_cast<double>(amount))) : QString();
    return material->title() + note;
}

// Null means the resource is not assigned to this task; an empty string means it is assigned but
// the project or the resource could not be found.
std::optional<QString> Task::infoStringForResource(qint64 resourceID) const
{
    if (!m_resources.count(resourceID))
        return std::nullopt;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return QString();
    return resource->resourceKind() == ResourceType::Staff ? infoStringForStaffResource(resourceID)
                                                                       : infoStringForMaterialResource(resourceID);
}

std::optional<QString> Task::assigmentStringValueForResourceID(qint64 resourceID) const
{
    const auto found = m_resources.find(resourceID);
    if (found == m_resources.end())
        return std::nullopt;
    Project* owner = project();
    ResourcesProtocolGSME* resource = owner ? owner->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return QString();
    // The fraction is dropped for both kinds, so a stored 50.7 reads as 50.
    const double amount = static_cast<double>(static_cast<qint64>(found->second));
    if (resource->resourceKind() == ResourceType::Staff)
        return QStringLiteral(" %1% %2").arg(TaskHelper::decimalText(amount), tr("assigned").toLower());
    return QStringLiteral("%1 %2").arg(TaskHelper::decimalText(amount), tr("units assigned"));
}

void Task::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    storeWBSString(m_WBSString, string, andIndex);
}
