#include "NetworkDiagramPainter.h"
