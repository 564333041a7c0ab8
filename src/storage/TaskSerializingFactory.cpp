/*
 * Moves a schedule item between its live object, a record in memory and a keyed archive object.
 * Saving goes from initWithAnyTask to encodeWithCoder, loading from initWithCoder through readBack
 * to deserializedAnyTask. A record is split in two: values shared between copies and never
 * changed, and numbers such as dates, costs and effort that it holds itself. After withNumbers the
 * shared values still contain the old numbers, so code that needs a number has to take it from
 * m_numbers or from data(), which joins the two halves.
 */
#include "TaskSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "StoredColor.h"

#include <cmath>

namespace {


// Compares the optional as it is, without unwrapping it, so a record with no stored type can be
// asked as well.
bool is(const std::optional<qint64>& type, TaskType kind)
{
    return type == TaskProtocolMTG::storedKind(kind);
}

} // namespace

// Goes through the main constructor so that m_values points to something even in an empty record;
// data() and encodeWithCoder follow it without a check.
TaskSerializingFactory::TaskSerializingFactory()
    : TaskSerializingFactory(TaskArchiveData())
{
}

TaskSerializingFactory::TaskSerializingFactory(TaskArchiveData data, double totalTaskCost, ProjectDocument* document)
    : m_type(data.type)
    , m_totalTaskCost(totalTaskCost)
    , m_document(document)
{
    // The archive object holds what is stored: nothing for the keys the
    // item's kind does not have.
    if (!is(m_type, TaskType::Group)) {
        // Only a group has children and a folded state.
        data.childrens.clear();
        data.collapsedInUI = false;
        data.collapsedInUIND = false;
    }
    // A milestone is a point in time. Effort of 5.0 handed in with one becomes 0.0 here, before
    // the numbers are copied out below, so both halves of the record agree.
    if (is(m_type, TaskType::MileStone)) {
        data.endDate.reset();
        data.duration = 0.0;
        data.effort = 0.0;
        data.effortDone = 0.0;
        data.isEndDateConstant = false;
    }
    if (is(m_type, TaskType::Group)) {
        data.resourcesKeys.clear();
        data.resourcesValues.clear();
    }
    // The order matters: the numbers and the id are copied after the clearing above, so they match
    // it, and before the move below, which empties data.
    m_numbers = TaskArchiveNumbers::of(data);
    m_id = data.uniqueID;
    m_values = std::make_shared<const TaskArchiveData>(std::move(data));
}

// The copy shares m_values with this record by pointer, so only the numbers cost anything. They
// are taken as given: the clearing by kind that the constructor does is not repeated.
TaskSerializingFactory TaskSerializingFactory::withNumbers(const TaskArchiveNumbers& numbers,
                                                           double totalTaskCost) const
{
    TaskSerializingFactory record = *this;
    record.m_numbers = numbers;
    record.m_totalTaskCost = totalTaskCost;
    return record;
}

TaskSerializingFactory TaskSerializingFactory::initWithAnyTask(const TaskProtocolMTG& item, ProjectDocument* document)
{
    // The total cost travels beside the values because it is not one of them; it is worked out by
    // the item and only written to the archive.
    return TaskSerializingFactory(item.archiveData(), item.totalCost(), document);
}

bool TaskSerializingFactory::isKnownKind() const
{
    // The last test guards the narrowing. A stored 4294967298 becomes 2 when cut to 32 bits on the
    // usual platforms, which is a known kind, but 2 does not equal the stored number and the
    // record counts as unknown.
    return m_type && TaskProtocolMTG::kindFromStored(static_cast<int>(*m_type)).has_value()
        && *m_type == static_cast<int>(*m_type);
}

TaskArchiveData TaskSerializingFactory::data() const
{
    // A full copy, with this record's numbers laid over those in the shared values, which may be
    // older.
    TaskArchiveData data = *m_values;
    m_numbers.applyTo(data);
    return data;
}

TaskArchiveData TaskSerializingFactory::readBack() const
{
    // A task at 49.8 reads back as 49, while a group at 49.8 keeps its fraction. An infinite or
    // NaN completion passes through unchanged.
    TaskArchiveData data = this->data();
    if (!is(m_type, TaskType::Group) && std::isfinite(data.comlited))
        data.comlited = std::trunc(data.comlited);
    return data;
}

