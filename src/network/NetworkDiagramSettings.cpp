#include "NetworkDiagramSettings.h"
