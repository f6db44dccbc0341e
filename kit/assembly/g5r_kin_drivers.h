// The drivers that read a product's kinematics at the moments of an import
// that have what each step needs: the product's mechanisms once its
// document is open, the mechanisms of a sub-product once its document is
// read, the geometry of the connectors and the law curves once a part's
// geometry and Corresp stream are read, and the release of the reading
// state at the end of the document. What they read goes into the current
// kinematics object (Kit_Kinematic::GetCurrent).
#pragma once

#include "kit/base/kit_smartptr.h"

class Kit_KinCurve;

// Reads every mechanism and sensor of the current product document (the
// component with the given pre-order index, 0 for the root product) into
// the current kinematics object, creating it when the document has a
// mechanisms container. 0, also when there is no mechanisms container; -1
// when the document has no product spec reader.
int g5r_kin_read_product_kinematics(int componentIndex);

// Completes the registered mechanisms that the root product named after the
// instance path of the component (a sub-product), or reads the
// sub-product's own kinematics when none is named so. 0, also when there is
// no kinematics object yet; -1 when the document has no product spec
// reader or no mechanisms container.
int g5r_kin_read_mechanisms(int componentIndex);

// Attaches the current part document to the kinematics object: the file
// index of its parts, the geometry its connectors point to, the definitions
// of the law curves it holds. 0; -1 when no Corresp stream is loaded.
int g5r_kin_read_definitions();

// The law-curve step of g5r_kin_read_definitions: every law curve named
// after the current document's file. Always 0.
int g5r_kin_read_curve_definitions();

// Reads the geometry of one law curve from the current part document's
// constraints container. 0; -1 when the document has no constraints
// container or its spec reader cannot be selected.
int g5r_kin_read_curve_definition(const Kit_SmartPtr<Kit_KinCurve>& curve);

// Frees the entity key table and the product component id table; the
// kinematics object itself stays. Always 0.
int g5r_kin_release();
