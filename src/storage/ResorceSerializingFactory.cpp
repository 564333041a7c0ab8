/*
 * Moves a resource between its live object, a plain set of values and a keyed archive object.
 * Saving goes through initWithAnyResource and encodeWithCoder, loading through initWithCoder and
 * deserializedAnyResource. The kind is held twice: m_typeR keeps it exactly as the archive gave
 * it, while the copy in the values is narrowed to a small range. Decisions here go by m_typeR, so
 * a resource of an unknown kind can still be written out with its own number, though no object is
 * built from it.
 */
#include "ResorceSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "LPTimePeriodCollectionSerializingFactory.h"
#include "Materials.h"
#include "Staff.h"
#include "StoredColor.h"

#include <algorithm>
#include <cmath>

namespace {

// Units and productivity as the archive stores them: whole numbers cut
// toward zero, within what a stored integer holds.
double storedWhole(double value)
{
    // This is 2 to the power 53, up to which a double holds each whole number exactly. It also
    // lies well inside the range of qint64, so the casts in encodeWithCoder cannot overflow.
    constexpr double Largest = 9007199254740992.0;
    // 7.9 gives 7 and -2.7 gives -2. Infinity and NaN give 0, as neither has a meaning as an
    // integer.
    return std::isfinite(value) ? std::clamp(std::trunc(value), -Largest, Largest) : 0.0;
}

} // namespace

// The kind is taken from m_data, not from the parameter, which has been moved from by then. This
// needs m_data to stay declared before m_typeR in the class.
ResorceSerializingFactory::ResorceSerializingFactory(ResourceArchiveData data, ProjectDocument* document)
    : m_data(std::move(data))
    , m_typeR(m_data.typeR)
    , m_document(document)
{
}

// Cuts units and productivity already here, not only when writing, so that data() of a fresh
// record shows the same numbers as one read back from the archive.
ResorceSerializingFactory ResorceSerializingFactory::initWithAnyResource(const ResourcesProtocolGSME& resource,
                                                                         ProjectDocument* document)
{
    ResourceArchiveData data = resource.archiveData();
    if (const Staff* person = ResourcesProtocolGSME::asStaff(&resource)) {
        data.unit = storedWhole(person->unit());
        data.productivity = storedWhole(person->productivity());
    } else if (const auto* material = dynamic_cast<const Materials*>(&resource)) {
        data.unit = storedWhole(material->unit());
        // A material stores nothing of a person's own values.
        data.productivity = 0;
        data.totalHours = 0;
        data.emails.clear();
        data.addresses.clear();
        data.phoneNumbers.clear();
    }
    return ResorceSerializingFactory(std::move(data), document);
}

bool ResorceSerializingFactory::isKnownKind() const
{
    // An empty m_typeR equals neither number, so a record without a kind is unknown too.
    return m_typeR == storedResourceType(ResourceType::Staff) || m_typeR == storedResourceType(ResourceType::Materials);
}

std::unique_ptr<ResourcesProtocolGSME> ResorceSerializingFactory::deserializedAnyResource() const
{
    if (!isKnownKind())
        return nullptr;
    return ResourcesProtocolGSME::deserializedAnyResource(m_data, m_document);
}

