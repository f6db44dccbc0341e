// The collectors of the catalogues: per feature type, the link attributes
// that name the inputs the tree shows under the feature.
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_sheet_metal.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"
#include "kit/features/g5r_spec_params.h"
#include "kit/spec/g5r_spec_registry.h"

using namespace g5r_collect;

namespace {

// Value 0 of the attribute is an integer equal to value.
bool IntegerIs(const g5r_SpecObject* object, const char* name, int value)
{
    // Attribute yields null for a null object or a missing name, and front() below is read only
    // once get_value has answered 1 for an integer at index 0. Keep the two tests in this order.
    const g5r_SpecAttribute* a = Attribute(object, name);
    return g5r_spec_attribute_get_value(a, 0, g5r_kValueInteger) == 1 &&
           a->values.front().integer == value;
}

// The object the limit's (or direction's) inner attribute links, when it
// was made by the feature (a first entry of 0 never counts).
void MadeBy(g5r_SpecObject* feature, const char* outer, const char* inner)
{
    // Two hops, each reading value 0 of its attribute: feature to holder, then holder to object. A
    // missing holder needs no check of its own, because Linked on null gives null.
    const g5r_SpecObject* holder = Linked(feature, outer);
    const g5r_SpecObject* object = Linked(holder, inner);
    // The zero test comes before FirstRefIs because that compares bare ids: an object whose first
    // entry is 0 would otherwise match a feature whose objectId is 0.
    if (object != nullptr && !object->ownerIds.empty() && object->ownerIds.front() != 0 &&
        FirstRefIs(object, feature)) {
        Add(feature, object);
    }
}

// Rebuilds the fillet's list from nothing: result solids first, then what hangs on the radius
// sets, the ribbons, the conic ratio and the limiting elements. Radii are read from the linked
// sets and ribbons, but they are added to the fillet itself, so the tree shows no level in
// between.
void Fillet(g5r_SpecObject* f)
{
    // Emptying has to come first; placed after a step, it would throw away what that step added.
    Empty(f);
    SolidsStep(f, "ResultOUT");
    for (const g5r_SpecObject* r : LinkedAll(f, "FilletRadiiSet")) {
        for (const g5r_SpecObject* vertex : LinkedAll(r, "Vertex")) {
            // A vertex counts only if it is a GSM point whose first reference is this fillet. A
            // point that was picked from elsewhere stays where it is.
            if (g5r_is_GSMPoint(vertex) && FirstRefIs(vertex, f)) Add(f, vertex);
        }
        AllLiteralStep(f, r, "Radius");
    }
    for (const g5r_SpecObject* r : LinkedAll(f, "RibbonList")) AllLiteralStep(f, r, "Radius");
    LiteralStep(f, f, "ConicRatio");
    // Limiting elements get the ownership test alone, with no test of their type, so any kind of
    // element made by the fillet is taken.
    for (const g5r_SpecObject* r : LinkedAll(f, "FilletLimitingElementList")) {
        for (const g5r_SpecObject* element : LinkedAll(r, "Element")) {
            if (FirstRefIs(element, f)) Add(f, element);
        }
    }
}

// Each ribbon supplies its first length and then one second value, chosen by the ribbon's own
// Mode. Ribbons of one chamfer can therefore differ in what they add.
void Chamfer(g5r_SpecObject* f)
{
    Empty(f);
    SolidsStep(f, "ResultOUT");
    for (const g5r_SpecObject* r : LinkedAll(f, "RibbonList")) {
        AllLiteralStep(f, r, "Length1");
        const g5r_SpecAttribute* mode = Attribute(r, "Mode");
        // A ribbon without an integer Mode gives only Length1. The check also guards the read of
        // front() on the next line.
        if (g5r_spec_attribute_get_value(mode, 0, g5r_kValueInteger) != 1) continue;
        // Mode 0 takes Length2, and every other integer takes Angle. With Mode 1, for instance,
        // the chamfer receives Length1 and Angle literals, and a Length2 on the ribbon is left
        // out.
        AllLiteralStep(f, r, mode->values.front().integer == 0 ? "Length2" : "Angle");
    }
}

// Shared by the features whose list is exactly their result solids followed by their tools.
// ToolsStep may also take the tools out of their former owner's list, so a call can change more
// than f.
void EmptyResultTools(g5r_SpecObject* f)
{
    Empty(f);
    SolidsStep(f, "ResultOUT");
    ToolsStep(f);
}

// Adds what the attribute links and takes it out of its first reference's
// list.
void TakeFromFirstRef(g5r_SpecObject* f, const char* name)
{
    // LinkedAll returns a vector of its own, so the loop does not depend on the lists that Add and
    // Remove change.
    for (g5r_SpecObject* r : LinkedAll(f, name)) {
        Add(f, r);
        // The first reference is the list that showed the object until now. Without this removal
        // the object would stand in the tree twice. A reference that resolves to nothing makes
        // FirstRef null, which Remove ignores.
        Remove(FirstRef(r), r);
    }
}

// The holder's "_FtrList" links the object.
bool ListsInFeatureList(const g5r_SpecObject* holder, const g5r_SpecObject* object)
{
    // A null holder gives an empty vector and so the answer false, which lets callers pass the
    // result of Owner unchecked.
    for (const g5r_SpecObject* member : LinkedAll(holder, "_FtrList")) {
        if (member == object) return true;
    }
    return false;
}

}  // namespace

