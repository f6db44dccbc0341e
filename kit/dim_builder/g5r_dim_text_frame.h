#pragma once
// Small operations the per-type builders and the line layout share: the
// text reference point and the line direction by type code, the rectangle
// framed around the value texts with the codes written on the dimension,
// and the origin symbol of a cumulated dimension.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_status.h"
#include "kit/fdt/g5r_annotation_records.h"

class Kit_AnnotationTextList;
struct St_kind262;
struct g5r_SpecObject;

// What the builders ask of the frame around the value texts. Owns its set
// until a dimension takes it (Release).
struct g5r_DimFrameRequest {
    g5r_DimFrameRequest() = default;
    g5r_DimFrameRequest(const g5r_DimFrameRequest&) = delete;
    g5r_DimFrameRequest& operator=(const g5r_DimFrameRequest&) = delete;
    ~g5r_DimFrameRequest();

    // 1 frames the texts with a rectangle; any other kind draws none.
    std::int32_t kind = 0;
    // The frame's lines, null until built.
    St_kind262* geometricSet = nullptr;
    // Cleared by g5r_dim_reset_frame_request.
    std::int32_t option = 0;
    std::int32_t extra = 0;

    // Hands the set over to the caller; null afterwards.
    St_kind262* Release();
};

// The text reference point of a dimension of that type code, from a copy
// of its layout record; `limit` is the text length along the line to
// keep clear (the line layout passes -1). Returns 1.
int g5r_dim_text_position(g5r_AnnotTextRecord record, Kit_pnt& result, int type, double limit);

// The direction (not normalised) of the dimension line of a type code;
// returns result.
Kit_pnt& g5r_dim_line_direction(Kit_pnt& result, const g5r_AnnotTextRecord& record, int type);

// Clears the request's option; status 0. The spec object is not read.
Kit_StatusValue g5r_dim_reset_frame_request(const g5r_SpecObject* spec,
                                            g5r_DimFrameRequest& request);

// The request's set becomes the rectangle of its kind around the box of all
// texts (replacing a set built before). Status 0.
Kit_StatusValue g5r_dim_build_text_frame(const Kit_AnnotationTextList& texts,
                                         g5r_DimFrameRequest& request);

// Four lines (bottom, left, top, right) of the box given by three corners,
// for kind 1; null for any other kind. The caller owns the set.
St_kind262* g5r_dim_frame_rectangle(const Kit_pnt& bottomLeft, const Kit_pnt& bottomRight,
                                    const Kit_pnt& topLeft, int kind);

// The dimension's frame indicator for the value style's frame code, and
// its dual indicator for the dual display mode.
int g5r_dim_frame_kind_code(int valueStyleCode);
int g5r_dim_value_position_code(int showDual);

// A circle of radius `size` at `centre` crossed by two diameters at 45
// degrees to `direction`. The caller owns the set.
St_kind262* g5r_dim_cumulate_origin_symbol(const Kit_pnt& centre, double size,
                                           const Kit_pnt& direction);
