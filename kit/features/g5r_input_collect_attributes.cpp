// The attribute-driven collector: corrects a feature's list by the names
// of its attributes, whatever its catalogue.
#include <cstring>
#include <string>
#include <unordered_set>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"

using namespace g5r_collect;

namespace {

// Attributes that hold a feature's settings rather than inputs to show.
bool IsSetting(const std::string& name)
{
    static const std::unordered_set<std::string> names = {"_Coord",
                                                          "_Elec_Ben_Radius",
                                                          "_Elec_Creation_Mode",
                                                          "_Elec_Di_Slack",
                                                          "_Elec_Di_SlackOUT",
                                                          "_Elec_Length",
                                                          "_Elec_LengthOUT",
                                                          "_MechModInactiveResultOUT",
                                                          "_PartProperties",
                                                          "3DWOS",
                                                          "active",
                                                          "Allowance",
                                                          "Angle",
                                                          "Angle2",
                                                          "AngleXY",
                                                          "AngularNumber",
                                                          "AngularPosition",
                                                          "AngularThreshold",
                                                          "AngularTolerance",
                                                          "AngularStep",
                                                          "Activity",
                                                          "AutoFilletRadius",
                                                          "Axis",
                                                          "BeadStd",
                                                          "Bend_Extremities",
                                                          "Bend_Extremity",
                                                          "Bend_Surface",
                                                          "BendExtremityType",
                                                          "BotOffset",
                                                          "BridgeStd",
                                                          "CATSmCutOutDirection",
                                                          "CATSmCutOutStartLimit",
                                                          "CATSmCutOutEndLimit",
                                                          "CATSmCutOutClearance",
                                                          "CATSmCutOutOrientation",
                                                          "CATSmCutOutTypeForKnowledge",
                                                          "CATSmHoleRadius",
                                                          "CATSmHoleSupport",
                                                          "CATSmHoleType",
                                                          "CATSmHoleWbType",
                                                          "Center",
                                                          "CircularStampStd",
                                                          "Clearance",
                                                          "ClearanceHoleStd",
                                                          "CornerRadius",
                                                          "CurvatureThreshold",
                                                          "CurvatureRadius",
                                                          "CurveStampStd",
                                                          "DeformationCenter",
                                                          "DeformationDirection",
                                                          "Depth",
                                                          "DepthDir",
                                                          "Diameter",
                                                          "DiameterThread",
                                                          "Direction",
                                                          "Direction2",
                                                          "Direction3",
                                                          "DomainList",
                                                          "DowelStd",
                                                          "DraftFittedParameter",
                                                          "DualShape",
                                                          "Elements",
                                                          "EndAngle",
                                                          "EndLimit",
                                                          "Extrude_EndLength",
                                                          "Extrude_StartLength",
                                                          "ExtrudedHoleStd",
                                                          "ExtOffset",
                                                          "FaceList",
                                                          "FastenerHoleStd",
                                                          "FilletLimitingElementList",
                                                          "FilletRadiiSet",
                                                          "FirstComponentDirection",
                                                          "FirstDirection",
                                                          "Flange_Profile",
                                                          "FlangedCutoutStd",
                                                          "GeometricData",
                                                          "GenerElts",
                                                          "GSMSmoothDeviation",
                                                          "GSMSmoothAngleThreshold",
                                                          "Height",
                                                          "i",
                                                          "ImportedGeometry",
                                                          "IndexHoleStd",
                                                          "IntOffset",
                                                          "j",
                                                          "JoggleCompensation",
                                                          "JoggleCompensationOnFlange",
                                                          "JoggleCompensationOnWeb",
                                                          "Length",
                                                          "Length1",
                                                          "Length2",
                                                          "Line",
                                                          "ListAngle",
                                                          "LouverStd",
                                                          "ManufacturingHoleStd",
                                                          "ManufacturingMode",
                                                          "Matrix",
                                                          "MaxDeviation",
                                                          "MinimumBendRadius",
                                                          "mode",
                                                          "Nb1",
                                                          "Nb2",
                                                          "NbCopy",
                                                          "Nu",
                                                          "Nv",
                                                          "Offset",
                                                          "Orientation",
                                                          "OriginElts",
                                                          "Pas",
                                                          "Pitch",
                                                          "Position",
                                                          "PullDir",
                                                          "PullDir2",
                                                          "Punch",
                                                          "PredefinedFlange_Angle",
                                                          "PredefinedFlange_Length",
                                                          "PredefinedFlange_Radius",
                                                          "RadialNumber",
                                                          "RadialPosition",
                                                          "RadialStep",
                                                          "Radius",
                                                          "RatioX",
                                                          "RatioY",
                                                          "RatioZ",
                                                          "ReliefAxialLength",
                                                          "ReliefRadialLength",
                                                          "Reference",
                                                          "RefPlane",
                                                          "RefPoint",
                                                          "RibbonList",
                                                          "RoundRadius",
                                                          "RunnoutDir",
                                                          "SecondComponentDirection",
                                                          "Sections",
                                                          "Site",
                                                          "SheetMetalStandard",
                                                          "SHM_GenTool",
                                                          "SHM_NewRoot_AttribNormalisation",
                                                          "SHMJoggleCoeffRunout",
                                                          "SolveManager",
                                                          "Stamp_FilletActivity",
                                                          "Stamp_FilletRadius",
                                                          "StartAngle",
                                                          "StartLimit",
                                                          "Step1",
                                                          "Step2",
                                                          "StiffeningRibStd",
                                                          "SupportToDraft",
                                                          "SupportDepth",
                                                          "SupportDiameter",
                                                          "SurfaceStampStd",
                                                          "SymRel",
                                                          "ThickThin1",
                                                          "ThickThin2",
                                                          "Thickness",
                                                          "ThicknessTop",
                                                          "ThicknessValue",
                                                          "ThickSkin",
                                                          "ThreadDescription",
                                                          "ThreadDepth",
                                                          "TopOffset",
                                                          "TypeObject",
                                                          "UnfoldGraph",
                                                          "UserTolerance",
                                                          "Value",
                                                          "values",
                                                          "VertexList",
                                                          "WallLenght",
                                                          "WallOnEdge_Angle",
                                                          "WallOnEdge_Edge",
                                                          "WallOnEdge_Length",
                                                          "WallOnEdge_Limit1",
                                                          "WallOnEdge_Limit2",
                                                          "WallPerLength",
                                                          "Web_MaterialDir",
                                                          "Weld"};
    return names.count(name) != 0 || name.compare(0, 2, "F_") == 0;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name == candidate) return true;
    }
    return false;
}

