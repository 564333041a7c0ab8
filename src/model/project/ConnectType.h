#pragma once

#include <QtGlobal>

// A link's type: which end of the predecessor holds which end of the
// successor (finish-to-start, finish-to-finish, start-to-finish,
// start-to-start). The numbers are the ones archives store and the link
// commands post; other numbers can arrive from there and are refused or
// repaired where they are read.
enum class ConnectType : qint64 { FS = 0, FF = 1, SF = 2, SS = 3 };

constexpr qint64 storedConnectType(ConnectType type) { return static_cast<qint64>(type); }
constexpr ConnectType connectTypeFromStored(qint64 stored) { return static_cast<ConnectType>(stored); }
constexpr bool isKnownConnectType(ConnectType type) { return type >= ConnectType::FS && type <= ConnectType::SS; }
