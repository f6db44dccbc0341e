// The presentation of V4 dimension elements: the input holds the header,
// index and data streams of a document's V4 data, each preceded by its
// 16-bit big-endian length. Every key of the directory is read as an
// element and built into a dimension twice: as decoded, and taken as valid
// whatever its checks said, so that the layouts and the text composition
// meet every field the decoder can give. The view scale and angle change
// from key to key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_v4_container.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetV4Container(data, size);
    try {
        g5r_v4_load_directory();
        const std::vector<std::int32_t> keys = FuzzV4Keys(16);
        g5r_V4Element element;
        for (const std::int32_t key : keys) {
            if (element.Read(key, true) != 0) continue;
            g5r_drw_set_view_scale((key & 1) != 0 ? 0.5 : 1.0);
            g5r_drw_set_view_angle((key & 2) != 0 ? 0.7 : 0.0);
            Kit_SmartPtr<Kit_Entity> slot;
            g5r_dim_build_presentation(element, slot, Kit_string(""));
            g5r_DimV4Fields fields = g5r_dim_v4_fields_of(element);
            fields.validFlag = 1;
            Kit_SmartPtr<Kit_Entity> forced;
            g5r_dim_build_presentation(fields, forced, Kit_string(""));
        }
    } catch (...) {
        std::abort();
    }
    g5r_text_state().reset();
    g5r_drw_set_view_angle(0.0);
    g5r_v5_state().reset();
    return 0;
}
