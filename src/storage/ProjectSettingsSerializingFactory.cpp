/*
 * Carries the project settings between the live object, a plain ProjectSettingsArchiveData and the
 * keyed archive. initWithSettings fills the data from live settings, encodeWithCoder writes it,
 * and initWithCoder rebuilds it from an archive, replacing missing or unusable values on the way.
 * The calendar, critical paths and print settings are nested objects handled by their own
 * factories. Maps are stored as two parallel lists, keys and values, which belong together by
 * index.
 */
#include "ProjectSettingsSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "CalendarSerializingFactory.h"
#include "CriticalPathsSerializingFactory.h"
#include "PrintSettingsSerializingFactory.h"
#include "ProjectDocument.h"

#include <cmath>

namespace {

// The archive's integer lists are signed, so unsigned keys are converted here and converted back
// by unsignedKeys. A key above the signed range survives the trip: 18446744073709551615 is stored
// as -1 and read as 18446744073709551615 again.
std::vector<qint64> signedKeys(const std::vector<quint64>& keys)
{
    return std::vector<qint64>(keys.begin(), keys.end());
}

// A missing list gives no keys, the same as a stored empty one.
std::vector<quint64> unsignedKeys(const std::optional<std::vector<qint64>>& keys)
{
    return keys ? std::vector<quint64>(keys->begin(), keys->end()) : std::vector<quint64>();
}

// Cuts both lists to the shorter length, so that every key left has a value at its index. Three
// keys and two values become two of each, the third key being dropped; if either list is empty,
// both end up empty.
template <typename Keys, typename Values>
void pairUp(Keys& keys, Values& values)
{
    const std::size_t pairs = std::min(keys.size(), values.size());
    keys.resize(pairs);
    values.resize(pairs);
}

} // namespace

ProjectSettingsSerializingFactory ProjectSettingsSerializingFactory::initWithSettings(const ProjectSettings& settings,
                                                                                      ProjectDocument* document)
{
    ProjectSettingsArchiveData data = settings.archiveData();
    // The calendar is converted by its own factory, which also gets the document. When that
    // factory returns nothing, data.calendar stays as archiveData() left it.
    if (const std::optional<CalendarSerializingFactory> calendar =
            CalendarSerializingFactory::initWithCalendar(settings.calendar(), document))
        data.calendar = calendar->data();
    return ProjectSettingsSerializingFactory(std::move(data), document);
}

KeyedValue ProjectSettingsSerializingFactory::encodeWithCoder() const
{
    ArchiveEncoder coder(ArchiveClass::Settings, 22);
    coder.single(ArchiveKey::horizontalScale, static_cast<float>(m_data.horizontalScale));
    coder.text(ArchiveKey::currency, m_data.currency);
    coder.single(ArchiveKey::verticalScale, static_cast<float>(m_data.verticalScale));
    coder.integer(ArchiveKey::timeMode, m_data.timeMode);
    coder.real(ArchiveKey::positionX, static_cast<double>(m_data.positionX));
    coder.real(ArchiveKey::positionY, static_cast<double>(m_data.positionY));
    coder.integer(ArchiveKey::granuality, static_cast<qint64>(m_data.granuality));
    // Settings without an older-model calendar write no key for it.
    if (m_data.calendar)
        coder.value(ArchiveKey::calendar, CalendarSerializingFactory(*m_data.calendar).encodeWithCoder());
    // Unlike the calendar, critical paths and print settings are written even when the data has
    // none, as an empty record and the default settings. Settings read without them therefore gain
    // both objects when saved again.
    coder.value(ArchiveKey::criticalPaths,
                CriticalPathsSerializingFactory(m_data.criticalPaths.value_or(CriticalPathsArchiveData()))
                    .encodeWithCoder());
    coder.value(ArchiveKey::printSettings,
                PrintSettingsSerializingFactory(m_data.printSettings.value_or(PrintSettings::initWithDefault()))
                    .encodeWithCoder());
    // Each map's two lists must be written in the same order, since the reader pairs them by index
    // alone.
    coder.integers(ArchiveKey::effortUnitConversionsKeys, signedKeys(m_data.effortUnitConversionsKeys));
    coder.reals(ArchiveKey::effortUnitConversionsValues, m_data.effortUnitConversionsValues);
    coder.integers(ArchiveKey::durationFormatKeys, signedKeys(m_data.durationFormatKeys));
    coder.flags(ArchiveKey::durationFormatValues, m_data.durationFormatValues);
    coder.integers(ArchiveKey::effortFormatKeys, signedKeys(m_data.effortFormatKeys));
    coder.flags(ArchiveKey::effortFormatValues, m_data.effortFormatValues);
    coder.integer(ArchiveKey::leftLabelInfo, static_cast<qint64>(m_data.leftLabelInfo));
    coder.integer(ArchiveKey::rightLabelInfo, static_cast<qint64>(m_data.rightLabelInfo));
    coder.integer(ArchiveKey::leftLabelPrefix, static_cast<qint64>(m_data.leftLabelPrefix));
    coder.integer(ArchiveKey::colorTheme, static_cast<qint64>(m_data.colorTheme));
    coder.flag(ArchiveKey::timeOfDay, m_data.timeOfDay);
    coder.flag(ArchiveKey::showGroupBackground, m_data.showGroupBackground);
    return coder.finish();
}