std::unique_ptr<TaskProtocolMTG> TaskSerializingFactory::deserializedAnyTask() const
{
    // Tested on m_type, which has the number as stored; the type inside the values may already
    // have been narrowed to -1.
    if (!isKnownKind())
        return nullptr;
    return TaskProtocolMTG::deserializedAnyTask(readBack(), m_document);
}

KeyedValue TaskSerializingFactory::encodeWithCoder() const
{
    const bool group = is(m_type, TaskType::Group);
    const bool milestone = is(m_type, TaskType::MileStone);
    // Only the fields that are not numbers may be written from here. Dates, costs, duration,
    // effort and completion come from m_numbers, or a record made by withNumbers would be written
    // with the old ones.
    const TaskArchiveData& values = *m_values;
    // The number given equals the count of keys written below. A key the kind does not have is
    // still written, holding nothing, so the count is the same for a milestone, a task and a
    // group.
    ArchiveEncoder coder(ArchiveClass::Task, 33);
    coder.integer(ArchiveKey::type, m_type);
    coder.integer(ArchiveKey::uniqueID, values.uniqueID);
    coder.text(ArchiveKey::title, values.title);
    coder.date(ArchiveKey::startDate, m_numbers.startDate);
    coder.integers(ArchiveKey::conflictes, values.conflictes);
    coder.integer(ArchiveKey::curentPosition, values.curentPosition);
    coder.real(ArchiveKey::taskCost, m_numbers.taskCost);
    coder.real(ArchiveKey::totalTaskCost, m_totalTaskCost);
    coder.integer(ArchiveKey::father, values.father);
    coder.integer(ArchiveKey::priority, values.priority);
    coder.text(ArchiveKey::notes, values.notes);
    coder.real(ArchiveKey::resourcesCost, m_numbers.resourcesCost);
    if (group) {
        coder.nothing(ArchiveKey::resourcesKeys);
        coder.nothing(ArchiveKey::resourcesValues);
    } else {
        coder.integers(ArchiveKey::resourcesKeys, values.resourcesKeys);
        coder.reals(ArchiveKey::resourcesValues, values.resourcesValues);
    }
    coder.integers(ArchiveKey::relations, values.relations);
    coder.flag(ArchiveKey::isStartDateConstant, values.isStartDateConstant);
    // The field is unsigned and the archive integer signed. The cast keeps the bits, and
    // initWithCoder casts back, so even a value with the top bit set survives.
    coder.integer(ArchiveKey::fixedTaskType, static_cast<qint64>(values.fixedTaskType));
    coder.date(ArchiveKey::constraintDate, values.constraintDate);
    coder.integer(ArchiveKey::constraintType, values.constraintType);
    coder.value(ArchiveKey::color, StoredColor::encode(values.color));
    coder.value(ArchiveKey::borderColor, StoredColor::encode(values.borderColor));
    coder.value(ArchiveKey::compliteColor, StoredColor::encode(values.compliteColor));
    coder.integer(ArchiveKey::direction, values.direction);
    // Written in single precision, so a completion such as 33.3 comes back as the nearest float
    // and not as the same double.
    coder.single(ArchiveKey::comlited, static_cast<float>(m_numbers.comlited));
    coder.text(ArchiveKey::WBSString, values.WBSString);
    if (milestone) {
        for (const QString* key : {&ArchiveKey::endDate, &ArchiveKey::duration, &ArchiveKey::effort,
                                   &ArchiveKey::effortDone, &ArchiveKey::isEndDateConstant})
            coder.nothing(*key);
    } else {
        coder.date(ArchiveKey::endDate, m_numbers.endDate);
        coder.real(ArchiveKey::duration, m_numbers.duration);
        coder.real(ArchiveKey::effort, m_numbers.effort);
        coder.real(ArchiveKey::effortDone, m_numbers.effortDone);
        coder.flag(ArchiveKey::isEndDateConstant, values.isEndDateConstant);
    }
    if (group) {
        coder.integers(ArchiveKey::childrens, values.childrens);
        coder.flag(ArchiveKey::collapsedInUI, values.collapsedInUI);
        coder.flag(ArchiveKey::collapsedInUIND, values.collapsedInUIND);
    } else {
        coder.nothing(ArchiveKey::childrens);
        coder.nothing(ArchiveKey::collapsedInUI);
        coder.nothing(ArchiveKey::collapsedInUIND);
    }
    return coder.finish();
}

