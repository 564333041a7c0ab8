#pragma once

#include <QtGlobal>

// A resource's kind: a person, whose amounts are shares of their working
// time, or a material, whose amounts are quantities. The numbers are the
// ones archives store ("typeR"); other numbers can arrive from there and
// make no resource.
enum class ResourceType : qint64 { Staff = 1, Materials = 2 };

constexpr qint64 storedResourceType(ResourceType type) { return static_cast<qint64>(type); }
constexpr ResourceType resourceTypeFromStored(qint64 stored) { return static_cast<ResourceType>(stored); }
