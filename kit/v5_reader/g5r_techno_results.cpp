/*
 * Turns hole and thread result objects into Kit_feat features, and result bodies into branches of
 * the feature tree. The helpers at the top read one attribute at a time and leave the output alone
 * when it is absent or of another kind, so a record keeps its own defaults. Filling a feature
 * picks the record by the object's class, reads it, then takes the faces. The tree walk and the
 * lookup by id both make the results stream's reader current for their own duration. They meet in
 * the node's specObject: the walk stores an object id there, and the lookup turns such an id back
 * into a feature.
 */
#include "kit/v5_reader/g5r_techno_results.h"

#include <memory>
#include <vector>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

// Value 0 of the attribute when it is a real.
bool Real(const g5r_SpecObject* object, const char* name, double& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    // An integer is not converted to a real. On failure out keeps the caller's value, which is how
    // defaults survive a missing attribute.
    if (value == nullptr || value->kind != g5r_kValueReal) return false;
    out = value->real;
    return true;
}

// Value 0 of the attribute when it is an integer.
bool Integer(const g5r_SpecObject* object, const char* name, std::int32_t& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    if (value == nullptr || value->kind != g5r_kValueInteger) return false;
    out = value->integer;
    return true;
}

// Three reals, all or none.
bool Triple(const g5r_SpecObject* object, const char* a, const char* b, const char* c,
            double out[3])
{
    // Read aside first, so that a missing third value does not leave out half overwritten.
    double v[3];
    if (!Real(object, a, v[0]) || !Real(object, b, v[1]) || !Real(object, c, v[2])) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    return true;
}

// The result's faces: one group of one run holding every integer value at
// its index (0 for a value of another kind).
void Faces(const g5r_SpecObject* object, Kit_feat_list& list)
{
    // Cleared before the check, so that filling a feature again from an object without faces
    // leaves no old keys.
    list.FreeItems();
    const g5r_SpecAttribute* faces = g5r_feat_find(object, "TechnoResultFaces");
    if (faces == nullptr || faces->values.empty()) return;
    // Sized by the values, not by the integers among them, so positions hold: an integer 12, a
    // real and an integer 7 give {12, 0, 7}.
    Kit_feat_list::Pair run(faces->values.size(), 0);
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (faces->values[i].kind == g5r_kValueInteger) run[i] = faces->values[i].integer;
    }
    list.AddItem(Kit_feat_list::Item{std::move(run)});
}

}  // namespace

// The reads are independent, and a failed one does not stop the next. HoleType comes last because
// it decides whether the computed values are made at all.
void g5r_techno_result_read_hole(const g5r_SpecObject* object, Kit_feat_hole& hole)
{
    Real(object, "Diameter", hole.diameter);
    Real(object, "Angle", hole.counterAngle);
    Real(object, "BottomLimitLength", hole.length);
    Integer(object, "AnchorType", hole.anchorType);
    double origin[3];
    // The axis system and the direction share one origin; both stay as they were unless the three
    // coordinates are present.
    if (Triple(object, "TechnoResultOx", "TechnoResultOy", "TechnoResultOz", origin)) {
        for (int i = 0; i < 3; ++i)
            hole.direction->origin[i] = hole.axisSystem->origin[i] = origin[i];
    }
    Triple(object, "TechnoResultX1", "TechnoResultX2", "TechnoResultX3",
           hole.axisSystem->firstAxis);
    // Unlike the other values, the direction is written even when the triple is incomplete: it
    // then becomes 0, 0, 0.
    double axis[3] = {0, 0, 0};
    Triple(object, "TechnoResultZ1", "TechnoResultZ2", "TechnoResultZ3", axis);
    for (int i = 0; i < 3; ++i) hole.direction->direction[i] = axis[i];
    // The test below uses the type just read. Without a BottomLimitType the start limit and bottom
    // angle are left alone, though length above has already taken BottomLimitLength.
    if (Integer(object, "BottomLimitType", hole.bottomType)) {
        Real(object, "BottomLimitLength", hole.startLimit->value);
        if (hole.bottomType == 1) Real(object, "BottomLimitAngle", hole.bottomAngle);
    }
    Real(object, "CounterDepth", hole.counterDepth);
    Real(object, "CounterDiameter", hole.counterDiameter);
    std::int32_t threaded = 0;
    // Just the value 1 marks a thread; 0, another number or no attribute leaves threadType as it
    // was.
    if (Integer(object, "IsThreaded", threaded) && threaded == 1) hole.threadType = 1;
    std::int32_t type = 0;
    // A missing type or one outside 0 to 4 ends here: the values read so far stay, but holeType is
    // not set and no position is computed.
    if (!Integer(object, "HoleType", type) || type < 0 || type > 4) return;
    hole.holeType = type;
    if (type == 3) hole.ComputeCountersinkDiameter();
    hole.ComputePosition();
}

