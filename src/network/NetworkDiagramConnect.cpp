#include "NetworkDiagramConnect.h"

std::optional<NetworkDiagramConnect::ConnectType> NetworkDiagramConnect::connectTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ConnectType>(raw);
}
