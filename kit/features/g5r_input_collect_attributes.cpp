// The attribute-driven collector: corrects a feature's list by the names
// of its attributes, whatever its catalogue.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"

using namespace g5r_collect;

namespace {

// Corrects a feature's list of inputs by walking its attributes in order, looking each name up in
// a table built at compile time and carrying out the rule found there. The rules sit sorted in one
// array, and a second array of hash slots holds their positions in it. The rules add or remove
// objects through shared helpers, and several depend on viewMode, where 1 picks the folded shapes
// and 0 the flat ones. Each rule works on the list its predecessors left, and an attribute without
// a rule changes nothing.
enum class Rule : std::uint8_t {
    kTool,
    kWallProfile,
    kProfile,
    kCenterCurve,
    kRelief,
    kStampPunch,
    kFoldedComponent,
    kFlatComponent,
    kRelays,
    kResult,
    // Attributes that hold a feature's settings rather than inputs to show.
    kSetting,
    kBendSetting,
    kOutputGeometries,
    kAbsoluteAxis,
    kBendExtremity,
    kSketchProfile,
};

// The text is held in place, not pointed to: a table of pointers would
// cost the loader a relocation per name at every start.
struct NamedRule {
    // Room for 31 characters, since MakeRules turns away a name of 32 or more;
    // SHM_NewRoot_AttribNormalisation has exactly 31.
    char text[32];
    std::uint8_t size;
    Rule rule;

