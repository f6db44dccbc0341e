// The document probes that need the spec layer: the model name of the
// output model header and the technological-result feature of a spec
// object (a thread or hole kept in its own spec stream).
#pragma once

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_feat;
struct g5r_ModelHeader;

// Replaces the header's model name by the root object's alias: object 2 of
// the product's main spec, else the part's root (the first object flagged
// as root). 0; -1 when neither spec gives a root object. The current spec
// reader is kept.
Kit_StatusValue g5r_model_header_set_name(g5r_ModelHeader& header);

// The technological-result feature of the spec object with that id in the
// results stream (type 83): 0 with the feature in result, or -1001 (no such
// stream, object or result feature) with result empty. The current spec
// reader is kept.
int g5r_feat_read_techno_result(std::int32_t id, Kit_SmartPtr<Kit_feat>& result);
