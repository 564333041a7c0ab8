// What the views show of a milestone: title, colours and texts.
#include "MileStone.h"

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



// Looks the text up under the "MileStone" context, so a translation filed under another context is
// not found and the source text is shown instead.
QString tr(const char* text)
{
    return QCoreApplication::translate("MileStone", text);
}

} // namespace

// Gives the person's title, with a note only where the assignment differs from the person's unit:
// with a unit of 100, an amount of 50 adds " [50% of 100%]" and an amount of 100 adds nothing. An
// id that is no person, or a person not assigned here, gives an empty string.
QString MileStone::infoStringForStaffResource(qint64 resourceID) const
{
    Staff* person = personWithID(resourceID);
    const auto found = m_resources.find(resourceID);
    if (!person || found == m_resources.end())
        return QString();
    const qint64 amount = std::llround(found->second);
    QString note;
    // The rounded amount is compared, not the stored one: 99.6 against a unit of 100 counts as
    // equal and gets no note.
    if (person->unit() != static_cast<double>(amount))
        note = QStringLiteral(" [%1% %2 %3%]")
                   .arg(TaskHelper::decimalText(static_cast<double>(amount)), tr("of"))
                   .arg(static_cast<qint64>(person->unit()));
    return person->title() + note;
}

QString MileStone::infoStringForMaterialResource(qint64 resourceID) const
{
    Materials* material = materialWithID(resourceID);
    const auto found = m_resources.find(resourceID);
    if (!material || found == m_resources.end())
        return QString();
    // Rounding comes before the test for two, so 1.4 shows the bare title while 1.5 becomes 2 and
    // shows " [2]".
    const qint64 amount = std::llround(found->second);
    const QString note = amount >= 2 ? QStringLiteral(" [%1]").arg(TaskHelper::decimalText(static_cast<double>(amount))) : QString();
    return material->title() + note;
}

// Assignment is tested first, so a resource that exists but is not assigned here gives an empty
// string, as does an assigned id that neither lookup resolves.
QString MileStone::infoStringForResource(qint64 resourceID) const
{
    if (!m_resources.count(resourceID))
        return QString();
    if (personWithID(resourceID))
        return infoStringForStaffResource(resourceID);
    if (materialWithID(resourceID))
        return infoStringForMaterialResource(resourceID);
    return QString();
}

// The unit of the amount depends on the kind of resource: 50 reads " 50% assigned" for a person,
// with a leading space, and 3 reads "3 units assigned" for a material, without one.
QString MileStone::assigmentStringValueForResourceID(qint64 resourceID) const
{
    const auto found = m_resources.find(resourceID);
    if (found == m_resources.end())
        return QString();
    const QString amount = TaskHelper::decimalText(static_cast<double>(std::llround(found->second)));
    if (personWithID(resourceID))
        return QStringLiteral(" %1% %2").arg(amount, tr("assigned"));
    if (materialWithID(resourceID))
        return QStringLiteral("%1 %2").arg(amount, tr("units assigned"));
    return QString();
}

// Falls back to the application's default, so the result is never empty and the two derived
// colours below have a base to start from.
std::optional<Color> MileStone::color() const
{
    return m_color ? m_color : std::optional<Color>(AppColors::shared().defaultTaskColor());
}

// A stored border wins; otherwise it is derived from color() on each call, so it follows the
// default colour without being stored.
std::optional<Color> MileStone::borderColor() const
{
    return m_borderColor ? m_borderColor : AppColors::shared().borderColorFrom(color());
}

std::optional<Color> MileStone::compliteColor() const
{
    return m_compliteColor ? m_compliteColor : AppColors::shared().compliteColorFrom(color());
}

// Choosing a main colour also replaces the border and completion colours, even ones set separately
// before. To keep a border of its own, set it after this call.
void MileStone::color(const Color& value)
{
    // An unset colour is not equal to anything here, so picking the default colour explicitly
    // still stores it.
    if (m_color && *m_color == value)
        return;
    recordUndo();
    willChangeValueForKey(ObservedKeys::color);
    m_color = value;
    didChangeValueForKey(ObservedKeys::color);
    const AppColors& palette = AppColors::shared();
    // Where the palette derives no colour, the stored one stays as it was.
    if (const std::optional<Color> border = palette.borderColorFrom(value))
        borderColor(*border);
    if (const std::optional<Color> complite = palette.compliteColorFrom(value))
        compliteColor(*complite);
    post(Notifications::TaskColorChanged);
}

void MileStone::borderColor(const Color& value)
{
    storeColourEdit(m_borderColor, value, ObservedKeys::borderColor);
}

void MileStone::compliteColor(const Color& value)
{
    storeColourEdit(m_compliteColor, value, ObservedKeys::compliteColor);
}

void MileStone::title(const QString& title)
{
    storeTitleEdit(m_title, title);
}

void MileStone::formWBSStringFromString(const QString& string, quint64 andIndex)
{
    storeWBSString(m_WBSString, string, andIndex);
}

QString MileStone::complitedStringValue() const
{
    // Without this case a milestone at 0.5 would round down to "0%" and look untouched. Exactly 0
    // passes on and does read "0%", and 99.9 reads "99%".
    if (m_complited > 0.0f && m_complited < 1.0f)
        return QStringLiteral("<1%");
    // Only a complete milestone reads 100%; anything short of it rounds down.
    if (m_complited >= 100.0f)
        return QStringLiteral("100%");
    return QStringLiteral("%1%").arg(static_cast<int>(std::floor(m_complited)));
}

// The currency format belongs to the project's settings, so without them the text is empty rather
// than a bare number. The total cost, duration and effort texts keep the same rule.
QString MileStone::taskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(m_taskCost) : QString();
}

QString MileStone::totalTaskCostStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->currency().stringLikeCostFromDouble(totalCost()) : QString();
}

QString MileStone::durationStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceDurationNSTimeInterval(duration()) : QString();
}

QString MileStone::effortStringValue() const
{
    const ProjectSettings* settings = projectSettings();
    return settings ? settings->parceEffortNSTimeInterval(effort()) : QString();
}

QString MileStone::status() const
{
    return TaskHelper::compliteString(m_complited);
}
