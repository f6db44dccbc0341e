/*
 * Both constructors go through Reset, so a piece has its defaults and its own attribute map before
 * any value is stored.
 */
#include "kit/text/kit_gr_dim_text.h"

Kit_GrDimText::Kit_GrDimText() { Reset(); }

Kit_GrDimText::Kit_GrDimText(int kindCode, const Kit_string& string, double characterHeight,
                             double ratio, const Kit_string& fontName, double scale)
{
    Reset();
    kind = kindCode;
    text = string;
    height = characterHeight;
    widthRatio = ratio;
    font = fontName;
    scaleRatio = scale;
}

void Kit_GrDimText::Reset()
{
    text = Kit_string();
    font = Kit_string();
    widthRatio = 0.0;
    scaleRatio = 1.0;
    slant = 1.5707963267948966;
    bold = 0;
    italic = 0;
    kind = 0;
    shown = 1;
    fake = 0;
    x = 0.0;
    y = 0.0;
    width = 0.0;
    height = 0.0;
    gap = 0.0;
    hBar = 0;
    slashBar = 0;
    frameCode = 0;
    marginX = 0.0;
    marginY = 0.0;
    box = Kit_OrientedBox();
    // Makes a new map instead of emptying the old one, because copies of a piece share the map and
    // would lose their attributes too.
    info = Kit_Info::create();
}
