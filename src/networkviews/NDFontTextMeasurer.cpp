#include "NDFontTextMeasurer.h"
