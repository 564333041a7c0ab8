#include "NetworkDiagramView.h"