void g5r_techno_result_read_thread(const g5r_SpecObject* object, Kit_feat_thread_feature& record)
{
    Kit_feat_thread& thread = *record.thread;
    Real(object, "Depth", thread.depth);
    Real(object, "Diameter", thread.diameter);
    Real(object, "Pitch", thread.pitch);
    std::int32_t sense = 0;
    // The flag is the inverse of the attribute: 0 gives 1, any other integer gives 0, and a
    // missing attribute changes nothing.
    if (Integer(object, "SensThread", sense)) thread.reversedSense = sense == 0 ? 1 : 0;
    Real(object, "SupportDiameter", record.supportDiameter);
    const g5r_SpecValue* text =
        g5r_spec_attribute_get_entry(g5r_feat_find(object, "ThreadDescription"), 0);
    if (text != nullptr && text->kind == g5r_kValueString && text->string)
        kit_feat_text_set(thread.description, text->string->wide);
}

// The record is filled before it is moved into the feature, as the local pointer is empty
// afterwards. The -1 branch returns before Faces, which would otherwise clear the feature's
// results.
int g5r_techno_result_fill_feature(const g5r_SpecObject* object, Kit_feat& feature)
{
    if (g5r_is_CATTRHole(object)) {
        feature.SetFeatureType(kitFeatHole);
        auto hole = std::make_unique<Kit_feat_hole>();
        g5r_techno_result_read_hole(object, *hole);
        feature.SetData(std::move(hole));
    } else if (g5r_is_CATTRThread(object)) {
        feature.SetFeatureType(kitFeatThread);
        auto thread = std::make_unique<Kit_feat_thread_feature>();
        g5r_techno_result_read_thread(object, *thread);
        feature.SetData(std::move(thread));
    } else {
        return -1;
    }
    Faces(object, feature.OutputResults());
    return 0;
}

void g5r_techno_result_build_feature(Kit_SmartPtr<Kit_feat>& feature, const g5r_SpecObject* object,
                                     int& status)
{
    // The caller's pointer is replaced before the object's class is known, so a caller that must
    // keep its old feature has to check the class first.
    feature = Kit_feat::Create();
    feature->name = Kit_string(g5r_spec_get_alias_wide(object).c_str());
    if (object != nullptr) feature->featureId = object->objectId;
    status = g5r_techno_result_fill_feature(object, *feature);
}

namespace {

// Shared by the tree walk and the lookup by id: an id stored in a node is valid in this stream.
constexpr std::int32_t kTechnoResultsStream = 83;

// Also the mark by which g5r_techno_result_is_node knows a result node, so the branch root must
// carry a different catalogue.
constexpr const char16_t* kResultCatalogue = u"PartDesignTR.feat";

g5r_TreeNode* NewNode(const char16_t* name, const char16_t* catalogue, int type, int specObject)
{
    auto* node = new g5r_TreeNode;
    node->SetName(Kit_string(name));
    node->SetCatalogName(Kit_string(catalogue));
    node->typeNumber = type;
    node->specObject = specObject;
    return node;
}

// Puts the reader that was current back, whatever selecting another did (a
// failed open leaves none current).
struct CurrentReaderScope {
    // Taken when the scope is constructed, so the scope has to be declared before another reader
    // is selected.
    G5r_SpecReader* previous = g5r_spec_current_reader();
    CurrentReaderScope() = default;
    CurrentReaderScope(const CurrentReaderScope&) = delete;
    CurrentReaderScope& operator=(const CurrentReaderScope&) = delete;
    ~CurrentReaderScope() { g5r_spec_state().current = previous; }
};

}  // namespace

