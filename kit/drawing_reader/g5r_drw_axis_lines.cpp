#include "kit/drawing_reader/g5r_drw_axis_lines.h"

Kit_StatusValue g5r_drw_read_axis_lines(const g5r_SpecObject* /*dressUp*/,
                                        const Kit_SmartPtr<Kit_View>& /*view*/, int /*axisObject*/)
{
    return 0;
}
