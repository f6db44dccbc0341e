#pragma once
// The line layout every per-type dimension builder starts with: the layout
// record, the value text and its style, the direction of the dimension
// line and where the text goes. A dimension migrated from a V4 drafting
// element takes its geometry from that element, and when the reading
// options ask for it the element is laid out at once into a dimension of
// its own (the V4/V5 merge).

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/dim_builder/g5r_dim_record_readers.h"
#include "kit/fdt/g5r_annotation_records.h"

class g5r_V4Element;
struct g5r_DimFrameRequest;
struct g5r_SpecObject;

// Fills the record, composes the value texts into `texts` and sets the
// text's direction, reference point, origin, box width and style. `code`
// is the dimension type code. `mergedDimension` (empty on entry) receives
// the merged dimension when the V4 element was laid out. 0, or -1 when the
// frame request or the value text could not be made.
int g5r_dim_line_layout(const g5r_SpecObject* spec, int code, Kit_AnnotationTextList& texts,
                        g5r_AnnotTextRecord& record, Kit_TextStyle& textStyle, Kit_pnt& textOrigin,
                        Kit_pnt& textRefPoint, Kit_vec& textDirection, double& textWidth,
                        g5r_DimFrameRequest& frameRequest,
                        Kit_SmartPtr<Kit_Dimension>& mergedDimension);

// The record from the dimension's V4 element: 1 filled from it; 2 the
// element was laid out into `slot` and the record is left cleared; -1 no
// decodable V4 element.
int g5r_dim_fill_from_v4(const g5r_SpecObject* spec, g5r_AnnotTextRecord& record, int code,
                         Kit_SmartPtr<Kit_Dimension>& slot);

// Scales the element by the view scale and lays it out by its kind into
// `slot`; the dimension made gets "__kitf_active_mergeV4V5". The layout's
// result (0 success), or -1 for an element not valid or of a kind outside
// 1-6.
int g5r_dim_merge_v4_layout(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot);