// Like its neighbours, it returns -1001 for a null feature and 0 otherwise, even when the feature
// is of no type handled here. A 0 therefore does not mean that something was added.
int g5r_collect_inputs_AxisSystem(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_AxisSystem(f)) {
        for (const g5r_SpecObject* object : LinkedAll(f, "_FtrList")) {
            // The flag passed here is true, while the Literal helper passes false, so the helper
            // cannot simply replace this call.
            if (g5r_spec_is_literal_parameter(object, true)) Add(f, object);
        }
    }
    return 0;
}

// A chain of type tests in which the first match decides and the rest are skipped. Branches that
// begin with Empty replace the list; those without it, such as Thickness, Shell and Draft, add to
// whatever the list already holds. Keep that difference in mind when adding a type.
int g5r_collect_inputs_PartDesign(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_EdgeFillet(f)) {
        Fillet(f);
    } else if (g5r_is_Hole(f)) {
        Empty(f);
        for (const g5r_SpecObject* plane : LinkedAll(f, "RefPlane")) {
            // Only a GSM plane is shown under the hole; a reference plane of another kind, such as
            // a face, is left out.
            if (g5r_is_GSMPlane(plane)) Add(f, plane);
        }
        AllStep(f, f, "Sketch");
        SolidsStep(f, "ResultOUT");
    } else if (g5r_is_RectPattern(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
    } else if (g5r_is_CircPattern(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
        // The direction is added only when value 0 links a hybrid-shape feature whose first
        // reference is the pattern itself.
        OwnedHybridStep(f, f, "Direction");
    } else if (g5r_is_ThickSkin(f)) {
        Empty(f);
    } else if (g5r_is_UserPattern(f)) {
        Empty(f);
        // This looks at the pattern's first reference, not at Owner. When that is a mechanical
        // tool, every ListSpec entry is taken; otherwise only entries whose first reference is the
        // pattern.
        const bool inBody = g5r_is_MechanicalTool(FirstRef(f));
        for (const g5r_SpecObject* q : LinkedAll(f, "ListSpec")) {
            if (FirstRefIs(q, f) || inBody) Add(f, q);
        }
        for (const g5r_SpecObject* r : LinkedAll(f, "ResultOUT")) {
            // Wider than SolidsStep: mechanical shape features in the result count as well as
            // solids.
            if (g5r_is_Solid(r) || g5r_is_MechanicalShapeFeature(r)) Add(f, r);
        }
    } else if (g5r_is_ThickSurface(f)) {
        // The two offsets are inputs only in context 4. With another value, or with no integer
        // there, the list stays as it was.
        if (IntegerIs(f, "OffsetContext", 4)) {
            LiteralStep(f, f, "TopOffset");
            LiteralStep(f, f, "BotOffset");
        }
    } else if (g5r_is_Pad(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
        // The limits and the direction contribute only objects that the pad itself made. An object
        // that merely serves as a limit and belongs to something else stays with its owner.
        MadeBy(f, "EndLimit", "Init");
        MadeBy(f, "StartLimit", "Init");
        MadeBy(f, "Direction", "Direction");
        // Unlike the steps above, this one can move profiles out of the owner's list and may fill
        // that list first, so it touches the owner as well as the pad.
        ProfilesStep(f);
    } else if (g5r_is_Assemble(f)) {
        EmptyResultTools(f);
    } else if (g5r_is_Chamfer(f)) {
        Chamfer(f);
    } else if (g5r_is_Thickness(f)) {
        AllLiteralStep(f, f, "Thickness");
        // The offsets belong to the linked ThickSkin objects but are added to the thickness
        // feature, after its own Thickness literals.
        for (const g5r_SpecObject* r : LinkedAll(f, "ThickSkin")) AllLiteralStep(f, r, "Offset");
    } else if (g5r_is_FaceFillet(f)) {
        LiteralStep(f, f, "Radius");
    } else if (g5r_is_AutoFillet(f)) {
        LiteralStep(f, f, "AutoFilletRadius");
        LiteralStep(f, f, "CurvatureRadius");
    } else if (g5r_is_Shell(f)) {
        LiteralStep(f, f, "IntOffset");
        LiteralStep(f, f, "ExtOffset");
    } else if (g5r_is_Draft(f)) {
        LiteralStep(f, f, "Angle");
    } else if (g5r_is_Pocket(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
        ProfilesStep(f);
    } else if (g5r_is_Mirror(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
    } else if (g5r_is_Intersect(f) || g5r_is_Remove(f) || g5r_is_Add(f) || g5r_is_Trim(f)) {
        Empty(f);
        SolidsStep(f, "ResultOUT");
        // Tools are skipped only for Context 4. A feature without an integer Context fails the
        // test and so still gets its tools.
        if (!IntegerIs(f, "Context", 4)) ToolsStep(f);
    }
    return 0;
}

int g5r_collect_inputs_Literals(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_ParameterSet(f)) {
        for (const g5r_SpecObject* m : LinkedAll(f, "Components")) {
            // Nested parameter sets are kept beside the literals, which is what lets the tree go
            // down from set to set. Components that pass none of the three tests are dropped.
            if (Literal(m) || g5r_spec_is_literal_parameter_alt(m, false) ||
                g5r_is_ParameterSet(m)) {
                Add(f, m);
            }
        }
    } else if (g5r_is_RelationSet(f)) {
        // The values are walked directly rather than through LinkedAll, because LinkedAll would
        // skip the reference entries that have to be checked below.
        const g5r_SpecAttribute* components = Attribute(f, "Components");
        if (components == nullptr) return 0;
        // Read once before the loop, so that every reference is compared with the same document.
        const std::int32_t document = g5r_spec_get_current_document();
        for (const g5r_SpecValue& value : components->values) {
            if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
                Add(f, value.object);
            } else if (value.kind == g5r_kValueReference && value.reference != nullptr &&
                       value.reference->documentReference == document &&
                       ObjectOf(value.reference->objectNumber) == nullptr) {
                // A reference into the current document whose object cannot be found ends the
                // collection. Links added before it remain: with a link, a broken reference and a
                // second link, only the first link is in the list. References into other documents
                // do not trigger this.
                return -1001;
            }
        }
    } else if (g5r_is_DesignTable(f)) {
        AllStep(f, f, "paramin");
        AllStep(f, f, "sheet");
    }
    return 0;
}

// Constraints and axis features end with an empty list, while solids and parts only gain links,
// since their branches do not empty anything.
int g5r_collect_inputs_MechMod(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_ConstraintDYS(f) || g5r_is_ConstraintPRT(f) || g5r_is_FeatureAXIS(f)) {
        Empty(f);
    } else if (g5r_is_Solid(f)) {
        AllStep(f, f, "PositionedAxis");
    } else if (g5r_is_MechanicalPart(f)) {
        AllStep(f, f, "UserParameters");
    } else if (g5r_is_MechanicalFormFeature(f)) {
        EmptyResultTools(f);
    }
    return 0;
}

int g5r_collect_inputs_WF2D(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_2DCstPoint(f)) {
        Empty(f);
    } else if (g5r_is_OutputManager(f)) {
        AllStep(f, f, "Outputs");
    }
    return 0;
}

