#pragma once
// The values a product structure gives a component, put on its prototype and
// on its instance as attributes and metadata; and the sharing of one
// prototype between equal components (same document by UUID and file name,
// or same path, with the same instances below).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_MainDoc;
class Kit_Object;

// What the structure says of one instance (or of the top component).
struct g5r_InstanceValues {
    std::vector<std::pair<Kit_string, Kit_string>> properties;  // "STRING" properties
    std::int32_t blankedStatus = 0;
    std::int32_t activation = 1;
    Kit_string absoluteName;
    char isV5Component = 0;
    Kit_UUID uuid;
    std::int32_t curveLineType = -1;
    std::int32_t curveThickness = -1;
    Kit_RGB colour{-1, -1, -1, -1};
    std::int32_t index = -1;
    std::int32_t persistentIdentifier = -1;
    std::int32_t flexible = -1;
    Kit_SmartPtr<Kit_Object> infoObject;
    Kit_string partNumber;
    std::int32_t specId = -1;
    // The id under which the document's electrical property map lists the
    // component's properties (its product object's), when it may have some.
    std::optional<std::int32_t> electricalId;
};

// The properties as metadata, the electrical properties the map lists under
// the electrical id as electrical-property metadata (and, when they tell an
// internal splice of the part number, "V5ElecIntSpliceE" 1 on the prototype
// the component stands for), the info object, then on the info: "V5Index"
// (unless -1), the UUID, line type, thickness, colour (its colour-table id;
// red, green and blue taken only all three set, alpha when set), blanked
// status, "Activation", "PersistentIdentifierInstance" and "IsV5Flexible"
// (unless -1), "IsV5Component", "V5AbsoluteName" and "V5PartNumber" (when
// not empty), "V5IdSpec". 0.
int g5r_set_instance_attributes(Kit_Component& component, const g5r_InstanceValues& values);

// Whether an electrical property list tells an internal splice of the part
// number: it begins with "Type" = "ElecIntSpliceE" and ends with
// "Elec_External_Reference" = the part number (all ignoring case).
bool g5r_is_elec_int_splice(std::int32_t electricalId, const Kit_string& partNumber);

// Same placement (scale and every coordinate within 1e-6), same blanked
// status, activation, line type, thickness and colour, the same number of
// property metadata (the instance descriptions equal), same instance name,
// and neither with an info object.
bool g5r_same_instance(const Kit_Component& a, const Kit_Component& b);
// The same number of children, each pair the same instance.
bool g5r_same_children(const Kit_Component& a, const Kit_Component& b);

// The prototypes built so far, to share equal ones.
struct g5r_PrototypeCache {
    std::vector<Kit_UUID> uuids;
    std::vector<Kit_SmartPtr<Kit_Component>> prototypes;

    void Add(const Kit_SmartPtr<Kit_Component>& prototype);
};

// true when the new prototype needs no sharing (flag 1, a V5 component, no
// path: shared stays empty) or an equal earlier prototype was found (shared
// receives it); false when none is equal. Paths compare with "/" and "\"
// alike; a prototype with a UUID matches one of the same UUID whose file
// name is the same ignoring case.
bool g5r_find_shared_prototype(const Kit_Component& prototype, Kit_SmartPtr<Kit_Component>& shared,
                               const g5r_PrototypeCache& cache, std::uint8_t flag);
