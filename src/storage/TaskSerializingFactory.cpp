#include "TaskSerializingFactory.h"

#include "ArchiveEncoder.h"
#include "ArchiveKeys.h"
#include "StoredColor.h"

#include <cmath>

namespace {


bool is(const std::optional<qint64>& type, TaskType kind)
{
    return type == TaskProtocolMTG::storedKind(kind);
}

} // namespace

TaskSerializingFactory::TaskSerializingFactory(TaskArchiveData data, double totalTaskCost, ProjectDocument* document)
    : m_data(std::move(data))
    , m_type(m_data.type)
    , m_totalTaskCost(totalTaskCost)
    , m_document(document)
{
    // The archive object holds what is stored: nothing for the keys the
    // item's kind does not have.
    if (!is(m_type, TaskType::Group)) {
        m_data.childrens.clear();
        m_data.collapsedInUI = false;
        m_data.collapsedInUIND = false;
    }
    if (is(m_type, TaskType::MileStone)) {
        m_data.endDate.reset();
        m_data.duration = 0.0;
        m_data.effort = 0.0;
        m_data.effortDone = 0.0;
        m_data.isEndDateConstant = false;
    }
    if (is(m_type, TaskType::Group)) {
        m_data.resourcesKeys.clear();
        m_data.resourcesValues.clear();
    }
}

TaskSerializingFactory TaskSerializingFactory::initWithAnyTask(const TaskProtocolMTG& item, ProjectDocument* document)
{
    return TaskSerializingFactory(item.archiveData(), item.totalCost(), document);
}

bool TaskSerializingFactory::isKnownKind() const
{
    return m_type && TaskProtocolMTG::kindFromStored(static_cast<int>(*m_type)).has_value()
        && *m_type == static_cast<int>(*m_type);
}

TaskArchiveData TaskSerializingFactory::readBack() const
{
    TaskArchiveData data = m_data;
    if (!is(m_type, TaskType::Group) && std::isfinite(data.comlited))
        data.comlited = std::trunc(data.comlited);
    return data;
}

std::unique_ptr<TaskProtocolMTG> TaskSerializingFactory::deserializedAnyTask() const
{
    if (!isKnownKind())
        return nullptr;
    return TaskProtocolMTG::deserializedAnyTask(readBack(), m_document);
}

