// Captures of the set: name, camera, the annotations and construction
// geometry they show, and the view they name.
#include <algorithm>
#include <map>
#include <string>

#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_tree_node.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

// The feature tree is bounded in depth by its builder; the walks below stop
// here as well, and a capture collects no more keys than this.
constexpr int kMaxTreeDepth = 256;
// Collect tests this limit on entry and adds at most one key per call, so the list cannot grow
// past it.
constexpr std::uint32_t kMaxTreeKeys = 1000000;

using Marks = std::map<std::int32_t, std::uint8_t>;

// A null node gives false, so Qualifies can pass the value of a tree node that carries none.
bool IsOutputManager(const g5r_TreeNode* node)
{
    return node != nullptr && node->typeNumber == 50 &&
           node->GetCatalogName() == Kit_string("WF2D.feat");
}

// Marks are keyed by the object number alone. A node without a value counts as unmarked.
bool IsMarked(const Marks& marks, const g5r_FeatureTree* node)
{
    return node != nullptr && node->value != nullptr &&
           marks.count(node->value->specObject) != 0;
}

// Whether every ancestor of the node is marked, passing over an output
// manager and then a sketch at each step; the topmost node need not be.
bool Qualifies(const Marks& marks, const g5r_FeatureTree* node)
{
    // Only the ancestors are tested, never the node's own mark, so the children of one parent all
    // pass or all fail. For a node under a sketch, under a body, under the root, the sketch is
    // passed over, the body must be marked, and the root is accepted because it has no parent.
    const g5r_FeatureTree* ancestor = node->GetParent();
    for (int step = 0; ancestor != nullptr && step < kMaxTreeDepth; ++step) {
        if (IsOutputManager(ancestor->value)) {
            ancestor = ancestor->GetParent();
            // An output manager or a sketch with nothing above it leaves no ancestor to accept, so
            // the node fails instead of passing as if it had reached the top.
            if (ancestor == nullptr) return false;
        }
        if (ancestor->value != nullptr && ancestor->value->IsFeat_PRTSketch()) {
            ancestor = ancestor->GetParent();
            if (ancestor == nullptr) return false;
        }
        if (!IsMarked(marks, ancestor) && ancestor->GetParent() != nullptr) return false;
        ancestor = ancestor->GetParent();
    }
    return true;
}

// Adds the keys of the node and of its qualifying descendants, parents before children. An
// unmarked child of a marked node is still collected, but the walk ends there, because its own
// children need it to be marked, unless it is an output manager or a sketch that Qualifies passes
// over.
void Collect(const Marks& marks, const g5r_FeatureTree* node, Kit_tab<std::int32_t>& keys,
             int depth)
{
    if (depth > kMaxTreeDepth || keys.size() >= kMaxTreeKeys) return;
    if (Qualifies(marks, node) && node->value != nullptr) {
        // The blanked status the visibility pass wrote: a node neither shown
        // nor hidden (2), or never classed (-1), is not part of the capture.
        const int blanked = node->value->visibilityClass;
        const int key = g5r_tree_node_key(*node->value);
        if (blanked != -1 && blanked != 2 && key != -1) keys.push_back(key);
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) {
        const g5r_FeatureTree* child = node->GetChild(i);
        if (child != nullptr && Qualifies(marks, child)) Collect(marks, child, keys, depth + 1);
    }
}

// The feature-tree keys a part's capture shows.
void ReadPartCapture(const g5r_SpecObject* object, std::int32_t document,
                     g5r_FdtCaptureRecord& record)
{
    Marks marks;
    // References are kept only when their uuid belongs to this document, since the marks hold bare
    // object numbers and the same number in another document would mark the wrong node.
    for (const g5r_SpecReference& reference : object->references)
        if (g5r_v4_services_entity_of(reference.uuid) == document)
            marks[reference.objectNumber] = 1;
    for (const auto& attribute : object->linkAttributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values)
            if (value.kind == g5r_kValueObjectLink && value.object != nullptr)
                marks[value.object->objectId] = 1;
    }
    // The first marked object that has a tree node with a parent leads to the root, which is
    // marked too. Qualifies does not need that mark; it makes the root a starting point for the
    // collection below, so its own key and its direct children are considered. Inserting into the
    // map during the loop leaves its iterators valid, and the loop ends right after.
    for (const auto& [id, mark] : marks) {
        const g5r_FeatureTree* node = g5r_feature_tree_node_of(id);
        if (node == nullptr || node->GetParent() == nullptr) continue;
        const g5r_FeatureTree* root = node;
        while (root->GetParent() != nullptr) root = root->GetParent();
        if (root->value != nullptr) marks[root->value->specObject] = 1;
        break;
    }
    if (record.viewMode != 1) return;
    for (const auto& [id, mark] : marks) {
        const g5r_FeatureTree* node = g5r_feature_tree_node_of(id);
        if (node != nullptr) Collect(marks, node, record.treeNodes, 0);
    }
}