int g5r_collect_inputs_PRTSKETCH(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_PRTSketch(f)) {
        // The datums lie one level down, in the list of each solve manager, and are added straight
        // to the sketch. The manager itself is not added by this step.
        for (const g5r_SpecObject* r : LinkedAll(f, "SolveManager")) AllStep(f, r, "Datumlist");
        AllStep(f, f, "OutputManager");
    }
    return 0;
}

int g5r_collect_inputs_CATAssyFeat(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    // Both types take the same path as a part-design boolean of the Assemble type: result solids,
    // then tools.
    if (g5r_is_AssyPrtREMOVE(f) || g5r_is_AssyPrtADD(f)) EmptyResultTools(f);
    return 0;
}

int g5r_collect_inputs_CATSmNewCatalogueStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_CATSmCorner(f) || g5r_is_PredefinedFlange(f) || g5r_is_CATSmChamfer(f)) {
        Empty(f);
    } else if (g5r_is_CATSmHole(f)) {
        Empty(f);
        // The same rule as for user patterns, except that the body is looked up through Owner
        // instead of the first reference.
        const bool inBody = g5r_is_MechanicalTool(Owner(f));
        for (const g5r_SpecObject* q : LinkedAll(f, "CATSmHolePoint")) {
            if (FirstRefIs(q, f) || inBody) Add(f, q);
        }
    } else if (g5r_is_CATSHM_FeatForTopoStorage(f)) {
        // From R25 on the first entry of a storage's owner list names no
        // feature (a sketch point, or no object); the feature that aggregates
        // the storage lists it in its "_FtrList". The storage goes back to
        // that feature, whose own row may have emptied its list (flanges and
        // cut-outs come before their storages).
        g5r_SpecObject* owner = Owner(f);
        // The storage is added to another feature's list and its own list is left alone. If
        // neither Owner nor FirstRef yields an object, Add receives a null list and nothing
        // happens.
        Add(ListsInFeatureList(owner, f) ? owner : FirstRef(f), f);
    } else if (g5r_is_CATSHM_UserPattern(f)) {
        Empty(f);
        // Only entries whose first reference is the pattern are taken, with no exception for
        // patterns in a body such as the part-design user pattern has.
        OwnStep(f, "ListSpec");
    } else if (g5r_is_CATSmCutOut(f)) {
        Empty(f);
        // The return value is not used: a missing or empty profile attribute leaves the emptied
        // list empty, and the collector still returns 0.
        g5r_collect_owned_links(f, "CATSmCutOutProfile");
    } else if (g5r_is_CATSm_FlatBend(f)) {
        Empty(f);
        g5r_collect_owned_links(f, "FlatBend_AxisList");
    }
    return 0;
}

