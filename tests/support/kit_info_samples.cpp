/*
 * Builds a single attribute map that sets a layer, a non-ASCII name, a colour and one entry for
 * each value kind the header lists.
 */
#include "tests/support/kit_info_samples.h"

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_val.h"

namespace rivu_test {

Kit_SmartPtr<Kit_Info> RichInfo()
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetLayer(3);
    info->SetName(Kit_string(u"Pad \u00E9"));
    // The map holds a table id, so the colour depends on the table current at this call.
    info->SetColorId(kit_color_table_get_id_rgba(10, 20, 30, 255));
    info->SetValue(Kit_string("char"), Kit_Val('z'));
    info->SetValue(Kit_string("double"), Kit_Val(-2.75));
    info->SetValue(Kit_string("rgb"), Kit_Val(Kit_RGB(1, 2, 3, 4)));
    info->SetValue(Kit_string("point"), Kit_Val(Kit_pnt(1, 2, 3)));
    info->SetValue(Kit_string("dir"), Kit_Val(Kit_vec(0, 0, 1)));
    info->SetValue(Kit_string("uuid"), Kit_Val(Kit_UUID(1, 2, 3, 4)));
    info->SetValue(Kit_string("none"), Kit_Val());
    return info;
}

}  // namespace rivu_test