KeyedValue ResorceSerializingFactory::encodeWithCoder() const
{
    // A kind that is not a person, unknown ones included, is written like a material: the person's
    // keys are present but hold nothing.
    const bool person = m_typeR == storedResourceType(ResourceType::Staff);
    // The number given equals the count of keys written below. Both branches write the same keys,
    // so the count does not depend on the kind.
    ArchiveEncoder coder(ArchiveClass::Resource, 19);
    coder.integer(ArchiveKey::typeR, m_typeR);
    coder.integer(ArchiveKey::uniqueID, m_data.uniqueID);
    coder.text(ArchiveKey::title, m_data.title);
    coder.real(ArchiveKey::costToUse, m_data.costToUse);
    coder.real(ArchiveKey::costPerHour, m_data.costPerHour);
    coder.real(ArchiveKey::totalCost, m_data.totalCost);
    coder.integer(ArchiveKey::totalUses, m_data.totalUses);
    // Missing periods are written as an empty collection, so the key holds a collection object
    // either way.
    coder.value(ArchiveKey::periodsForVisualDiagram,
                LPTimePeriodCollectionSerializingFactory(
                    m_data.periodsForVisualDiagram.value_or(LPTimePeriodCollectionArchiveData()))
                    .encodeWithCoder());
    if (person)
        coder.integer(ArchiveKey::productivity, static_cast<qint64>(storedWhole(m_data.productivity)));
    else
        coder.nothing(ArchiveKey::productivity);
    coder.texts(ArchiveKey::attachments, m_data.attachments);
    coder.text(ArchiveKey::notes, m_data.notes);
    coder.integers(ArchiveKey::tasks, m_data.tasks);
    if (person)
        coder.integer(ArchiveKey::totalHours, m_data.totalHours);
    else
        coder.nothing(ArchiveKey::totalHours);
    // Cut again because a record made straight from values has not been through
    // initWithAnyResource.
    coder.integer(ArchiveKey::unit, static_cast<qint64>(storedWhole(m_data.unit)));
    // The pairs hold pointers, so the three lists are walked without being copied.
    for (const auto& [key, list] : {std::pair{&ArchiveKey::emails, &m_data.emails},
                                    std::pair{&ArchiveKey::addresses, &m_data.addresses},
                                    std::pair{&ArchiveKey::phoneNumbers, &m_data.phoneNumbers}}) {
        if (person)
            coder.texts(*key, *list);
        else
            coder.nothing(*key);
    }
    coder.value(ArchiveKey::color, StoredColor::encode(m_data.color));
    coder.integer(ArchiveKey::calendarID, m_data.calendarID);
    return coder.finish();
}

ResorceSerializingFactory ResorceSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    ResourceArchiveData data;
    const std::optional<qint64> typeR = coder.integer(ArchiveKey::typeR);
    // Narrowed to an int only within 0 to 3. A stored 2 stays 2, while a stored 7 or a missing
    // kind becomes -1.
    data.typeR = typeR && *typeR >= 0 && *typeR <= 3 ? static_cast<int>(*typeR) : -1;
    data.uniqueID = coder.integer(ArchiveKey::uniqueID).value_or(0);
    data.title = coder.text(ArchiveKey::title).value_or(QString());
    data.costToUse = coder.real(ArchiveKey::costToUse).value_or(0.0);
    data.costPerHour = coder.real(ArchiveKey::costPerHour).value_or(0.0);
    data.totalCost = coder.real(ArchiveKey::totalCost).value_or(0.0);
    data.totalUses = coder.integer(ArchiveKey::totalUses).value_or(0);
    // Without a collection object the field stays unset, which in memory differs from an empty
    // collection.
    if (const KeyedCompound* periods =
            coder.object(ArchiveKey::periodsForVisualDiagram, ArchiveClass::PeriodsCollection))
        data.periodsForVisualDiagram =
            LPTimePeriodCollectionSerializingFactory::initWithCoder(ArchiveDecoder(*periods, coder.issues())).data();
    data.productivity = static_cast<double>(coder.integer(ArchiveKey::productivity).value_or(0));
    data.attachments = coder.texts(ArchiveKey::attachments).value_or(QStringList());
    data.notes = coder.text(ArchiveKey::notes).value_or(QString());
    data.tasks = coder.integers(ArchiveKey::tasks).value_or(std::vector<qint64>());
    data.totalHours = coder.integer(ArchiveKey::totalHours).value_or(0);
    data.unit = static_cast<double>(coder.integer(ArchiveKey::unit).value_or(0));
    data.emails = coder.texts(ArchiveKey::emails).value_or(QStringList());
    data.addresses = coder.texts(ArchiveKey::addresses).value_or(QStringList());
    data.phoneNumbers = coder.texts(ArchiveKey::phoneNumbers).value_or(QStringList());
    data.color = StoredColor::decode(coder, ArchiveKey::color);
    // Left optional, so a resource with no calendar number is not taken for one with number 0.
    data.calendarID = coder.integer(ArchiveKey::calendarID);
    ResorceSerializingFactory factory(std::move(data));
    // The constructor has just set this from the narrowed kind. Putting the read value back keeps
    // a stored 7 as 7, not -1, and a missing kind as missing.
    factory.m_typeR = typeR;
    return factory;
}