void g5r_techno_result_read_body(const g5r_SpecObject* body, int& status, g5r_FeatureTree& tree)
{
    status = 0;
    std::int32_t bodyId = -1;
    // Without the attribute the root keeps the specObject it was made with, -1 when it comes from
    // the walk below.
    if (tree.value != nullptr && Integer(body, "TechnoResultBodyId", bodyId))
        tree.value->specObject = bodyId;
    const g5r_SpecAttribute* results = g5r_feat_find(body, "TechnoResultListTR");
    if (results == nullptr) return;
    for (const g5r_SpecValue& value : results->values) {
        const g5r_SpecObject* result = g5r_feat_linked(&value);
        g5r_TreeNode* node = nullptr;
        if (g5r_is_CATTRThread(result)) {
            // The id stored here is what g5r_techno_result_feature_of_id takes. The numbers 2 and
            // 3 are node types, not feature types.
            node = NewNode(u"Thread", kResultCatalogue, 2, result->objectId);
        } else if (g5r_is_CATTRHole(result)) {
            node = NewNode(u"Hole", kResultCatalogue, 3, result->objectId);
        } else {
            continue;
        }
        node->showState = 0;
        tree.push(new g5r_FeatureTree(node));
    }
}

void g5r_techno_results_build_tree(int& status, std::vector<g5r_FeatureTree*>& trees)
{
    // Set first so that both early returns report failure; it turns 0 once the reader is selected,
    // even if no body follows.
    status = -1;
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kTechnoResultsStream);
    if (stream == nullptr) return;
    CurrentReaderScope scope;
    if (g5r_spec_select_reader(stream->id, 0) != 0) return;
    status = 0;
    std::int32_t index = 0;
    g5r_SpecObject* body = nullptr;
    // Each search starts after the body found last, so the walk ends.
    while (g5r_spec_find_object_by_name(body, "CATTechnoResultBody", index) == 1 &&
           body != nullptr) {
        auto* tree =
            new g5r_FeatureTree(NewNode(u"Technological Results", u"TechnoResult.feat", 1, -1));
        // Not checked, as reading a body sets nothing but 0.
        int bodyStatus = 0;
        g5r_techno_result_read_body(body, bodyStatus, *tree);
        trees.push_back(tree);
        ++index;
    }
}

int g5r_techno_result_feature_of_id(std::int32_t id, Kit_SmartPtr<Kit_feat>& feature)
{
    const g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kTechnoResultsStream);
    if (stream == nullptr) return -1;
    CurrentReaderScope scope;
    g5r_SpecObject* object = nullptr;
    // The order matters: the object is looked up in the reader just selected, and its class is
    // tested before feature is touched.
    if (g5r_spec_select_reader(stream->id, 0) != 0 || g5r_spec_get_object(object, id) != 1 ||
        !(g5r_is_CATTRHole(object) || g5r_is_CATTRThread(object)))
        return -1;
    int status = -1;
    // Runs inside the scope, so the attributes are read while the results reader is still current.
    g5r_techno_result_build_feature(feature, object, status);
    return status;
}

void g5r_techno_results_register_hooks()
{
    // The status is dropped: a part without the stream simply yields an empty list. The trees now
    // belong to whoever calls the hook.
    g5r_visibility_services().technoResults = [] {
        int status = 0;
        std::vector<g5r_FeatureTree*> trees;
        g5r_techno_results_build_tree(status, trees);
        return trees;
    };
}

bool g5r_techno_result_is_node(const g5r_TreeNode& node)
{
    // The root of a branch has the catalogue "TechnoResult.feat" and so answers false.
    return node.GetCatalogName() == Kit_string(kResultCatalogue);
}