void RemoveLinked(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(holder, name)) Remove(feature, object);
}

void ToolRule(g5r_SpecObject* feature, const g5r_SpecAttribute& a)
{
    Kit_string catalogue;
    int type = -1;
    if (g5r_catalog_object_late_type(feature, catalogue, type) == 0) return;
    for (g5r_SpecObject* tool : LinkedAll(&a)) {
        if (!tool->ownerIds.empty() && tool->ownerIds.back() == feature->objectId) continue;
        Add(feature, tool);
        Remove(Owner(tool), tool);
    }
}

void ComponentRule(g5r_SpecObject* feature, const char* name, int viewMode)
{
    g5r_collect_drop_solids(feature);
    const char* other = viewMode == 1 ? "ShmComponentFP" : "ShmComponentFD";
    const char* used = Linked(feature, name) != nullptr ? name : other;
    const g5r_SpecObject* component = Linked(feature, used);
    if (component == nullptr) return;
    if (const g5r_SpecAttribute* tool = Attribute(component, "ShmGeneratedTool")) {
        if (g5r_spec_attribute_get_value(tool, 0, g5r_kValueObjectLink) == 1) {
            g5r_SpecObject* generated = tool->values.front().object;
            g5r_collect_inputs_common(generated);
            const std::vector<std::int32_t> ids = generated->childIds;
            for (const std::int32_t id : ids) AddId(feature, id);
        }
    } else {
        Add(feature, Linked(component, viewMode == 1 ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP"));
    }
    g5r_collect_take_from_owner(feature, used, "ListAxis");
}

// Removes s unless the feature's own result is s.
void Drop(g5r_SpecObject* feature, const g5r_SpecObject* s)
{
    const g5r_SpecObject* result = Linked(feature, "ResultOUT");
    if (result != nullptr && result != s) Remove(feature, s);
}

void ResultRule(g5r_SpecObject* feature, const std::string& name, const g5r_SpecObject* s,
                int viewMode)
{
    if (s == nullptr) return;
    const bool solid = g5r_is_Solid(s);
    if (name == "ResultOUT_ShmFP") {
        g5r_SpecObject* result = Linked(feature, "ResultOUT");
        if (viewMode == 0) {
            if (solid && s != feature) Add(feature, s);
            if (g5r_is_Solid(result)) Remove(feature, result);
            return;
        }
        if (solid) Drop(feature, s);
        if (viewMode == 1 && g5r_is_Solid(result)) Add(feature, result);
    } else if (name == "ResultOUT_ShmFD") {
        if (!solid) return;
        if (viewMode == 1) {
            if (s != feature) Add(feature, s);
        } else {
            Drop(feature, s);
        }
    } else if (solid) {
        Drop(feature, s);
    }
}

void BendExtremityRule(g5r_SpecObject* feature, const g5r_SpecAttribute& a)
{
    for (const g5r_SpecObject* x : LinkedAll(&a)) {
        for (std::size_t i = 0; i < x->attributes.size(); ++i) {
            for (const g5r_SpecObject* y : LinkedAll(x->attributes[i].get())) {
                RemoveLinked(feature, y, "Valby");
                Remove(feature, y);
            }
        }
        Remove(feature, x);
    }
}

void Apply(g5r_SpecObject* feature, const g5r_SpecAttribute& a, int viewMode)
{
    const std::string& name = a.name->text;
    if (IsOneOf(name, {"SecondOperand", "ToolList", "FlatBend_AxisList", "CATSmCutOutProfile"})) {
        ToolRule(feature, a);
    } else if (name == "Wall_Profile") {
        g5r_collect_take_from_owner(feature, name.c_str(), "");
    } else if (IsOneOf(name, {"Profile", "ExtendedProfile", "SecondComponentProfile",
                              "FirstComponentProfile"})) {
        g5r_collect_take_from_owner(feature, name.c_str(), "ProfileList");
    } else if (IsOneOf(name, {"CenterCurve", "ExtendedCenterCurve"})) {
        g5r_collect_take_from_owner(feature, name.c_str(), "Item");
    } else if (name == "ReliefProfile") {
        g5r_collect_take_from_owner(feature, name.c_str(), "Sketch");
    } else if (name == "Stamp_Punch") {
        g5r_collect_take_from_owner(feature, name.c_str(), "Punch_Sketch");
    } else if ((name == "ShmComponentFD" && viewMode == 1) ||
               (name == "ShmComponentFP" && viewMode == 0)) {
        ComponentRule(feature, name.c_str(), viewMode);
    } else if (name == "SHM_RelayList") {
        for (const g5r_SpecObject* relay : LinkedAll(&a)) {
            Add(feature, Linked(relay, "SHM_TowardFeature"));
            Remove(feature, relay);
        }
    } else if (IsOneOf(name, {"ResultOUT_ShmFP", "ResultOUT_ShmUMFP", "ResultOUT_ShmFD",
                              "ResultOUT_ShmUMFD"})) {
        ResultRule(feature, name, Linked(feature, name.c_str()), viewMode);
    } else if (IsSetting(name)) {
        for (const g5r_SpecObject* object : LinkedAll(&a)) Remove(feature, object);
    } else if (IsOneOf(name, {"BendRadius", "BendTableParm", "Bend_Deduction", "Bend_KFactorRadius",
                              "Bend_KFactor", "CornerReliefRadius", "CornerReliefType",
                              "CornerRelievesMode", "KFactor", "ListBendRadius", "RadiusTableParm",
                              "Runnout", "SHM_KFacteur", "WallOnEdge_Offset"})) {
        for (const g5r_SpecObject* x : LinkedAll(&a)) {
            RemoveLinked(feature, x, "Valby");
            Remove(feature, x);
        }
    } else if (name == "OutputGeometries") {
        for (const g5r_SpecObject* x : LinkedAll(&a)) {
            RemoveLinked(feature, x, "Outputs");
            Remove(feature, x);
        }
    } else if (name == "AbsoluteAxis") {
        for (const g5r_SpecObject* x : LinkedAll(&a)) RemoveLinked(feature, x, "GenerElts");
    } else if (name == "BendExtremity") {
        BendExtremityRule(feature, a);
    } else if (name == "Sketch_Profile") {
        g5r_collect_take_from_owner(feature, name.c_str(), "SketchGeneratorProfile");
    }
}

}  // namespace

int g5r_collect_inputs_by_attribute(g5r_SpecObject* feature, int viewMode)
{
    if (feature == nullptr) return -1001;
    // The count is read anew each step: the rules never add attributes, but
    // the walk stays within the table as it stands.
    for (std::size_t i = 0; i < feature->attributes.size(); ++i) {
        const g5r_SpecAttribute* a = feature->attributes[i].get();
        if (a == nullptr || a->name == nullptr) continue;
        Apply(feature, *a, viewMode);
    }
    return 0;
}