    // The view points into this entry and is valid only as long as the entry, which for kRules is
    // the whole run.
    constexpr std::string_view name() const { return {text, size}; }
};

// Every feature's attributes pass here, so the names are looked up once in
// a table made at compile time rather than compared one by one.
consteval auto MakeRules()
{
    // Used only while compiling: a string_view holds a pointer, which the finished table avoids by
    // copying the characters.
    struct Source {
        std::string_view name;
        Rule rule;
    };
    // Names are matched exactly, with case and spelling as they stand here: WallLenght and
    // SHM_KFacteur match only in this form. A new name may go anywhere in the list, since the
    // table is sorted afterwards, but it may appear only once.
    constexpr Source named[] = {
        {"SecondOperand", Rule::kTool},
        {"ToolList", Rule::kTool},
        {"FlatBend_AxisList", Rule::kTool},
        {"CATSmCutOutProfile", Rule::kTool},
        {"Wall_Profile", Rule::kWallProfile},
        {"Profile", Rule::kProfile},
        {"ExtendedProfile", Rule::kProfile},
        {"SecondComponentProfile", Rule::kProfile},
        {"FirstComponentProfile", Rule::kProfile},
        {"CenterCurve", Rule::kCenterCurve},
        {"ExtendedCenterCurve", Rule::kCenterCurve},
        {"ReliefProfile", Rule::kRelief},
        {"Stamp_Punch", Rule::kStampPunch},
        {"ShmComponentFD", Rule::kFoldedComponent},
        {"ShmComponentFP", Rule::kFlatComponent},
        {"SHM_RelayList", Rule::kRelays},
        {"ResultOUT_ShmFP", Rule::kResult},
        {"ResultOUT_ShmUMFP", Rule::kResult},
        {"ResultOUT_ShmFD", Rule::kResult},
        {"ResultOUT_ShmUMFD", Rule::kResult},
        {"_Coord", Rule::kSetting},
        {"_Elec_Ben_Radius", Rule::kSetting},
        {"_Elec_Creation_Mode", Rule::kSetting},
        {"_Elec_Di_Slack", Rule::kSetting},
        {"_Elec_Di_SlackOUT", Rule::kSetting},
        {"_Elec_Length", Rule::kSetting},
        {"_Elec_LengthOUT", Rule::kSetting},
        {"_MechModInactiveResultOUT", Rule::kSetting},
        {"_PartProperties", Rule::kSetting},
        {"3DWOS", Rule::kSetting},
        {"active", Rule::kSetting},
        {"Allowance", Rule::kSetting},
        {"Angle", Rule::kSetting},
        {"Angle2", Rule::kSetting},
        {"AngleXY", Rule::kSetting},
        {"AngularNumber", Rule::kSetting},
        {"AngularPosition", Rule::kSetting},
        {"AngularThreshold", Rule::kSetting},
        {"AngularTolerance", Rule::kSetting},
        {"AngularStep", Rule::kSetting},
        {"Activity", Rule::kSetting},
        {"AutoFilletRadius", Rule::kSetting},
        {"Axis", Rule::kSetting},
        {"BeadStd", Rule::kSetting},
        {"Bend_Extremities", Rule::kSetting},
        {"Bend_Extremity", Rule::kSetting},
        {"Bend_Surface", Rule::kSetting},
        {"BendExtremityType", Rule::kSetting},
        {"BotOffset", Rule::kSetting},
        {"BridgeStd", Rule::kSetting},
        {"CATSmCutOutDirection", Rule::kSetting},
        {"CATSmCutOutStartLimit", Rule::kSetting},
        {"CATSmCutOutEndLimit", Rule::kSetting},
        {"CATSmCutOutClearance", Rule::kSetting},
        {"CATSmCutOutOrientation", Rule::kSetting},
        {"CATSmCutOutTypeForKnowledge", Rule::kSetting},
        {"CATSmHoleRadius", Rule::kSetting},
        {"CATSmHoleSupport", Rule::kSetting},
        {"CATSmHoleType", Rule::kSetting},
        {"CATSmHoleWbType", Rule::kSetting},
        {"Center", Rule::kSetting},
        {"CircularStampStd", Rule::kSetting},
        {"Clearance", Rule::kSetting},
        {"ClearanceHoleStd", Rule::kSetting},
        {"CornerRadius", Rule::kSetting},
        {"CurvatureThreshold", Rule::kSetting},
        {"CurvatureRadius", Rule::kSetting},
        {"CurveStampStd", Rule::kSetting},
        {"DeformationCenter", Rule::kSetting},
        {"DeformationDirection", Rule::kSetting},
        {"Depth", Rule::kSetting},
        {"DepthDir", Rule::kSetting},
        {"Diameter", Rule::kSetting},
        {"DiameterThread", Rule::kSetting},
        {"Direction", Rule::kSetting},
        {"Direction2", Rule::kSetting},
        {"Direction3", Rule::kSetting},
        {"DomainList", Rule::kSetting},
        {"DowelStd", Rule::kSetting},
        {"DraftFittedParameter", Rule::kSetting},
        {"DualShape", Rule::kSetting},
        {"Elements", Rule::kSetting},
        {"EndAngle", Rule::kSetting},
        {"EndLimit", Rule::kSetting},
        {"Extrude_EndLength", Rule::kSetting},
        {"Extrude_StartLength", Rule::kSetting},
        {"ExtrudedHoleStd", Rule::kSetting},
        {"ExtOffset", Rule::kSetting},
        {"FaceList", Rule::kSetting},
        {"FastenerHoleStd", Rule::kSetting},
        {"FilletLimitingElementList", Rule::kSetting},
        {"FilletRadiiSet", Rule::kSetting},
        {"FirstComponentDirection", Rule::kSetting},
        {"FirstDirection", Rule::kSetting},
        {"Flange_Profile", Rule::kSetting},
        {"FlangedCutoutStd", Rule::kSetting},
        {"GeometricData", Rule::kSetting},
        {"GenerElts", Rule::kSetting},
        {"GSMSmoothDeviation", Rule::kSetting},
        {"GSMSmoothAngleThreshold", Rule::kSetting},
        {"Height", Rule::kSetting},
        {"i", Rule::kSetting},
        {"ImportedGeometry", Rule::kSetting},
        {"IndexHoleStd", Rule::kSetting},
        {"IntOffset", Rule::kSetting},
        {"j", Rule::kSetting},
        {"JoggleCompensation", Rule::kSetting},
        {"JoggleCompensationOnFlange", Rule::kSetting},
        {"JoggleCompensationOnWeb", Rule::kSetting},
        {"Length", Rule::kSetting},
        {"Length1", Rule::kSetting},
        {"Length2", Rule::kSetting},
        {"Line", Rule::kSetting},
        {"ListAngle", Rule::kSetting},
        {"LouverStd", Rule::kSetting},
        {"ManufacturingHoleStd", Rule::kSetting},
        {"ManufacturingMode", Rule::kSetting},
        {"Matrix", Rule::kSetting},
        {"MaxDeviation", Rule::kSetting},
        {"MinimumBendRadius", Rule::kSetting},
        {"mode", Rule::kSetting},
        {"Nb1", Rule::kSetting},
        {"Nb2", Rule::kSetting},
        {"NbCopy", Rule::kSetting},
        {"Nu", Rule::kSetting},
        {"Nv", Rule::kSetting},
        {"Offset", Rule::kSetting},
        {"Orientation", Rule::kSetting},
        {"OriginElts", Rule::kSetting},
        {"Pas", Rule::kSetting},
        {"Pitch", Rule::kSetting},
        {"Position", Rule::kSetting},
        {"PullDir", Rule::kSetting},
        {"PullDir2", Rule::kSetting},
        {"Punch", Rule::kSetting},
        {"PredefinedFlange_Angle", Rule::kSetting},
        {"PredefinedFlange_Length", Rule::kSetting},
        {"PredefinedFlange_Radius", Rule::kSetting},
        {"RadialNumber", Rule::kSetting},
        {"RadialPosition", Rule::kSetting},
        {"RadialStep", Rule::kSetting},
        {"Radius", Rule::kSetting},
        {"RatioX", Rule::kSetting},
        {"RatioY", Rule::kSetting},
        {"RatioZ", Rule::kSetting},
        {"ReliefAxialLength", Rule::kSetting},
        {"ReliefRadialLength", Rule::kSetting},
        {"Reference", Rule::kSetting},
        {"RefPlane", Rule::kSetting},
        {"RefPoint", Rule::kSetting},
        {"RibbonList", Rule::kSetting},
        {"RoundRadius", Rule::kSetting},
        {"RunnoutDir", Rule::kSetting},
        {"SecondComponentDirection", Rule::kSetting},
        {"Sections", Rule::kSetting},
        {"Site", Rule::kSetting},
        {"SheetMetalStandard", Rule::kSetting},
        {"SHM_GenTool", Rule::kSetting},
        {"SHM_NewRoot_AttribNormalisation", Rule::kSetting},
        {"SHMJoggleCoeffRunout", Rule::kSetting},
        {"SolveManager", Rule::kSetting},
        {"Stamp_FilletActivity", Rule::kSetting},
        {"Stamp_FilletRadius", Rule::kSetting},
        {"StartAngle", Rule::kSetting},
        {"StartLimit", Rule::kSetting},
        {"Step1", Rule::kSetting},
        {"Step2", Rule::kSetting},
        {"StiffeningRibStd", Rule::kSetting},
        {"SupportToDraft", Rule::kSetting},
        {"SupportDepth", Rule::kSetting},
        {"SupportDiameter", Rule::kSetting},
        {"SurfaceStampStd", Rule::kSetting},
        {"SymRel", Rule::kSetting},
        {"ThickThin1", Rule::kSetting},
        {"ThickThin2", Rule::kSetting},
        {"Thickness", Rule::kSetting},
        {"ThicknessTop", Rule::kSetting},
        {"ThicknessValue", Rule::kSetting},
        {"ThickSkin", Rule::kSetting},
        {"ThreadDescription", Rule::kSetting},
        {"ThreadDepth", Rule::kSetting},
        {"TopOffset", Rule::kSetting},
        {"TypeObject", Rule::kSetting},
        {"UnfoldGraph", Rule::kSetting},
        {"UserTolerance", Rule::kSetting},
        {"Value", Rule::kSetting},
        {"values", Rule::kSetting},
        {"VertexList", Rule::kSetting},
        {"WallLenght", Rule::kSetting},
        {"WallOnEdge_Angle", Rule::kSetting},
        {"WallOnEdge_Edge", Rule::kSetting},
        {"WallOnEdge_Length", Rule::kSetting},
        {"WallOnEdge_Limit1", Rule::kSetting},
        {"WallOnEdge_Limit2", Rule::kSetting},
        {"WallPerLength", Rule::kSetting},
        {"Web_MaterialDir", Rule::kSetting},
        {"Weld", Rule::kSetting},
        {"BendRadius", Rule::kBendSetting},
        {"BendTableParm", Rule::kBendSetting},
        {"Bend_Deduction", Rule::kBendSetting},
        {"Bend_KFactorRadius", Rule::kBendSetting},
        {"Bend_KFactor", Rule::kBendSetting},
        {"CornerReliefRadius", Rule::kBendSetting},
        {"CornerReliefType", Rule::kBendSetting},
        {"CornerRelievesMode", Rule::kBendSetting},
        {"KFactor", Rule::kBendSetting},
        {"ListBendRadius", Rule::kBendSetting},
        {"RadiusTableParm", Rule::kBendSetting},
        {"Runnout", Rule::kBendSetting},
        {"SHM_KFacteur", Rule::kBendSetting},
        {"WallOnEdge_Offset", Rule::kBendSetting},
        {"OutputGeometries", Rule::kOutputGeometries},
        {"AbsoluteAxis", Rule::kAbsoluteAxis},
        {"BendExtremity", Rule::kBendExtremity},
        {"Sketch_Profile", Rule::kSketchProfile},
    };
    std::array<NamedRule, std::size(named)> rules{};
    // The function runs only at compile time, so reaching the throw below is a compile error and
    // no length check is needed at run time.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Too long a name stops the build here.
        if (named[i].name.size() >= sizeof(rules[i].text)) throw "attribute name too long";
        std::copy(named[i].name.begin(), named[i].name.end(), rules[i].text);
        rules[i].size = static_cast<std::uint8_t>(named[i].name.size());
        rules[i].rule = named[i].rule;
    }
    // Sorting brings equal names together for the duplicate check further down; lookups go by hash
    // and do not need the order.
    std::sort(rules.begin(), rules.end(),
              [](const NamedRule& a, const NamedRule& b) { return a.name() < b.name(); });
    return rules;
}

