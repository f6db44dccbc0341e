// What the reader frame asks of one component of the product tree, by key
// name, when it builds the document's components: placement, names, paths,
// display, identifiers, its extension link and its description rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_uuid.h"
#include "kit/product/g5r_v5_component.h"

struct g5r_ComponentData {
    Kit_transfo position;  // the identity when the component has none
    std::string linkPath;  // with "/" separators
    std::string referenceProductName;
    std::string instanceName;
    std::int32_t shown = 0;  // unset (-1 as a signed byte) answers 0
    std::int32_t activated = 1;
    std::uint8_t isAssembly = 0;
    std::string filePath;  // with "/" separators
    Kit_UUID documentUuid;
    std::int32_t graphicValueA = -1;
    std::int32_t graphicValueB = -1;
    Kit_RGB colour{-1, -1, -1, -1};
    std::int32_t readOrdinal = -1;
    std::int32_t nodeInstanceNumber = -1;
    std::int32_t underReadParent = 0;
    std::int32_t objectId = 0;
    g5r_PtrTabRecord extensionObjects;  // set only when the link holds some
    std::int32_t loadStatus = 0;
    std::array<std::int32_t, 2> objectKey{-1, -1};
    std::vector<std::string> labels;  // description rows, appended to
    std::vector<std::string> values;
};

// The data of the component of that key in the current product tree. A
// component without a placement is given the identity (kept); its paths
// are left with "/" separators. False, with only the identity placement
// answered, when no component has the key.
bool g5r_asm_convert_component(const std::string& keyName, g5r_ComponentData& out);

// Appends the description rows of the component (or of the node's when
// component is null): -1 and nothing for an empty key, or for a component
// that is no assembly and does not link a product document; 0 otherwise.
int g5r_product_dump_description(const std::string& keyName, const V5_Component* component,
                                 const g5r_ProductTree* node, bool isAssembly,
                                 const std::string& linkPath,
                                 const std::string& referenceProductName,
                                 std::vector<std::string>& labels,
                                 std::vector<std::string>& values);
