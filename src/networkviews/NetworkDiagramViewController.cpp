#include "NetworkDiagramViewController.h"
