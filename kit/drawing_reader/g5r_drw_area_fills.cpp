#include "kit/drawing_reader/g5r_drw_area_fills.h"

Kit_StatusValue g5r_drw_read_area_fills(const g5r_SpecObject* /*dressUp*/,
                                        const Kit_SmartPtr<Kit_View>& /*view*/, int /*axisObject*/)
{
    return 0;
}

int g5r_drw_read_generated_view_attrs(const g5r_SpecObject* /*viewObject*/,
                                      const Kit_SmartPtr<Kit_View>& /*view*/)
{
    return 1;
}