int g5r_collect_inputs_CATSmdCatalogueStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_CATSmd_Bend(f)) {
        Empty(f);
        // The tool moves from its first reference to the bend, so this collector edits two lists.
        TakeFromFirstRef(f, "Bend_SupportTool");
    } else if (g5r_is_CATSmd_NewWallOnEdge(f)) {
        Empty(f);
    } else if (g5r_is_CATSmd_Extrude(f)) {
        Empty(f);
        TakeFromFirstRef(f, "Extrude_Profile");
        for (const g5r_SpecObject* relay : LinkedAll(f, "SHM_RelayList")) {
            // The relay is replaced by the feature it points to. If relay 30 points to feature 41,
            // the list gains 41 and loses 30. Add ignores a relay that has no target, but the
            // relay is still removed.
            Add(f, Linked(relay, "SHM_TowardFeature"));
            Remove(f, relay);
        }
    }
    return 0;
}

int g5r_collect_inputs_CATSmaCatalogueStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_CATSma_FlangeSurf_Fillet(f)) {
        Empty(f);
    } else if (g5r_is_CATSma_Joggle(f)) {
        Empty(f);
        AllStep(f, f, "StartPlane");
    } else if (g5r_is_CATSma_WebSupport(f)) {
        // Here f is only the way to the objects: its own list stays untouched. The support surface
        // is added to f's first reference w, and is removed from the body that is w's first
        // reference.
        const g5r_SpecObject* q = Linked(f, "SurfaceSupport");
        g5r_SpecObject* w = FirstRef(f);
        // Everything below needs all three: the surface, the web and at least one owner entry on
        // the surface. Otherwise no list is changed.
        if (q == nullptr || w == nullptr || q->ownerIds.empty()) return 0;
        if (FirstRefIs(q, w)) Add(w, q);
        g5r_SpecObject* body = FirstRef(w);
        if (g5r_is_MechanicalTool(body)) Remove(body, q);
    }
    return 0;
}

int g5r_collect_inputs_VAMGeoFeatureCatalog(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_VAMGeoFeatureCatalog_2(f)) Empty(f);
    return 0;
}