// Must stand before MakeSlots, which reads it at compile time and records positions in it.
constexpr auto kRules = MakeRules();

// 32-bit FNV-1a. The same function places the names at compile time and finds them at run time; if
// the two ever differed, a lookup would start at the wrong slot and could miss a listed name.
constexpr std::uint32_t Hash(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Through unsigned char, so that where char is signed a byte above 127 does not spread its
        // sign over the upper bits.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps, and the hash relies on it.
        hash *= 16777619u;
    }
    return hash;
}

// Open addressing over the rules: slot i holds a rule's index + 1, or 0.
// Less than half full, so a probe meets an empty slot soon.
constexpr std::size_t kSlotCount = 512;
// Lets in at most 255 rules; beyond that the slot count has to grow. The empty slots it guarantees
// are also what ends the probe loops in MakeSlots and RuleOf.
static_assert(kRules.size() * 2 < kSlotCount);

consteval auto MakeSlots()
{
    std::array<std::uint16_t, kSlotCount> slots{};
    for (std::size_t r = 0; r < kRules.size(); ++r) {
        // A taken slot sends the rule on to the next one, with slot 511 followed by 0. Two names
        // that both hash to slot 40 land in 40 and 41 when those are free.
        std::size_t i = Hash(kRules[r].name()) % kSlotCount;
        while (slots[i] != 0) i = (i + 1) % kSlotCount;
        // One is added because 0 marks an empty slot: rule 0 is stored as 1, and RuleOf subtracts
        // it again.
        slots[i] = static_cast<std::uint16_t>(r + 1);
    }
    return slots;
}