KeyedValue TaskSerializingFactory::encodeWithCoder() const
{
    const bool group = is(m_type, TaskType::Group);
    const bool milestone = is(m_type, TaskType::MileStone);
    ArchiveEncoder coder(ArchiveClass::Task, 33);
    coder.integer(ArchiveKey::type, m_type);
    coder.integer(ArchiveKey::uniqueID, m_data.uniqueID);
    coder.text(ArchiveKey::title, m_data.title);
    coder.date(ArchiveKey::startDate, m_data.startDate);
    coder.integers(ArchiveKey::conflictes, m_data.conflictes);
    coder.integer(ArchiveKey::curentPosition, m_data.curentPosition);
    coder.real(ArchiveKey::taskCost, m_data.taskCost);
    coder.real(ArchiveKey::totalTaskCost, m_totalTaskCost);
    coder.integer(ArchiveKey::father, m_data.father);
    coder.integer(ArchiveKey::priority, m_data.priority);
    coder.text(ArchiveKey::notes, m_data.notes);
    coder.real(ArchiveKey::resourcesCost, m_data.resourcesCost);
    if (group) {
        coder.nothing(ArchiveKey::resourcesKeys);
        coder.nothing(ArchiveKey::resourcesValues);
    } else {
        coder.integers(ArchiveKey::resourcesKeys, m_data.resourcesKeys);
        coder.reals(ArchiveKey::resourcesValues, m_data.resourcesValues);
    }
    coder.integers(ArchiveKey::relations, m_data.relations);
    coder.flag(ArchiveKey::isStartDateConstant, m_data.isStartDateConstant);
    coder.integer(ArchiveKey::fixedTaskType, static_cast<qint64>(m_data.fixedTaskType));
    coder.date(ArchiveKey::constraintDate, m_data.constraintDate);
    coder.integer(ArchiveKey::constraintType, m_data.constraintType);
    coder.value(ArchiveKey::color, StoredColor::encode(m_data.color));
    coder.value(ArchiveKey::borderColor, StoredColor::encode(m_data.borderColor));
    coder.value(ArchiveKey::compliteColor, StoredColor::encode(m_data.compliteColor));
    coder.integer(ArchiveKey::direction, m_data.direction);
    coder.single(ArchiveKey::comlited, static_cast<float>(m_data.comlited));
    coder.text(ArchiveKey::WBSString, m_data.WBSString);
    if (milestone) {
        for (const QString* key : {&ArchiveKey::endDate, &ArchiveKey::duration, &ArchiveKey::effort,
                                   &ArchiveKey::effortDone, &ArchiveKey::isEndDateConstant})
            coder.nothing(*key);
    } else {
        coder.date(ArchiveKey::endDate, m_data.endDate);
        coder.real(ArchiveKey::duration, m_data.duration);
        coder.real(ArchiveKey::effort, m_data.effort);
        coder.real(ArchiveKey::effortDone, m_data.effortDone);
        coder.flag(ArchiveKey::isEndDateConstant, m_data.isEndDateConstant);
    }
    if (group) {
        coder.integers(ArchiveKey::childrens, m_data.childrens);
        coder.flag(ArchiveKey::collapsedInUI, m_data.collapsedInUI);
        coder.flag(ArchiveKey::collapsedInUIND, m_data.collapsedInUIND);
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
    data.type = type && *type >= 0 && *type <= 3 ? static_cast<int>(*type) : -1;
    data.uniqueID = coder.integer(ArchiveKey::uniqueID).value_or(0);
    data.title = coder.text(ArchiveKey::title).value_or(QString());
    data.startDate = coder.date(ArchiveKey::startDate);
    data.conflictes = coder.integers(ArchiveKey::conflictes).value_or(std::vector<qint64>());
    data.curentPosition = coder.integer(ArchiveKey::curentPosition).value_or(0);
    data.taskCost = coder.real(ArchiveKey::taskCost).value_or(0.0);
    const double totalTaskCost = coder.real(ArchiveKey::totalTaskCost).value_or(0.0);
    data.father = coder.integer(ArchiveKey::father).value_or(0);
    data.priority = coder.integer(ArchiveKey::priority).value_or(0);
    data.notes = coder.text(ArchiveKey::notes).value_or(QString());
    data.resourcesCost = coder.real(ArchiveKey::resourcesCost).value_or(0.0);
    data.resourcesKeys = coder.integers(ArchiveKey::resourcesKeys).value_or(std::vector<qint64>());
    data.resourcesValues = coder.reals(ArchiveKey::resourcesValues).value_or(std::vector<double>());
    // Keys and amounts pair by position, up to the shorter list.
    const std::size_t pairs = std::min(data.resourcesKeys.size(), data.resourcesValues.size());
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
    data.WBSString = coder.text(ArchiveKey::WBSString);
    data.endDate = coder.date(ArchiveKey::endDate);
    data.duration = coder.real(ArchiveKey::duration).value_or(0.0);
    data.effort = coder.real(ArchiveKey::effort).value_or(0.0);
    data.effortDone = coder.real(ArchiveKey::effortDone).value_or(0.0);
    data.isEndDateConstant = coder.flag(ArchiveKey::isEndDateConstant).value_or(false);
    data.childrens = coder.integers(ArchiveKey::childrens).value_or(std::vector<qint64>());
    data.collapsedInUI = coder.flag(ArchiveKey::collapsedInUI).value_or(false);
    data.collapsedInUIND = coder.flag(ArchiveKey::collapsedInUIND).value_or(false);
    TaskSerializingFactory factory(std::move(data), totalTaskCost);
    factory.m_type = type;
    return factory;
}
