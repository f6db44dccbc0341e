#include "kit/drawing_reader/g5r_drw_dress_up.h"

int g5r_drw_read_dress_up(g5r_DrwViewRecord& /*record*/, const Kit_SmartPtr<Kit_View>& /*view*/)
{
    return 0;
}