constexpr auto kSlots = MakeSlots();

// Works because the array is sorted, so equal names are neighbours. Without this check a second
// rule for the same name would never be reached, as the probe stops at the first match.
static_assert(std::adjacent_find(kRules.begin(), kRules.end(),
                                 [](const NamedRule& a, const NamedRule& b) {
                                     return a.name() == b.name();
                                 }) == kRules.end(),
              "an attribute name has one rule");

// The rule of an attribute name; names starting "F_" are settings too.
std::optional<Rule> RuleOf(std::string_view name)
{
    // Probes in the same order in which MakeSlots placed the entries, so a listed name is met
    // before the first empty slot. Slots passed on the way may hold other names, hence the full
    // comparison.
    for (std::size_t i = Hash(name) % kSlotCount; kSlots[i] != 0; i = (i + 1) % kSlotCount) {
        const NamedRule& entry = kRules[kSlots[i] - 1u];
        if (entry.name() == name) return entry.rule;
    }
    // Tried after the table, so a listed name with this prefix would keep its own rule.
    if (name.starts_with("F_")) return Rule::kSetting;
    return std::nullopt;
}

// Takes out what the holder's attribute links to, but not the holder itself; callers that want it
// gone too remove it separately.
void RemoveLinked(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name)
{
    for (const g5r_SpecObject* object : LinkedAll(holder, name)) Remove(feature, object);
}

