// The collector of wireframe and surface features: per type, the
// parameters and construction elements the tree shows under the feature,
// read from the feature or from its type object.
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"

using namespace g5r_collect;

namespace {

// Fills a wireframe or surface feature's list with the parameters and construction elements its
// attributes link. The entry point at the end picks one branch by type test. Planes, points,
// circles, lines, sweeps and fillets read mainly through the object linked by TypeObject, with the
// integer in Type choosing what is read; the other types are read from the feature and the objects
// it links. Nearly all lookups go through Input, which fetches the linked objects, filters them by
// a Rule and adds those that pass, so the order of the calls is the order of the additions.
enum class Rule { Any, Literal, Own, OwnPoint, OwnPlane, OwnLine, OwnNotInverse };

// The holder is the object the attribute was read from, not necessarily the feature being filled.
// An OwnPoint test on FirstPoint read from the type object therefore passes only when the point's
// first owner entry is the type object's id; a point owned by the feature itself is refused there.
bool Accepts(Rule rule, const g5r_SpecObject* object, const g5r_SpecObject* holder)
{
    switch (rule) {
        case Rule::Any:
            return true;
        case Rule::Literal:
            return Literal(object);
        case Rule::Own:
            return FirstRefIs(object, holder) && g5r_is_feature_of_CATHybridShape(object);
        case Rule::OwnPoint:
            return FirstRefIs(object, holder) && g5r_is_GSMPoint(object);
        case Rule::OwnPlane:
            return FirstRefIs(object, holder) && g5r_is_GSMPlane(object);
        case Rule::OwnLine:
            return FirstRefIs(object, holder) && g5r_is_GSMLine(object);
        case Rule::OwnNotInverse:
            return FirstRefIs(object, holder) && g5r_is_feature_of_CATHybridShape(object) &&
                   !g5r_is_GSMInverseLocal(object);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum could arrive
    // here, and it is refused.
    return false;
}

// The object holder's name links (or, with all, every one) added to the
// feature when it passes the rule.
void Input(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name, Rule rule,
           bool all = false)
{
    // Callers pass the result of Linked straight in, so a null holder is a normal case: a feature
    // without a type object, or a blend without one of its limits, adds nothing.
    if (holder == nullptr) return;
    if (!all) {
        // Only value 0 of the attribute is looked at here; further values are ignored unless the
        // caller asks for all.
        const g5r_SpecObject* object = Linked(holder, name);
        if (object != nullptr && Accepts(rule, object, holder)) Add(feature, object);
        return;
    }
    // Each value is judged on its own, so a refused object does not stop the later ones.
    for (const g5r_SpecObject* object : LinkedAll(holder, name)) {
        if (Accepts(rule, object, holder)) Add(feature, object);
    }
}

// No Rule applies to directions: g5r_collect_ratio_inputs decides what is added for the attribute.
// The null test serves features without a type object, as in Input.
void Direction(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    if (holder != nullptr) g5r_collect_ratio_inputs(holder, name, feature);
}

// The construction mode kept in "Type"; false without an integer.
bool Mode(const g5r_SpecObject* feature, int& mode)
{
    const g5r_SpecAttribute* type = Attribute(feature, "Type");
    // This test must precede the read of values.front(), which is undefined on an empty list. On
    // failure mode keeps the caller's value.
    if (g5r_spec_attribute_get_value(type, 0, g5r_kValueInteger) != 1) return false;
    mode = type->values.front().integer;
    return true;
}

// The accepted modes share one list of reads instead of having a case each. An attribute that
// links nothing in the current mode gives a null object, which Input skips.
void Plane(g5r_SpecObject* f, const g5r_SpecObject* t, int mode)
{
    // Modes 0 to 3 and 5 to 10 go on; 4, a negative number or 11 adds nothing.
    if (mode < 0 || mode > 10 || mode == 4) return;
    Input(f, t, "Distance", Rule::Any);
    Input(f, t, "Angle", Rule::Literal);
    Input(f, t, "Ratio", Rule::Literal, true);
    Input(f, t, "Length", Rule::Literal);
    // The reference must be a plane feature as well as owned by the type object; the names in the
    // loop below accept any owned hybrid shape.
    Input(f, t, "RefPlane", Rule::OwnPlane);
    for (const char* name : {"RefPoint", "Direction", "Element1", "Element2", "Element3", "Line"}) {
        Input(f, t, name, Rule::Own);
    }
    Input(f, t, "Elements", Rule::Own, true);
}

void Point(g5r_SpecObject* f, const g5r_SpecObject* t, int mode)
{
    // Leaves modes 0, 1, 2, 3 and 6.
    if (mode < 0 || mode > 6 || mode == 4 || mode == 5) return;
    // Any rule, so a ratio that is not a literal is listed too, unlike the ratio of a plane.
    Input(f, t, "Ratio", Rule::Any);
    Input(f, t, "RefPoint", Rule::Own);
    Input(f, t, "Support", Rule::Own);
    Direction(f, t, "Direction");
    Input(f, t, "Values", Rule::Any, true);
    Input(f, t, "FirstPoint", Rule::OwnPoint, true);
    Input(f, t, "SecondPoint", Rule::OwnPoint, true);
}

void Circle(g5r_SpecObject* f, const g5r_SpecObject* t, int mode)
{
    // Leaves modes 0 to 4, 6 and 7.
    if (mode < 0 || mode > 7 || mode == 5) return;
    // The angles sit on the feature itself, so holder and feature are the same object here, while
    // the support comes from the type object.
    Input(f, f, "Angle", Rule::Literal, true);
    Input(f, t, "Support", Rule::OwnPlane, true);
    // The radius parameter replaces whatever drives it.
    if (const g5r_SpecObject* radius = Linked(t, "Radius")) {
        // The removal does not depend on the literal test below: when the radius is not a literal,
        // its Valby object is still taken out and the radius is not added.
        Remove(f, Linked(radius, "Valby"));
        if (Literal(radius)) Add(f, radius);
    }
    Direction(f, t, "FirstDirection");
    for (const char* name : {"Center", "Element1", "Element2", "Element3"}) {
        Input(f, t, name, Rule::Own);
    }
}

// Unlike the other moded types, a line reads its own mode, because the list has to be emptied
// before the mode can end the work. A line without an integer in Type thus ends with an empty
// list, where a plane in that state keeps what it had.
void Line(g5r_SpecObject* f, const g5r_SpecObject* t)
{
    Empty(f);
    int mode = -1;
    if (!Mode(f, mode)) return;
    switch (mode) {
        case 0:
            Input(f, t, "Length1", Rule::Any);
            Input(f, t, "Length2", Rule::Any);
            Input(f, t, "FirstPoint", Rule::OwnPoint, true);
            Input(f, t, "SecondPoint", Rule::OwnPoint, true);
            // The two limits are read from the feature, so the Own rule here asks for the feature
            // as first owner, not the type object.
            Input(f, f, "LineFirstUpto", Rule::Own);
            Input(f, f, "LineSecondUpto", Rule::Own);
            break;
        case 1:
            Direction(f, t, "Direction");
            Input(f, t, "Values", Rule::Any, true);
            Input(f, t, "RefPoint", Rule::OwnPoint, true);
            break;
        case 2:
            Input(f, t, "Values", Rule::Any, true);
            Input(f, t, "Angle", Rule::Any, true);
            Input(f, t, "Curve", Rule::Own, true);
            Input(f, t, "RefPoint", Rule::OwnPoint, true);
            break;
        case 3:
            Input(f, t, "Values", Rule::Any, true);
            Input(f, t, "RefPoint", Rule::Own, true);
            Input(f, t, "Curve", Rule::Own, true);
            break;
        case 4:
            Input(f, t, "Values", Rule::Any, true);
            Input(f, t, "RefPoint", Rule::Own, true);
            // Local inverses are left out of the support surface, although they would pass the
            // plain Own rule.
            Input(f, t, "RefSkin", Rule::OwnNotInverse, true);
            break;
        case 6:
            Input(f, t, "Values", Rule::Any, true);
            break;
        // Mode 5 and unknown numbers leave the list empty, since it was cleared above.
        default:
            break;
    }
}

void Sweep(g5r_SpecObject* f, const g5r_SpecObject* t, int mode)
{
    if (mode == 0) {
        // One link further than the other modes: feature, type object, then PositioningInputs.
        // That last object is the holder, so the profile and guide must have it as first owner.
        const g5r_SpecObject* p = Linked(t, "PositioningInputs");
        Input(f, p, "AngleRef", Rule::Literal);
        Input(f, p, "Profile", Rule::Own);
        Input(f, p, "Guide", Rule::Own);
    } else if (mode == 1) {
        Input(f, t, "Length", Rule::Literal, true);
        Input(f, t, "Angle", Rule::Literal, true);
        Input(f, t, "GuideDeviation", Rule::Literal);
        Input(f, t, "GuideCrv", Rule::Own);
        Direction(f, t, "DraftDirection");
    } else if (mode == 2) {
        Input(f, t, "Angle", Rule::Literal, true);
        Input(f, t, "Radius", Rule::Literal, true);
        Input(f, t, "Reference", Rule::Own);
    }
}

// Works without mode or type object. Inside a mechanical tool it also moves sketches: they are
// added to the loft and taken from their owner's list, so they are not listed in both places.
void Loft(g5r_SpecObject* f)
{
    const bool inBody = g5r_is_MechanicalTool(FirstRef(f));
    if (inBody) {
        if (g5r_SpecObject* spine = Linked(f, "Spine"); g5r_is_PRTSketch(spine)) {
            Add(f, spine);
            Remove(FirstRef(spine), spine);
        }
    }
    const g5r_SpecObject* shape = Linked(f, "ShapeFeatureOut");
    // The resulting solid is added whether or not the loft lies in a body.
    if (g5r_is_Solid(shape)) Add(f, shape);
    for (const g5r_SpecObject* section : LinkedAll(f, "Sections")) {
        if (!g5r_is_GSMLoftSection(section)) continue;
        Input(f, section, "SectionPoint", Rule::Own);
        // Section points are collected for lofts everywhere, section curves only inside a body.
        if (!inBody) continue;
        g5r_SpecObject* curve = Linked(section, "SectionCurve");
        if (g5r_is_PRTSketch(curve)) {
            Add(f, curve);
            g5r_SpecObject* o = FirstRef(curve);
            // The sketch leaves its owner's list only when loft and sketch have the same first
            // owner. With first owner 12 for both it moves; if the sketch belongs to 15 it is
            // added to the loft and stays under 15 as well. The empty test guards front().
            if (o != nullptr && !f->ownerIds.empty() && o->objectId == f->ownerIds.front()) {
                Remove(o, curve);
            }
        } else if (g5r_is_FeatureWIREREDGE(curve)) {
            // For a wire edge the object it lies on is listed, not the edge itself.
            Add(f, Linked(curve, "Support"));
        }
    }
    Input(f, f, "GSMSmoothDeviation", Rule::Literal);
    Input(f, f, "GSMSmoothAngleThreshold", Rule::Literal);
}

// Projections and intersections count by feature type alone; the geometry they produce is not
// examined.
bool PointLike(const g5r_SpecObject* e)
{
    return g5r_is_GSMPoint(e) || g5r_is_GSMProject(e) || g5r_is_GSMIntersect(e);
}

// The types tested here must match the list in the entry point: a type added only here would be
// sent to OtherTypes instead.
void Elements(g5r_SpecObject* f)
{
    if (g5r_is_GSMLineCorner(f)) {
        for (const g5r_SpecObject* e : LinkedAll(f, "Elements")) {
            // The two tests are independent. A corner point gives its radius even when the feature
            // does not own it, while the element itself needs the feature as first owner.
            if (g5r_is_GSMLineCornerPoint(e)) Input(f, e, "Radius", Rule::Literal);
            if (PointLike(e) && FirstRefIs(e, f)) Add(f, e);
        }
    } else if (g5r_is_GSMCurve(f)) {
        for (const g5r_SpecObject* e : LinkedAll(f, "Elements")) {
            if (PointLike(e) && FirstRefIs(e, f)) Add(f, e);
            if (g5r_is_GSMCurvePtCstCrv(e)) {
                Input(f, e, "TgtNorme", Rule::Literal);
                // The holder is the constraint, so only a line owned by that constraint is listed.
                Input(f, e, "Curve", Rule::OwnLine);
            }
        }
    } else if (g5r_is_GSOShapeMorphing(f)) {
        for (const g5r_SpecObject* d : LinkedAll(f, "DeformationElements")) {
            if (!g5r_is_GSOShapeMorphingDeformationElements(d)) continue;
            Input(f, d, "ReferenceElement", Rule::Own, true);
            Input(f, d, "TargetElement", Rule::Own, true);
        }
    } else if (g5r_is_GSOVariableOffset(f)) {
        for (const g5r_SpecObject* x : LinkedAll(f, "ListOfConstraints")) {
            Input(f, x, "Length", Rule::Literal, true);
        }
    } else if (g5r_is_GSMBlend(f)) {
        for (const char* limit : {"StartLimit", "EndLimit"}) {
            // A missing limit gives null and its three reads are skipped, so the other limit is
            // still collected.
            const g5r_SpecObject* s = Linked(f, limit);
            Input(f, s, "TensionValues", Rule::Any);
            Input(f, s, "Curve", Rule::Own);
            Input(f, s, "Support", Rule::Own);
        }
        Input(f, f, "GSMSmoothDeviation", Rule::Literal);
        Input(f, f, "GSMSmoothAngleThreshold", Rule::Literal);
    } else if (g5r_is_GSMAssemble(f)) {
        Input(f, f, "DevUser", Rule::Literal);
        Input(f, f, "AngularTolerance", Rule::Literal);
        for (const g5r_SpecObject* e : LinkedAll(f, "Elements")) {
            // Owned elements are added except geometrical sub-elements, which are passed over.
            if (FirstRefIs(e, f) && !g5r_is_GeometricalSubElement(e)) Add(f, e);
        }
    }
}

// Inputs of the types read on the feature alone: one step each.
struct Step {
    const char* name;  // null: a direction step on the attribute in direction
    // Not consulted for direction steps, which bypass Input.
    Rule rule;
    bool all;
    const char* direction;
};

// Feature and holder are the same object for each step, so Own rules here mean owned by the
// feature. Steps run in the order written.
void Run(g5r_SpecObject* f, std::initializer_list<Step> steps)
{
    for (const Step& step : steps) {
        if (step.name == nullptr) {
            Direction(f, f, step.direction);
        } else {
            Input(f, f, step.name, step.rule, step.all);
        }
    }
}

// These builders keep the tables below short: a trailing A in LA and OA asks for every value, the
// others read value 0 only.
constexpr Step L(const char* name) { return {name, Rule::Literal, false, nullptr}; }
constexpr Step LA(const char* name) { return {name, Rule::Literal, true, nullptr}; }
constexpr Step A(const char* name) { return {name, Rule::Any, false, nullptr}; }
constexpr Step O(const char* name) { return {name, Rule::Own, false, nullptr}; }
constexpr Step OA(const char* name) { return {name, Rule::Own, true, nullptr}; }
constexpr Step ONI(const char* name) { return {name, Rule::OwnNotInverse, false, nullptr}; }
// Leaves name null, which is the mark Run uses to take the direction path.
constexpr Step D(const char* name) { return {nullptr, Rule::Any, false, name}; }

// The first matching type test wins, and false means that none matched.
bool OtherTypes(g5r_SpecObject* f)
{
    if (g5r_is_GSMTranslate(f)) {
        Run(f, {L("Distance"), D("Direction")});
    } else if (g5r_is_GSMExtremum(f)) {
        // Accepted on being a line alone, without an ownership test, and added ahead of the
        // directions.
        if (const g5r_SpecObject* r = Linked(f, "Reference"); g5r_is_GSMLine(r)) Add(f, r);
        Run(f, {D("Direction"), D("Direction2"), D("Direction3")});
    } else if (g5r_is_GSMHelix(f)) {
        Run(f, {L("Pitch"), L("Number"), L("Angle1"), L("Angle2")});
    } else if (g5r_is_GSMRotate(f)) {
        Run(f, {L("Angle")});
    } else if (g5r_is_GSMExtrude(f)) {
        Run(f, {L("Length1"), L("Length2"), D("Direction")});
    } else if (g5r_is_GSMAffinity(f)) {
        Run(f, {LA("RatioX"), LA("RatioY"), LA("RatioZ"), LA("Activity")});
    } else if (g5r_is_GSMProject(f)) {
        Run(f, {L("TMDeviation"), D("Direction")});
    } else if (g5r_is_GSMCurvePar(f)) {
        Run(f, {L("Length"), L("Length1"), L("TMDeviation"), ONI("Offset")});
    } else if (g5r_is_GSMRevol(f)) {
        Run(f, {A("Angle1"), A("Angle2"), O("Line")});
    } else if (g5r_is_GSMHealing(f)) {
        Run(f, {A("MergeDist"), A("TangencyAngle"), A("SharpnessAngle"), A("DevUserG0"),
                A("DevUserG1")});
    } else if (g5r_is_GSMOffset(f)) {
        Run(f, {L("Length"), L("Precision"), O("Offset")});
    } else if (g5r_is_GSMExtrapol(f)) {
        Run(f, {A("Length")});
    } else if (g5r_is_GSMSplit(f)) {
        Run(f, {A("OtherSide"), A("Intersections")});
    } else if (g5r_is_GSMConnect(f)) {
        Run(f, {A("Tension1"), A("Tension2")});
    } else if (g5r_is_GSMCorner(f)) {
        Run(f, {A("Radius")});
    } else if (g5r_is_GSMScaling(f)) {
        Run(f, {A("Ratio")});
        if (const g5r_SpecObject* r = Linked(f, "Reference"); g5r_is_GSMPoint(r)) Add(f, r);
    } else if (g5r_is_GSM3DCurveOffset(f)) {
        Run(f, {D("Direction"), A("Offset"), A("CornerRadius"), A("CornerTension")});
    } else if (g5r_is_GSMSphere(f)) {
        Run(f, {L("Radius"), L("Angle1"), L("Angle2"), L("Angle3"), L("Angle4"), OA("Center")});
    } else if (g5r_is_GSMCylinder(f)) {
        Run(f, {D("Direction"), L("Radius"), L("Length1"), L("Length2"), OA("Center")});
    } else if (g5r_is_GSMFill(f)) {
        Run(f, {L("Deviation")});
    } else if (g5r_is_GSMLawDistProj(f)) {
        Run(f, {L("LawScaling")});
    } else if (g5r_is_GSMCurveSmooth(f)) {
        Run(f, {L("TangencyThreshold"), L("CurvatureThreshold"), L("MaximumDeviation")});
    } else if (g5r_is_GSMInverse(f)) {
        Run(f, {L("Thickness1"), L("Thickness2")});
    } else if (g5r_is_GSMSpiral(f)) {
        // Spirals start from an emptied list, so entries from before this call do not survive.
        Empty(f);
        Run(f, {D("Direction"), L("Revolutions"), L("Radius"), L("Angle"), L("Pitch")});
        // No builder combines OwnPlane with all values, so this read calls Input directly.
        Input(f, f, "Support", Rule::OwnPlane, true);
        Input(f, f, "Center", Rule::Own, true);
    } else if (g5r_is_GSMAxisLine(f)) {
        Run(f, {D("Direction")});
    } else if (g5r_is_GSOBump(f)) {
        Run(f, {L("DeformationDistance"), L("CenterTension"), O("DeformationCenter"),
                O("DeformationDirection")});
    } else if (g5r_is_GSOSeatDiabolo(f)) {
        Run(f, {L("DraftAngle")});
    } else if (g5r_is_GSMExtract(f)) {
        Run(f, {L("DistanceThreshold"), L("AngularThreshold"), L("CurvatureThreshold")});
    } else if (g5r_is_GSMUnfold(f)) {
        Run(f, {OA("GSMTransferedSpecs")});
    } else if (g5r_is_GSMSymmetry(f)) {
        Run(f, {ONI("Reference")});
    } else if (g5r_is_GSMExtremumPolar(f)) {
        Run(f, {LA("Radius"), D("Direction")});
    } else {
        return false;
    }
    return true;
}

}  // namespace

int g5r_collect_inputs_CATHybridShape(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    // May be null; Input and Direction then add nothing.
    const g5r_SpecObject* t = Linked(f, "TypeObject");
    int mode = -1;
    if (g5r_is_GSMPlane(f)) {
        if (Mode(f, mode)) Plane(f, t, mode);
    } else if (g5r_is_GSMPoint(f)) {
        if (Mode(f, mode)) Point(f, t, mode);
    } else if (g5r_is_GSMCircle(f)) {
        if (Mode(f, mode)) Circle(f, t, mode);
    } else if (g5r_is_GSMLine(f)) {
        Line(f, t);
    } else if (g5r_is_GSMSweep(f)) {
        if (Mode(f, mode)) Sweep(f, t, mode);
    } else if (g5r_is_GSMFillet(f)) {
        // A fillet lists its radius in mode 0 only.
        if (Mode(f, mode) && mode == 0) Input(f, t, "Radius", Rule::Any);
    } else if (g5r_is_GSMLoft(f)) {
        Loft(f);
    } else if (g5r_is_GSMLineCorner(f) || g5r_is_GSMCurve(f) || g5r_is_GSOShapeMorphing(f) ||
               g5r_is_GSOVariableOffset(f) || g5r_is_GSMBlend(f) || g5r_is_GSMAssemble(f)) {
        Elements(f);
    } else {
        // The result is dropped, so a type without a branch also returns 0 with nothing added.
        OtherTypes(f);
    }
    return 0;
}