int g5r_collect_inputs_CATUdfDesign(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_UdfFeatureSet(f)) {
        AllStep(f, f, "UdfElts");
    } else if (g5r_is_UdfFeature(f)) {
        AllStep(f, f, "UdfParameters");
        AllStep(f, f, "UdfOutputsElts");
    }
    return 0;
}

int g5r_collect_inputs_CATStFeaturesStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_StIsoparamCurveFeature(f)) {
        Empty(f);
        // Position and direction are shown only where they are hybrid shapes made by this curve;
        // shared geometry stays with its owner.
        OwnedHybridStep(f, f, "Position");
        OwnedHybridStep(f, f, "Direction");
    }
    return 0;
}

int g5r_collect_inputs_CATBIWDesignCatalogueStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_BIWHole(f)) {
        const g5r_SpecObject* s = Linked(f, "HoleShape");
        if (s == nullptr) return 0;
        // The shape holds the attributes but the hole receives the inputs, so s is passed as the
        // holder and f as the target. Swapping them would fill the list of the shape.
        g5r_collect_ratio_inputs(s, "PunchDirection", f);
        LiteralStep(f, s, "Diameter");
        // Ownership is tested against the shape, not the hole: a centre point whose first
        // reference is the hole itself is not added.
        OwnedHybridStep(f, s, "CenterPoint");
        LiteralStep(f, s, "Length");
        LiteralStep(f, s, "Width");
    } else if (g5r_is_BIWHoleCurve(f)) {
        const g5r_SpecObject* s = Linked(f, "HoleShape");
        if (s == nullptr) return 0;
        // Round shapes and the shapes of the last branch yield the same inputs, but in a different
        // order: the punch direction comes before the diameter here and after it there. Slot
        // shapes have no direction or centre step, only three sizes.
        if (g5r_is_BIWRoundHoleShape(s)) {
            g5r_collect_ratio_inputs(s, "PunchDirection", f);
            LiteralStep(f, s, "Diameter");
            OwnedHybridStep(f, s, "CenterPoint");
        } else if (g5r_is_BIWSlotHoleShape(s)) {
            LiteralStep(f, s, "Diameter");
            LiteralStep(f, s, "Length");
            LiteralStep(f, s, "Width");
        } else {
            LiteralStep(f, s, "Diameter");
            g5r_collect_ratio_inputs(s, "PunchDirection", f);
            OwnedHybridStep(f, s, "CenterPoint");
        }
    } else if (g5r_is_BIWRidge(f)) {
        LiteralStep(f, f, "MarginSize");
        LinkStep(f, f, "ReferenceLocation");
        LiteralStep(f, f, "RidgeSize");
        LiteralStep(f, f, "SecondMarginSize");
        LinkStep(f, f, "SecondReferenceLocation");
        LiteralStep(f, f, "SecondRidgeSize");
        LiteralStep(f, f, "WrapSize");
        // The law may be missing; Linked then returns null and the step does nothing.
        LiteralStep(f, Linked(f, "OffsetLaw"), "GlobalValue");
    } else if (g5r_is_BIWBead(f)) {
        // For a bead the sizes are read from the object linked as ReferenceLocation, so without
        // that link nothing is collected.
        const g5r_SpecObject* s = Linked(f, "ReferenceLocation");
        if (s == nullptr) return 0;
        LiteralStep(f, s, "FirstHeight");
        LiteralStep(f, s, "SecondHeight");
        LiteralStep(f, s, "Width");
        OwnedHybridStep(f, s, "ReferenceElement");
    }
    return 0;
}

int g5r_collect_inputs_ElectricalDictionary(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_ElecCurve(f)) {
        Empty(f);
        for (const g5r_SpecObject* r : LinkedAll(f, "Elements")) {
            // Only elements of this one type are asked for a tangent norm; the elements themselves
            // are not added.
            if (g5r_is_GSMCurvePtCstCrv(r)) LiteralStep(f, r, "TgtNorme");
        }
    }
    return 0;
}

int g5r_collect_inputs_CATMmFunctionalFeatures(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_MainFunctionalSetSolid(f)) {
        for (const g5r_SpecObject* r : LinkedAll(f, "_RootFunctionalSet")) {
            // The children of each root set are lifted one level, directly under the solid's set,
            // without the root set being added here.
            AllStep(f, r, "_FtrList");
        }
    }
    return 0;
}