// Moves the linked tools into the feature's list: each one is added there and removed from its
// owner's list, so that it is not listed in both places.
void ToolRule(g5r_SpecObject* feature, const g5r_SpecAttribute& a)
{
    Kit_string catalogue;
    int type = -1;
    // A result of 0 ends the rule with the feature's list untouched.
    if (g5r_catalog_object_late_type(feature, catalogue, type) == 0) return;
    for (g5r_SpecObject* tool : LinkedAll(&a)) {
        // A tool whose last owner id is the feature itself stays where it is. For feature 40, a
        // tool with owner ids 12, 40 is skipped, while one with 40, 12 is moved, since only the
        // last entry counts.
        if (!tool->ownerIds.empty() && tool->ownerIds.back() == feature->objectId) continue;
        Add(feature, tool);
        Remove(Owner(tool), tool);
    }
}

// Replaces the feature's solids with what its component supplies: the child ids of the generated
// tool if the component has that attribute, else the component's result for the view. Apply passes
// the attribute name that belongs to the view, and the name for the opposite view serves as
// fallback.
void ComponentRule(g5r_SpecObject* feature, const char* name, int viewMode)
{
    // Done before the component is looked up, so the solids go even when neither attribute links
    // one.
    g5r_collect_drop_solids(feature);
    const char* other = viewMode == 1 ? "ShmComponentFP" : "ShmComponentFD";
    // With viewMode 1 the name passed in is ShmComponentFD and the fallback ShmComponentFP; with 0
    // it is the reverse.
    const char* used = Linked(feature, name) != nullptr ? name : other;
    const g5r_SpecObject* component = Linked(feature, used);
    if (component == nullptr) return;
    if (const g5r_SpecAttribute* tool = Attribute(component, "ShmGeneratedTool")) {
        if (g5r_spec_attribute_get_value(tool, 0, g5r_kValueObjectLink) == 1) {
            g5r_SpecObject* generated = tool->values.front().object;
            // The inputs of the generated tool have to be collected first, because its child ids
            // are read straight afterwards.
            g5r_collect_inputs_common(generated);
            // A copy, so the loop does not depend on the tool's list staying unchanged while ids
            // are added to the feature.
            const std::vector<std::int32_t> ids = generated->childIds;
            for (const std::int32_t id : ids) AddId(feature, id);
        }
    } else {
        Add(feature, Linked(component, viewMode == 1 ? "ResultOUT_ShmFD" : "ResultOUT_ShmFP"));
    }
    // Runs after either branch, and with the attribute that really led to the component, which may
    // be the fallback.
    g5r_collect_take_from_owner(feature, used, "ListAxis");
}

// Removes s unless the feature's own result is s.
void Drop(g5r_SpecObject* feature, const g5r_SpecObject* s)
{
    // A feature with no ResultOUT link keeps s as well.
    const g5r_SpecObject* result = Linked(feature, "ResultOUT");
    if (result != nullptr && result != s) Remove(feature, s);
}

// Keeps the solid that fits the view. Say ResultOUT is solid A and ResultOUT_ShmFP is another
// solid B: viewMode 0 adds B and removes A, while viewMode 1 removes B and adds A. An s that is
// not a solid is neither added nor dropped, though with ResultOUT_ShmFP the solid A is still
// removed or added according to the view.
void ResultRule(g5r_SpecObject* feature, const std::string& name, const g5r_SpecObject* s,
                int viewMode)
{
    if (s == nullptr) return;
    const bool solid = g5r_is_Solid(s);
    if (name == "ResultOUT_ShmFP") {
        g5r_SpecObject* result = Linked(feature, "ResultOUT");
        if (viewMode == 0) {
            // The feature must not become an entry in its own list.
            if (solid && s != feature) Add(feature, s);
            if (g5r_is_Solid(result)) Remove(feature, result);
            return;
        }
        if (solid) Drop(feature, s);
        if (viewMode == 1 && g5r_is_Solid(result)) Add(feature, result);
    } else if (name == "ResultOUT_ShmFD") {
        // Unlike the flat case, ResultOUT is left alone here, so in viewMode 1 the folded solid
        // joins it and does not replace it.
        if (!solid) return;
        if (viewMode == 1) {
            if (s != feature) Add(feature, s);
        } else {
            Drop(feature, s);
        }
    } else if (solid) {
        // Reached for ResultOUT_ShmUMFP and ResultOUT_ShmUMFD, whose solids are dropped whatever
        // the view.
        Drop(feature, s);
    }
}