// The documents and product instances a product's capture names.
void ReadProductCapture(const g5r_SpecObject* object, g5r_FdtCaptureRecord& record)
{
    const g5r_FdtDocumentScope scope;
    const std::int32_t document = g5r_spec_get_current_document();
    if (g5r_fdt_nested(object, "ViewModeBloc") != nullptr ||
        g5r_fdt_value(object, "ViewModeBloc", 0, g5r_kValueNested) != nullptr)
        record.viewMode = 1;
    // The view mode may already be 1 from the caller's graphic flags; the block can only turn it
    // on, never off.
    if (record.viewMode != 1) return;
    // A status of 0 is not enough, because a CaptureBloc without usable references also gives 0.
    // The result is taken once, before the loop, so a document added there for one unresolved
    // reference does not stop the next one from being added.
    const bool documentsFound =
        g5r_fdt_read_capture_documents(object, record) == 0 && record.documents.size() > 0;
    for (std::size_t i = 0; i < object->references.size(); ++i) {
        int status = -1;
        // Following a link can change the current document, so it is put back before each
        // reference is resolved.
        scope.Restore();
        const g5r_SpecObject* target =
            g5r_spec_get_linked_object_at(object, static_cast<int>(i), false, status);
        if (target == nullptr) {
            if (!documentsFound) g5r_fdt_add_capture_document(object->references[i], record);
            continue;
        }
        std::string catalogue;
        std::int32_t type = -1;
        if (g5r_spec_object_get_type(target, catalogue, type) != 0 ||
            catalogue != "ProductModel.feat" || g5r_fdt_connector_list() == nullptr)
            continue;
        Kit_SmartPtr<Kit_ConnectorPart> part;
        const Kit_StatusValue built = g5r_fdt_build_connector_part(target, document, part);
        // The parts take their names and places from the product again.
        g5r_fdt_reader_product_context(1);
        if (built != 0 || !part) continue;
        // Several references can lead to the same listed part, so its id is recorded once.
        if (std::find(record.connectors.begin(), record.connectors.end(), part->GetId()) ==
            record.connectors.end())
            record.connectors.push_back(part->GetId());
    }
}

}  // namespace

// Returns -1 only when there is no CaptureBloc attribute; a block of another kind gives 0 and adds
// nothing. If the name occurs more than once, the last attribute is used.
Kit_StatusValue g5r_fdt_read_capture_documents(const g5r_SpecObject* object,
                                               g5r_FdtCaptureRecord& record)
{
    const g5r_SpecAttribute* attribute = nullptr;
    for (const auto& candidate : object->attributes)
        if (candidate && candidate->name && candidate->name->text == "CaptureBloc")
            attribute = candidate.get();
    if (attribute == nullptr) return -1;
    if (attribute->kind != 39) return 0;
    for (const g5r_SpecValue& block : attribute->values) {
        if (block.kind != g5r_kValueNested || !block.nested) continue;
        for (const g5r_SpecValue& value : block.nested->values)
            if (value.kind == g5r_kValueReference && value.reference)
                g5r_fdt_add_capture_document(*value.reference, record);
    }
    return 0;
}

// Entries are unique by document name and object number together: objects 12 and 15 of one
// document make two entries, while a second reference to 12 adds nothing and still returns 0. A
// uuid missing from the document table gives -1.
Kit_StatusValue g5r_fdt_add_capture_document(const g5r_SpecReference& reference,
                                             g5r_FdtCaptureRecord& record)
{
    const std::int32_t number = g5r_docref_find_by_uuid(reference.uuid);
    if (number < 0) return -1;
    Kit_UUID uuid;
    const Kit_string name(g5r_docref_get_name(number, uuid).c_str());
    for (const auto& [known, object] : record.documents)
        if (known == name && object == reference.objectNumber) return 0;
    record.documents.push_back({name, reference.objectNumber});
    return 0;
}

Kit_StatusValue g5r_FdtEngine::read_capture_at(int index, g5r_FdtCaptureRecord& record)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= captures.size()) return -1;
    const g5r_FdtDocumentScope scope;
    // The capture's own document is selected before read_capture, which takes its document from
    // the scope it opens on entry. An index past the end of captureDocuments, or a negative entry
    // there, leaves the current document in use.
    if (static_cast<std::uint32_t>(index) < captureDocuments.size() &&
        captureDocuments[static_cast<std::size_t>(index)] >= 0)
        g5r_spec_select_reader(captureDocuments[static_cast<std::size_t>(index)], 0);
    return read_capture(captures[static_cast<std::size_t>(index)], record);
}

