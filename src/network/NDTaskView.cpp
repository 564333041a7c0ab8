#include "NDTaskView.h"
