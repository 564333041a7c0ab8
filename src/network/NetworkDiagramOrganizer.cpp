#include "NetworkDiagramOrganizer.h"
