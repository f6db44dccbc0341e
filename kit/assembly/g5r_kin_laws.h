#pragma once
// Readers of the laws (relations) that tie kinematic parameters together,
// and of the formula text of each. A law's inputs that live in this product
// become parameters; inputs in another document become curves named after
// that document, filled when it is read. The laws a mechanism takes are
// those of the root product's literal sets that are active and configured
// for the simulation.
//
// Readers set status 0 once they have handed out an entity (missing
// attributes leave members unset); -1, with a null out value, only without
// an object.

#include <cstdint>

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinFormula;
class Kit_KinLaw;
class Kit_KinMechanism;

// The value of "active" that marks a law the mechanism simulates, and the
// algorithm configuration it must carry.
inline constexpr std::int32_t g5r_kKinLawActive = 2;
inline constexpr std::int32_t g5r_kKinLawConfigured = 1;

// A formula object: "comment", "body" (the relation's text) and "param",
// keyed with the given document number.
void g5r_kin_read_formula(int& status, const g5r_SpecObject* object, std::int32_t document,
                          Kit_SmartPtr<Kit_KinFormula>& out);

// A law object: "comment", "synchrone", "active", "expression" (its
// formula), "paramin" and "paramout" (its parameters and curves) and the
// presence of "_AlgorithmConfiguration", keyed with the given document
// number.
void g5r_kin_read_law(int& status, const g5r_SpecObject* object, std::int32_t document,
                      Kit_Kinematic& kinematic, Kit_SmartPtr<Kit_KinLaw>& out);

// Adds to the mechanism the laws of the root product's literal sets
// ("_AttrForLiterals" → "Components") that are configured and active.
// Status 0; -1 without a root product.
void g5r_kin_read_mechanism_laws(int& status, const g5r_SpecObject* rootProduct,
                                 std::int32_t document, Kit_Kinematic& kinematic,
                                 Kit_KinMechanism& mechanism);