// Missing numbers become 0, missing texts and lists empty and missing flags false; the horizontal
// scale has a default of its own. The result is built without a document, unlike that of
// initWithSettings.
ProjectSettingsSerializingFactory ProjectSettingsSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    ProjectSettingsArchiveData data;
    const std::optional<double> scale = coder.real(ArchiveKey::horizontalScale);
    // A scale that is missing, zero, negative, infinite or not a number gives way to
    // DefaultHorizontalScale. The vertical scale gets no such check and is taken as stored.
    data.horizontalScale =
        scale && std::isfinite(*scale) && *scale > 0.0 ? *scale : static_cast<double>(DefaultHorizontalScale);
    data.currency = coder.text(ArchiveKey::currency).value_or(QString());
    data.verticalScale = coder.real(ArchiveKey::verticalScale).value_or(0.0);
    data.timeMode = coder.integer(ArchiveKey::timeMode).value_or(0);
    data.positionX = static_cast<float>(coder.real(ArchiveKey::positionX).value_or(0.0));
    data.positionY = static_cast<float>(coder.real(ArchiveKey::positionY).value_or(0.0));
    data.granuality = static_cast<quint64>(coder.integer(ArchiveKey::granuality).value_or(0));
    // Each nested object that is absent leaves its optional empty, which encodeWithCoder relies on
    // to choose between writing no calendar key and writing a default object.
    if (const KeyedCompound* calendar = coder.object(ArchiveKey::calendar, ArchiveClass::Calendar))
        data.calendar = CalendarSerializingFactory::initWithCoder(ArchiveDecoder(*calendar, coder.issues())).data();
    if (const KeyedCompound* paths = coder.object(ArchiveKey::criticalPaths, ArchiveClass::CriticalPaths))
        data.criticalPaths = CriticalPathsSerializingFactory::initWithCoder(ArchiveDecoder(*paths, coder.issues())).data();
    if (const KeyedCompound* print = coder.object(ArchiveKey::printSettings, ArchiveClass::PrintSettings))
        data.printSettings = PrintSettingsSerializingFactory::initWithCoder(ArchiveDecoder(*print, coder.issues()))
                                 .deserializedPrintSettings();
    data.effortUnitConversionsKeys = unsignedKeys(coder.integers(ArchiveKey::effortUnitConversionsKeys));
    data.effortUnitConversionsValues =
        coder.reals(ArchiveKey::effortUnitConversionsValues).value_or(std::vector<double>());
    // Pairing comes after both lists are read, as an archive may hold lists of different lengths
    // or only one of them.
    pairUp(data.effortUnitConversionsKeys, data.effortUnitConversionsValues);
    data.durationFormatKeys = unsignedKeys(coder.integers(ArchiveKey::durationFormatKeys));
    data.durationFormatValues = coder.flags(ArchiveKey::durationFormatValues).value_or(std::vector<bool>());
    pairUp(data.durationFormatKeys, data.durationFormatValues);
    // Only the values decide whether the stored effort format is used.
    data.effortFormatKeys = unsignedKeys(coder.integers(ArchiveKey::effortFormatKeys));
    data.effortFormatValues = coder.flags(ArchiveKey::effortFormatValues).value_or(std::vector<bool>());
    // With no values the keys stay as read: two keys and no values keep the two keys, where pairUp
    // would have removed them.
    if (!data.effortFormatValues.empty())
        pairUp(data.effortFormatKeys, data.effortFormatValues);
    data.leftLabelInfo = static_cast<quint64>(coder.integer(ArchiveKey::leftLabelInfo).value_or(0));
    data.rightLabelInfo = static_cast<quint64>(coder.integer(ArchiveKey::rightLabelInfo).value_or(0));
    data.leftLabelPrefix = static_cast<quint64>(coder.integer(ArchiveKey::leftLabelPrefix).value_or(0));
    data.colorTheme = static_cast<quint64>(coder.integer(ArchiveKey::colorTheme).value_or(0));
    data.timeOfDay = coder.flag(ArchiveKey::timeOfDay).value_or(false);
    data.showGroupBackground = coder.flag(ArchiveKey::showGroupBackground).value_or(false);
    return ProjectSettingsSerializingFactory(std::move(data));
}