TaskSerializingFactory TaskSerializingFactory::initWithCoder(const ArchiveDecoder& coder)
{
    // A missing key reads as 0, false, none or empty.
    TaskArchiveData data;
    const std::optional<qint64> type = coder.integer(ArchiveKey::type);
    // A stored 3 stays 3; a stored 9 or a missing type becomes -1. The number as read goes back
    // into the record at the end.
    data.type = type && *type >= 0 && *type <= 3 ? static_cast<int>(*type) : -1;
    data.uniqueID = coder.integer(ArchiveKey::uniqueID).value_or(0);
    data.title = coder.text(ArchiveKey::title).value_or(QString());
    data.startDate = coder.date(ArchiveKey::startDate);
    data.conflictes = coder.integers(ArchiveKey::conflictes).value_or(std::vector<qint64>());
    data.curentPosition = coder.integer(ArchiveKey::curentPosition).value_or(0);
    data.taskCost = coder.real(ArchiveKey::taskCost).value_or(0.0);
    // Kept on the record only. It is not part of the values, so an item built by
    // deserializedAnyTask does not get it.
    const double totalTaskCost = coder.real(ArchiveKey::totalTaskCost).value_or(0.0);
    data.father = coder.integer(ArchiveKey::father).value_or(0);
    data.priority = coder.integer(ArchiveKey::priority).value_or(0);
    data.notes = coder.text(ArchiveKey::notes).value_or(QString());
    data.resourcesCost = coder.real(ArchiveKey::resourcesCost).value_or(0.0);
    data.resourcesKeys = coder.integers(ArchiveKey::resourcesKeys).value_or(std::vector<qint64>());
    data.resourcesValues = coder.reals(ArchiveKey::resourcesValues).value_or(std::vector<double>());
    // Keys and amounts pair by position, up to the shorter list.
    const std::size_t pairs = std::min(data.resourcesKeys.size(), data.resourcesValues.size());
    // Three keys with two amounts leave two pairs; the third key is dropped. Code that walks one
    // list can then index the other without a check.
    data.resourcesKeys.resize(pairs);
    data.resourcesValues.resize(pairs);
    data.relations = coder.integers(ArchiveKey::relations).value_or(std::vector<qint64>());
    data.isStartDateConstant = coder.flag(ArchiveKey::isStartDateConstant).value_or(false);
    data.fixedTaskType = static_cast<quint64>(coder.integer(ArchiveKey::fixedTaskType).value_or(0));
    data.constraintDate = coder.date(ArchiveKey::constraintDate);
    data.constraintType = coder.integer(ArchiveKey::constraintType).value_or(0);
    data.color = StoredColor::decode(coder, ArchiveKey::color);
    data.borderColor = StoredColor::decode(coder, ArchiveKey::borderColor);
    data.compliteColor = StoredColor::decode(coder, ArchiveKey::compliteColor);
    data.direction = coder.integer(ArchiveKey::direction).value_or(0);
    data.comlited = coder.real(ArchiveKey::comlited).value_or(0.0);
    // Left optional, so a missing string stays different from an empty one.
    data.WBSString = coder.text(ArchiveKey::WBSString);
    data.endDate = coder.date(ArchiveKey::endDate);
    data.duration = coder.real(ArchiveKey::duration).value_or(0.0);
    data.effort = coder.real(ArchiveKey::effort).value_or(0.0);
    data.effortDone = coder.real(ArchiveKey::effortDone).value_or(0.0);
    data.isEndDateConstant = coder.flag(ArchiveKey::isEndDateConstant).value_or(false);
    data.childrens = coder.integers(ArchiveKey::childrens).value_or(std::vector<qint64>());
    data.collapsedInUI = coder.flag(ArchiveKey::collapsedInUI).value_or(false);
    data.collapsedInUIND = coder.flag(ArchiveKey::collapsedInUIND).value_or(false);
    // The constructor also clears what the kind does not have, so children stored under a plain
    // task or an end date stored under a milestone are dropped here.
    TaskSerializingFactory factory(std::move(data), totalTaskCost);
    // Replaces the narrowed type by the one read, so a record of type 9 is written out as 9 again
    // and a missing type stays missing. It has to follow the construction, which sets m_type from
    // the values.
    factory.m_type = type;
    return factory;
}
