#include "NetworkDiagramConnectOrganizer.h"