int g5r_collect_inputs_PartDesignFunctional(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_FunctionalHole(f)) {
        // The sketch is reached through the internal hole and shown under the functional hole.
        for (const g5r_SpecObject* r : LinkedAll(f, "InternalHole")) AllStep(f, r, "Sketch");
    }
    return 0;
}

int g5r_collect_inputs_SpdFunctionalStartups(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_SpdFunctionalStartups_6(f) || g5r_is_SpdFunctionalStartups_5(f) ||
        g5r_is_SpdFunctionalStartups_9(f) || g5r_is_SpdFunctionalStartups_13(f)) {
        // The profiles sit in the list of the linked SpdProfile object; that object is passed over
        // and its entries go to f.
        for (const g5r_SpecObject* r : LinkedAll(f, "SpdProfile")) AllStep(f, r, "ProfileList");
    }
    return 0;
}

int g5r_collect_inputs_CATCompositesFeaturesStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_CATCompPly(f)) {
        // A ply's direction goes through LinkStep, which accepts any linked object, while the core
        // branch uses LiteralStep for its own direction and so drops one that is not a literal
        // parameter.
        LinkStep(f, f, "Direction");
        LinkStep(f, f, "Rosette");
        LiteralStep(f, f, "MaterialLiteral");
        for (const char* name :
             {"FlattenBody", "Producibility", "CompMaterialSpec", "CompositesGeometry"}) {
            LinkStep(f, f, name);
        }
    } else if (g5r_is_CATCompFlattening(f)) {
        LinkStep(f, f, "FlattenContours");
    } else if (g5r_is_CATCompStacking(f)) {
        LinkStep(f, f, "CoreSampleGroup");
        LinkStep(f, f, "3DMultiSpliceGroup");
    } else if (g5r_is_CompMaterialFeatType(f)) {
        for (const char* name :
             {"MaterialName", "MaterialType", "MaterialCuredThickness", "MaterialUncuredThickness",
              "MaterialRollWidth", "MaterialWarnAngle", "MaterialLimitAngle",
              "MaterialWeightperSurfunit", "MaterialDensity"}) {
            // Each material property is added only if its link leads to a literal parameter; a
            // missing one is skipped without stopping the others.
            LiteralStep(f, f, name);
        }
    } else if (g5r_is_CATCompCore(f)) {
        LinkStep(f, f, "CompMaterialSpec");
        LiteralStep(f, f, "Direction");
        LinkStep(f, f, "Rosette");
        LinkStep(f, f, "CompositesGeometry");
    } else if (g5r_is_CATCompSectionGroup(f)) {
        AllStep(f, f, "ListofPlySections");
    }
    return 0;
}

int g5r_collect_inputs_CATCoFeaturesStartUps(g5r_SpecObject* f)
{
    if (f == nullptr) return -1;
    if (g5r_is_CompLaminateFeature(f)) {
        AllStep(f, f, "Components");
    } else if (g5r_is_CompZoneFeature(f)) {
        LinkStep(f, f, "ZoneGeom");
        LinkStep(f, f, "Laminate");
        LinkStep(f, f, "Rosette");
    } else if (g5r_is_CompParametersFeature(f)) {
        AllStep(f, f, "ListOfCompMaterials");
        // Orientations are filtered to literals, whereas the materials on the line above are added
        // whatever their type.
        AllLiteralStep(f, f, "Orientations");
    } else if (g5r_is_CompElementGeomFeature(f)) {
        AllStep(f, f, "ChildrenList");
    } else if (g5r_is_CATCompZonesGrpEOPGroup(f)) {
        AllStep(f, f, "ListOfCurves");
    } else if (g5r_is_CATCompETBSGroup(f)) {
        // Curves made by another feature are left out, unlike in the neighbouring group types,
        // which take all their links.
        OwnStep(f, "ETBSCurves");
    } else if (g5r_is_CompStdContourFeature(f)) {
        AllLiteralStep(f, f, "ExtrapolDist");
    } else if (g5r_is_CompZonesGrpFeature(f)) {
        AllStep(f, f, "ChildrenList");
        AllStep(f, f, "ConnectionGenerator");
    }
    return 0;
}

