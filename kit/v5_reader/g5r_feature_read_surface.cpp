#include "kit/v5_reader/g5r_feature_read_surface.h"

#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

int g5r_feat_read_thick_surface(const g5r_SpecObject* object, Kit_feat_thick_surface& thick)
{
    if (g5r_feat_find(object, "Surface") == nullptr) return 0;
    if (const g5r_SpecObject* surface = g5r_feat_first_link(object, "Surface"))
        g5r_feat_collect(surface->geometryId, *thick.surface, 1);
    g5r_feat_param(object, "TopOffset", thick.topOffset);
    g5r_feat_param(object, "BotOffset", thick.bottomOffset);
    std::int32_t sense = 0;
    thick.offsetSense = g5r_feat_first_int(object, "IsensOffset", sense) ? (sense & 0xFF) : 0;
    return 1;
}
