// Cameras (viewpoints) read from their spec objects, and the product
// properties of the current document as property triples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_properties.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/features/g5r_relations.h"

struct g5r_SpecObject;

struct g5r_CameraRecord {
    Kit_pnt origin{0, 0, 0};
    Kit_vec target{0, 0, 0};
    Kit_vec zenith{0, 0, 0};
    Kit_string name;
    double viewAngle = 0;
    double focus = 0;
    double zoom = 0;
    std::int32_t type = -1;
    std::int32_t secondId = -1;
};

// Fills the record from the camera attributes the object has (later ones
// overwrite earlier ones); status 0 when any was found, else -1 and the
// record untouched.
void g5r_spec_read_camera(int& status, const g5r_SpecObject* camera, g5r_CameraRecord& record);

// The product properties of a root product object: the six fixed ones
// ("Part Number" ... "Description"; a missing "Source" is "unknown", the
// other missing ones typed "NULL") and the bill-of-material parameters. A
// parameter that a formula of the part drives (formulas, by output id) is
// named by the formula's output and shows its value when one was set, else
// type "FORMULA" and the formula text.
void g5r_read_product_properties_of(const g5r_SpecObject* root,
                                    std::vector<Kit_SmartPtr<Kit_Properties>>& list,
                                    const g5r_RelationMap* formulas = nullptr);
// The same for the current document's root object (product stream, else
// part stream), with the formulas of the part's feature tree when there is
// one: 0, or -1001 when neither stream nor a root object exists.
int g5r_spec_read_product_properties(std::vector<Kit_SmartPtr<Kit_Properties>>& list);
// Names and values of those properties, a "NULL" one with an empty value.
void g5r_collect_product_properties(int& status, std::vector<Kit_string>& names,
                                    std::vector<Kit_string>& values);
