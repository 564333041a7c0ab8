#include "CheckButtonCell.h"
