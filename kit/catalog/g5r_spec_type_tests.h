// Type tests of spec objects: is the object of a given catalogue and type
// number, or of any type of the catalogue. They read the object's late type
// (catalogue document name, type number) and compare it with constants: the
// catalogue name whole, exactly and with case, extension included; the type
// number exactly, no supertype consulted. A null object or one without late
// type answers false.
#pragma once

#include "kit/base/kit_string.h"
#include "kit/spec/g5r_spec_object.h"

// The late type of an object: status 0 with the name of the document
// reference that its catalogue number names ("MechMod.feat") and its type
// number; -1 with an empty name and -1 for a null object or one without
// late type. A number the document references lack gives an empty name.
int g5r_catalog_object_late_type(const g5r_SpecObject* object, Kit_string& catalogue, int& type);

#define G5R_CATALOG_TEST(name, catalogue) \
    bool g5r_is_feature_of_##name(const g5r_SpecObject* object);
#define G5R_TYPE_TEST(name, catalogue, type) bool g5r_is_##name(const g5r_SpecObject* object);
#include "kit/catalog/g5r_spec_type_tests.def"
#undef G5R_CATALOG_TEST
#undef G5R_TYPE_TEST

// "CATHybridShape.feat" 3 (GSMZeroDim) or 10 (GSMPoint).
bool g5r_is_GSMPointOrZeroDim(const g5r_SpecObject* object);
// "MechMod.feat" 21, 23 or 24: the edge sub-elements.
bool g5r_is_FeatureREdgeKind(const g5r_SpecObject* object);
// "MechMod.feat" 25 or 22: the vertex sub-elements.
bool g5r_is_FeatureFVertexKind(const g5r_SpecObject* object);
// "MechMod.feat" 19 to 26 or 63: the B-rep sub-element features. Other
// types whose supertype is GeometricalSubElement answer false.
bool g5r_is_GeometricalSubElement(const g5r_SpecObject* object);