// Follows the links three levels deep: from the attribute to x, from every attribute of x to y,
// and from the Valby of y to the last objects. All of them leave the feature's list, which is the
// only thing changed.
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

// Expects an attribute that has a name; the caller skips the others.
void Apply(g5r_SpecObject* feature, const g5r_SpecAttribute& a, int viewMode)
{
    const std::string& name = a.name->text;
    const std::optional<Rule> rule = RuleOf(name);
    // Objects linked by an attribute without a rule stay in the list as they are.
    if (!rule) return;
    switch (*rule) {
        case Rule::kTool:
            ToolRule(feature, a);
            break;
        case Rule::kWallProfile:
            g5r_collect_take_from_owner(feature, name.c_str(), "");
            break;
        case Rule::kProfile:
            g5r_collect_take_from_owner(feature, name.c_str(), "ProfileList");
            break;
        case Rule::kCenterCurve:
            g5r_collect_take_from_owner(feature, name.c_str(), "Item");
            break;
        case Rule::kRelief:
            g5r_collect_take_from_owner(feature, name.c_str(), "Sketch");
            break;
        case Rule::kStampPunch:
            g5r_collect_take_from_owner(feature, name.c_str(), "Punch_Sketch");
            break;
        case Rule::kFoldedComponent:
            // The two component rules exclude each other: this one runs only in viewMode 1, the
            // flat one only in viewMode 0, and any other mode runs neither. If both ran, the
            // second would begin by dropping the solids the first had just added.
            if (viewMode == 1) ComponentRule(feature, name.c_str(), viewMode);
            break;
        case Rule::kFlatComponent:
            if (viewMode == 0) ComponentRule(feature, name.c_str(), viewMode);
            break;
        case Rule::kRelays:
            // A relay only stands in for something else: the object it links by SHM_TowardFeature
            // takes its place in the list.
            for (const g5r_SpecObject* relay : LinkedAll(&a)) {
                Add(feature, Linked(relay, "SHM_TowardFeature"));
                Remove(feature, relay);
            }
            break;
        case Rule::kResult:
            ResultRule(feature, name, Linked(feature, name.c_str()), viewMode);
            break;
        case Rule::kSetting:
            for (const g5r_SpecObject* object : LinkedAll(&a)) Remove(feature, object);
            break;
        case Rule::kBendSetting:
            for (const g5r_SpecObject* x : LinkedAll(&a)) {
                // The objects behind the setting's Valby go along with it; removing x alone would
                // leave them in the list.
                RemoveLinked(feature, x, "Valby");
                Remove(feature, x);
            }
            break;
        case Rule::kOutputGeometries:
            for (const g5r_SpecObject* x : LinkedAll(&a)) {
                // The outputs are reached through x, so they are removed as well as x and not in
                // its place.
                RemoveLinked(feature, x, "Outputs");
                Remove(feature, x);
            }
            break;
        case Rule::kAbsoluteAxis:
            // Here the linked axis itself stays in the list, and only the objects behind its
            // GenerElts are taken out.
            for (const g5r_SpecObject* x : LinkedAll(&a)) RemoveLinked(feature, x, "GenerElts");
            break;
        case Rule::kBendExtremity:
            BendExtremityRule(feature, a);
            break;
        case Rule::kSketchProfile:
            g5r_collect_take_from_owner(feature, name.c_str(), "SketchGeneratorProfile");
            break;
    }
}

}  // namespace

// Changes the feature's list in place. Returns -1001 for a null feature and otherwise 0, also when
// no attribute had a rule.
int g5r_collect_inputs_by_attribute(g5r_SpecObject* feature, int viewMode)
{
    if (feature == nullptr) return -1001;
    // The count is read anew each step: the rules never add attributes, but
    // the walk stays within the table as it stands.
    for (std::size_t i = 0; i < feature->attributes.size(); ++i) {
        const g5r_SpecAttribute* a = feature->attributes[i].get();
        // Apply reads the name without a test of its own, so empty entries and unnamed attributes
        // have to be passed over here.
        if (a == nullptr || a->name == nullptr) continue;
        Apply(feature, *a, viewMode);
    }
    return 0;
}
