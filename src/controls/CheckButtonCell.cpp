#include "CheckButtonCell.h"

#include "ThemedPainting.h"

qreal CheckButtonCell::titleTop(qreal textHeight) const
{
    return ThemedPainting::centredTop(height(), textHeight, -3.0);
}