int g5r_collect_inputs_CATCoAnalysisFeat(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    if (g5r_is_CoreSampleGroup(f)) {
        AllStep(f, f, "CoreSamples");
    } else if (g5r_is_CompCoreSampleFeature(f)) {
        for (const char* name :
             {"ListPlies", "NumPly", "PointX", "PointY", "PointZ", "TotalThickness"}) {
            // A name whose first value is not a link to a literal parameter adds nothing, and the
            // loop goes on with the next name.
            LiteralStep(f, f, name);
        }
    } else if (g5r_is_Comp3DMultiSpliceGroup(f)) {
        LinkStep(f, f, "3DMultiSplices");
    } else if (g5r_is_Comp3DMultiSpliceFeature(f)) {
        LinkStep(f, f, "StaggeringValue");
        LinkStep(f, f, "OverlappingValue");
    }
    return 0;
}

namespace {

// Gives the sheet-metal collector the signature the table below needs, together with the same
// answer of -1001 for a null feature.
int SheetMetal(g5r_SpecObject* f)
{
    if (f == nullptr) return -1001;
    g5r_feature_collect_sheet_metal(f);
    return 0;
}

}  // namespace

int g5r_collect_inputs_by_catalogue(g5r_SpecObject* f)
{
    using Collector = int (*)(g5r_SpecObject*);
    using Test = bool (*)(const g5r_SpecObject*);
    // Each row pairs a catalogue test with its collector. A new catalogue needs a row here, or its
    // features end up in the vehicle collector.
    static const std::pair<Test, Collector> table[] = {
        {g5r_is_feature_of_CATHybridShape, g5r_collect_inputs_CATHybridShape},
        {g5r_is_feature_of_AxisSystem, g5r_collect_inputs_AxisSystem},
        {g5r_is_feature_of_PartDesign, g5r_collect_inputs_PartDesign},
        {g5r_is_feature_of_Literals, g5r_collect_inputs_Literals},
        {g5r_is_feature_of_MechMod, g5r_collect_inputs_MechMod},
        {g5r_is_feature_of_WF2D, g5r_collect_inputs_WF2D},
        {g5r_is_feature_of_PRTSKETCH, g5r_collect_inputs_PRTSKETCH},
        {g5r_is_feature_of_CATAssyFeat, g5r_collect_inputs_CATAssyFeat},
        {g5r_is_feature_of_CATSmNewCatalogueStartUps, g5r_collect_inputs_CATSmNewCatalogueStartUps},
        {g5r_is_feature_of_CATSmdCatalogueStartUps, g5r_collect_inputs_CATSmdCatalogueStartUps},
        {g5r_is_feature_of_VAMGeoFeatureCatalog, g5r_collect_inputs_VAMGeoFeatureCatalog},
        {g5r_is_feature_of_CATUdfDesign, g5r_collect_inputs_CATUdfDesign},
        {g5r_is_feature_of_CATStFeaturesStartUps, g5r_collect_inputs_CATStFeaturesStartUps},
        {g5r_is_feature_of_CATBIWDesignCatalogueStartUps,
         g5r_collect_inputs_CATBIWDesignCatalogueStartUps},
        {g5r_is_feature_of_CATShfFeature, SheetMetal},
        {g5r_is_feature_of_CATCompositesFeaturesStartUps,
         g5r_collect_inputs_CATCompositesFeaturesStartUps},
        {g5r_is_feature_of_CATCoFeaturesStartUps, g5r_collect_inputs_CATCoFeaturesStartUps},
        {g5r_is_feature_of_CATCoAnalysisFeat, g5r_collect_inputs_CATCoAnalysisFeat},
        {g5r_is_feature_of_ElectricalDictionary, g5r_collect_inputs_ElectricalDictionary},
        {g5r_is_feature_of_CATMmFunctionalFeatures, g5r_collect_inputs_CATMmFunctionalFeatures},
        {g5r_is_feature_of_PartDesignFunctional, g5r_collect_inputs_PartDesignFunctional},
        {g5r_is_feature_of_SpdFunctionalStartups, g5r_collect_inputs_SpdFunctionalStartups},
        {g5r_is_feature_of_CATSmaCatalogueStartUps, g5r_collect_inputs_CATSmaCatalogueStartUps},
    };
    // The first test that passes settles the matter: its collector's result is returned even if
    // that collector knew no row for the type and returned 0. The vehicle collector therefore sees
    // only features that failed every test in the table.
    for (const auto& [test, collector] : table) {
        if (!test(f)) continue;
        return collector(f);
    }
    // The vehicle-architecture catalogues come last.
    return g5r_collect_inputs_vehicle(f);
}
