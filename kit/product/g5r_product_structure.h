// The structure a product document stores in its spec stream: the root
// product, the instances its "_Component" attribute lists, and for each
// instance its name, placement and the document reference it stands for.
// Only what the objects hold is read; linked documents are not touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_transfo.h"

struct g5r_SpecObject;

struct g5r_ProductInstance {
    std::int32_t objectId = -1;
    std::string instanceName;             // "_InstanceName", else the object's name
    std::string referenceProductName;     // "_PartNumber", else the "_RefProduct" name
    std::int32_t documentReference = -1;  // number in the link table, -1 when none
    bool hasPlacement = false;
    Kit_transfo placement;  // identity unless hasPlacement
};

struct g5r_ProductStructure {
    std::int32_t rootObjectId = -1;
    std::string partNumber;
    std::vector<g5r_ProductInstance> instances;
    std::vector<std::string> problems;  // what was skipped, one line each
};

// The placement stored for a product or instance: the 12 values of
// "_Position" on the bag linked by value 0 of "_BagRepsList" (X, Y and Z
// directions, then the origin), or of a "_Position" on the object itself.
// 1 when found and usable; 0 otherwise (placement left unchanged). Values
// that are not finite, or axes of no length, are refused.
int g5r_product_read_placement(const g5r_SpecObject* object, Kit_transfo& placement);

// The document reference an instance stands for: the second-to-last id of
// its id list, else the document of its first reference record, else the
// same of the reference product its "_RefProduct" links; -1 when none.
std::int32_t g5r_product_document_reference(const g5r_SpecObject* object);

// Reads the structure of the current spec reader's root product: the first
// object, in id order, that lists instances in "_Component". 0 when a root
// product was found (it may list no usable instance), -1 when none.
int g5r_product_read_structure(g5r_ProductStructure& out);