// Fills the record and appends it to captureRecords; a null object returns -1 and appends nothing.
// The lists are added to without being cleared, and hasView keeps its value when there is no view
// block, so the caller should pass a fresh record.
Kit_StatusValue g5r_FdtEngine::read_capture(const g5r_SpecObject* object,
                                            g5r_FdtCaptureRecord& record)
{
    if (object == nullptr) return -1;
    const g5r_FdtDocumentScope scope;
    record.specId = object->objectId;
    read_alias_attributes(object, record.name);
    record.shown = g5r_fdt_object_hidden(object) ? 0 : 1;

    for (const auto& attribute : object->linkAttributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
            int entry = -1;
            // An annotation is stored as its entry index. Other links count only if they are
            // constructed geometry, stored by construction number, or 0 when the map has none; the
            // rest are ignored.
            if (find_entry(value.object, entry) == 0) {
                record.annotations.push_back(entry);
            } else if (constructed_geometry_type(value.object) != 0) {
                const auto found = constructionNumberMap.find(value.object->objectId);
                record.constructionNumbers.push_back(
                    found != constructionNumberMap.end() ? found->second : 0);
            }
        }
    }

    g5r_CameraRecord camera;
    record.cameraRead = 0;
    for (std::size_t i = 0; i < object->references.size(); ++i) {
        int status = -1;
        const g5r_SpecObject* target =
            g5r_spec_get_linked_object_at(object, static_cast<int>(i), false, status);
        if (target == nullptr) continue;
        int read = -1;
        g5r_spec_read_camera(read, target, camera);
        if (read == 0) record.cameraRead = 1;
    }
    // The camera links may have left another document current, and ReadProductCapture takes the
    // current document for the parts it builds.
    scope.Restore();

    const g5r_SpecAttribute* cache = g5r_fdt_nested(object, "CacheCam");
    const g5r_SpecValue* cacheValue = g5r_fdt_entry(cache, 0, g5r_kValueInteger);
    const std::int32_t cached = cacheValue != nullptr ? cacheValue->integer : -1;
    const g5r_SpecValue* stored = g5r_fdt_value(object, "CacheCam", 1, g5r_kValueNested);
    // The cached camera is only a fallback: the flag must be 1, no reference may have given a
    // camera, and the block must hold exactly 14 values. cameraRead stays 0 in this case.
    if (cached == 1 && record.cameraRead == 0 && stored != nullptr &&
        stored->nested->ValueCount() == 14) {
        double v[14] = {};
        for (int i = 0; i < 14; ++i) {
            const g5r_SpecValue* real = g5r_fdt_entry(stored->nested.get(), i, g5r_kValueReal);
            v[i] = real != nullptr ? real->real : 0.0;
        }
        // Values 3 to 5 are read but not used, so the zenith starts at 6. A missing real counts as
        // 0.
        camera.origin = Kit_pnt(v[0], v[1], v[2]);
        camera.zenith = Kit_vec(v[6], v[7], v[8]);
        camera.target = Kit_vec(v[9], v[10], v[11]);
        camera.viewAngle = v[12];
        camera.zoom = v[13];
    }
    record.camera = camera;
    // Must follow the copy of the camera, which would overwrite it. It is -1 when CacheCam holds
    // no integer.
    record.camera.secondId = cached;
    // Only the lowest bit counts: flags of 5 give 1, flags of 4 give 0. It is set before the part
    // and product readers run, because both stop early unless the mode is 1.
    record.viewMode = object->graphicProps ? (object->graphicProps->visuFlags & 0x01) : 0;
    if (kind == 2)
        ReadPartCapture(object, scope.Document(), record);
    else if (kind == 1)
        ReadProductCapture(object, record);

    const g5r_SpecAttribute* viewBlock = g5r_fdt_nested(object, "CaptureViewBloc");
    record.viewIndex = -1;
    if (viewBlock != nullptr) {
        const g5r_SpecValue* has = g5r_fdt_entry(viewBlock, 2, g5r_kValueInteger);
        record.hasView = has != nullptr && has->integer != 0 ? 1 : 0;
    }
    if (record.hasView == 1) {
        for (const auto& attribute : object->linkAttributes) {
            const g5r_SpecValue* first =
                attribute ? g5r_fdt_entry(attribute.get(), 0, g5r_kValueObjectLink) : nullptr;
            if (first == nullptr || first->object->references.empty()) continue;
            // The view is found in two steps: the linked object's first reference gives an object
            // number, which is then looked up among the views. If that number is 57 and views[2]
            // has object id 57, viewIndex becomes 2. Without a match hasView stays 1 and viewIndex
            // stays -1.
            const std::int32_t wanted = first->object->references.front().objectNumber;
            for (std::size_t v = 0; v < views.size(); ++v) {
                if (views[v] != nullptr && views[v]->object != nullptr &&
                    views[v]->object->objectId == wanted) {
                    record.viewIndex = static_cast<std::int32_t>(v);
                    break;
                }
            }
            if (record.viewIndex >= 0) break;
        }
    }
    captureRecords.push_back(record);
    return 0;
}
