// The representations of a product: the shapes that stand for it (a part,
// a tessellated document, named alternatives), found through its bag of
// representations. Each becomes a record of the product's component; the
// shape entries start as document-reference numbers and are resolved to
// paths by the structure walk.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class V5_Component;
struct g5r_SpecAttribute;
struct g5r_SpecObject;

class g5r_Representation {
public:
    g5r_Representation() = default;
    void release();

    std::uint8_t isActivated = 1;
    std::uint8_t isDefault = 1;
    Kit_string name;
    std::vector<Kit_UUID> uuids;
    // Per shape: first the number it was stored as, then once resolved the
    // link path and the path found on disk.
    std::vector<std::vector<Kit_string>> shapePaths;
};

// Finds the representation objects of the product and records them on the
// component; a product without any takes its reference from the object
// (SetReferenceFromSpec). 0.
int g5r_rep_read_bag_reps(V5_Component& component, const g5r_SpecObject* product, int reserved = 0);
// The "_Reps" of the object: 0 when at least one listed object exists.
int g5r_rep_read_reps(V5_Component& component, const g5r_SpecObject* object);
// The identifiers "_Shapes" lists into the record. 0.
int g5r_rep_read_shapes(const g5r_SpecObject* representation, const g5r_SpecAttribute* shapes,
                        V5_Component& component, g5r_Representation* record);
