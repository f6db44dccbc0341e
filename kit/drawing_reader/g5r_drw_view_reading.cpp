#include "kit/drawing_reader/g5r_drw_view_reading.h"

namespace {

g5r_DrwTranslateEntity& Translator()
{
    static g5r_DrwTranslateEntity translate = nullptr;
    return translate;
}

}  // namespace

void g5r_drw_set_translator(g5r_DrwTranslateEntity translate) { Translator() = translate; }

Kit_StatusValue g5r_drw_read_sheet_view(g5r_DrwViewRecord& record,
                                        const Kit_SmartPtr<Kit_View>& /*view*/, Kit_pnt& position)
{
    position = record.position;
    return -1;
}
