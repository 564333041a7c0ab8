#include "NetworkDiagramSettings.h"

// Interim: no rows until the box settings replace this file.
NetworkDiagramSettings::NetworkDiagramSettings() = default;
