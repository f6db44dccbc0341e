/*
 * Turns the scene streams of the current container into g5r_NewScene objects and maps from
 * component key names to tree nodes. g5r_scene_read takes the new scenes first, building each tree
 * from nested product data, then the work scenes, whose trees come from running the product reader
 * over a second stream. A scene's place in the list is also its cache key, so list and map must be
 * filled in step. Object lookups use the spec reader selected last, so a stream is selected before
 * its objects are fetched. Caches hold plain pointers into trees the scenes own.
 */
#include "kit/assembly/g5r_scene_reading.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_reading_session.h"
#include "kit/product/g5r_product_components.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

// Scene component data nests products in products; a file may nest them
// without end or share one object below many parents, so depth and the
// number of components made are bounded.
constexpr int kMaxComponentDepth = 256;
// 1 << 16 is 65536. A scene's counter starts at 1, so its keys run from "1" to "65535" at most.
constexpr std::int32_t kMaxSceneComponents = 1 << 16;
// Bounds new and work scenes together, not each kind by itself.
constexpr std::int32_t kMaxScenes = 4096;
constexpr int kDocumentProduct = 2;

void Report(std::int64_t object, const std::string& message)
{
    kit_reading_diagnostics().Report(Kit_Severity::Warning, "scenes", 0, object, message);
}

// The current spec reader comes back when the scope ends.
struct CurrentReaderScope {
    // Taken when the scope object is made, so the object has to stand before the first Select,
    // which changes the current reader.
    G5r_SpecReader* previous = g5r_spec_current_reader();
    CurrentReaderScope() = default;
    CurrentReaderScope(const CurrentReaderScope&) = delete;
    CurrentReaderScope& operator=(const CurrentReaderScope&) = delete;
    ~CurrentReaderScope() { g5r_spec_state().current = previous; }
};

// Reading work scenes runs the product reader, which uses the product read
// state (trees, counters, paths, register, name cache) as its own. The
// state of the read that asked for the scenes is set aside and comes back
// whole, so the scenes neither see nor change it.
class ProductStateScope {
public:
    // The members still hold their empty start values here, so the swap parks the caller's state
    // in them and leaves a blank state for the scene read.
    ProductStateScope() { Swap(); }
    ~ProductStateScope()
    {
        // The register and name cache made by the scene read are freed before the caller's come
        // back. Its raw tree pointers end up in the members and are dropped without a delete,
        // since the scenes own their trees.
        g5r_ProductReadState& state = g5r_product_read_state();
        state.register_.reset();
        state.nameCache.reset();
        Swap();
    }
    ProductStateScope(const ProductStateScope&) = delete;
    ProductStateScope& operator=(const ProductStateScope&) = delete;

private:
    // Swapping twice restores everything, so constructor and destructor share this. A new field of
    // g5r_ProductReadState that the product reader changes needs a line here and a member with the
    // empty start value, or the scene read would alter the caller's copy.
    void Swap()
    {
        g5r_ProductReadState& state = g5r_product_read_state();
        std::swap(state.productTree, productTree_);
        std::swap(state.currentTree, currentTree_);
        std::swap(state.readDepth, readDepth_);
        std::swap(state.mergeLevel, mergeLevel_);
        std::swap(state.assemblyRootPath, assemblyRootPath_);
        std::swap(state.searchRoot, searchRoot_);
        std::swap(state.rootDirectory, rootDirectory_);
        std::swap(state.register_, register_);
        std::swap(state.nameCache, nameCache_);
        std::swap(state.componentNesting, componentNesting_);
        std::swap(state.componentsRead, componentsRead_);
        std::swap(state.openDocuments, openDocuments_);
    }

    g5r_ProductTree* productTree_ = nullptr;
    g5r_ProductTree* currentTree_ = nullptr;
    std::int32_t readDepth_ = 0;
    std::int32_t mergeLevel_ = 0;
    std::unique_ptr<std::string> assemblyRootPath_;
    std::unique_ptr<std::string> searchRoot_;
    std::unique_ptr<std::string> rootDirectory_;
    decltype(g5r_ProductReadState::register_) register_;
    std::unique_ptr<std::map<std::string, g5r_ProductTree*>> nameCache_;
    int componentNesting_ = 0;
    std::int32_t componentsRead_ = 0;
    std::vector<std::string> openDocuments_;
};

// Value index as an integer of the kinds that hold one (integer, byte,
// signed byte); false for any other kind.
bool Small(const g5r_SpecAttribute* attribute, int index, std::int32_t& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    if (value == nullptr) return false;
    switch (value->kind) {
        case g5r_kValueInteger:
            out = value->integer;
            return true;
        // The same byte reads differently by kind: 0xFF gives 255 here and -1 in the signed case
        // below.
        case g5r_kValueCharacter:
            out = value->integer & 0xFF;
            return true;
        case g5r_kValueBoolean:
            out = static_cast<std::int8_t>(value->integer & 0xFF);
            return true;
        default:
            return false;
    }
}

// The placement a "Position" of twelve doubles gives: three axes, then the
// origin.
bool ReadPosition(const g5r_SpecObject* object, Kit_transfo& placement)
{
    const g5r_SpecAttribute* position = g5r_product_attribute(object, "Position");
    if (position == nullptr || position->ValueCount() < 12) return false;
    double v[12];
    for (int i = 0; i < 12; ++i) {
        if (g5r_spec_attribute_get_value(position, i, g5r_kValueReal) != 1) return false;
        v[i] = g5r_spec_attribute_get_entry(position, i)->real;
    }
    // All twelve values are in v by now, so a "Position" that is short or holds something other
    // than a real leaves the caller's placement untouched. Values 1 0 0, 0 1 0, 0 0 1, 5 0 0 give
    // a plain shift by 5 along x.
    placement = Kit_transfo();
    placement.SetX(v[0], v[1], v[2]);
    placement.SetY(v[3], v[4], v[5]);
    placement.SetZ(v[6], v[7], v[8]);
    placement.SetOrigin(v[9], v[10], v[11]);
    placement.SetScale(1.0);
    return true;
}

// The show value of a graphic record as the product readers take it: 1
// shown, 0 hidden, 255 unset.
std::uint8_t ShowValue(const g5r_GraphicProps& record)
{
    // Unset has to be tested first, because the line below would turn 255 into shown.
    if (record.blanked == 255) return 255;
    return record.blanked == 1 ? 0 : 1;
}

// The overrides "OverloadedVisProp" selects from the object's graphic
// record.
void ApplyOverloadedDisplay(const g5r_SpecObject& object, V5_Component& component)
{
    // Each bit selects one value on its own. Flags 0x24, which is 0x20 and 0x04, take the show
    // value and the thickness and leave line type and colour as they are.
    std::int32_t flags = 0;
    if (!Small(g5r_product_attribute(&object, "OverloadedVisProp"), 0, flags)) return;
    g5r_ComponentGraphics* graphics = component.Graphics();
    if (!object.graphicProps || graphics == nullptr) return;
    const g5r_GraphicProps& record = *object.graphicProps;
    if (flags & 0x20) {
        // With the bit set but the record's show value unset, the component ends up hidden, not at
        // its former value.
        graphics->shown = 0;
        const std::uint8_t show = ShowValue(record);
        if (show != 255) graphics->shown = show;
    }
    if (flags & 0x08) {
        graphics->graphicValueA = -1;
        if (record.lineType != -1) graphics->graphicValueA = record.lineType;
    }
    if (flags & 0x04) {
        graphics->graphicValueB = -1;
        // The cast makes a stored 255 into -1, which counts as no thickness, so graphicValueB
        // keeps the -1 just set.
        const std::int32_t second = static_cast<std::int8_t>(record.thickness);
        if (second != -1) graphics->graphicValueB = second;
    }
    if (flags & 0x01)
        graphics->colour = Kit_RGB(record.red, record.green, record.blue, record.alpha);
}

// The scene values of one product data object on its component.
void ReadComponentValues(const g5r_SpecObject& object, V5_Component& component)
{
    component.name = g5r_product_object_name(&object);
    Kit_transfo placement;
    // Without a full position the component keeps the transfo it was made with, and component "1"
    // is not marked here.
    if (ReadPosition(&object, placement)) {
        component.SetTransfo(placement);
        if (component.keyName == "1") component.sceneMarked = 1;
    }
    std::int32_t activation = 0;
    const g5r_SpecAttribute* state = g5r_product_attribute(&object, "NodeActivation");
    if (g5r_spec_attribute_get_value(state, 0, g5r_kValueInteger) == 1 &&
        component.Graphics() != nullptr) {
        activation = g5r_spec_attribute_get_entry(state, 0)->integer;
        // Activation -1 leaves the 1 set here, so it counts as active; 0 overwrites it with 0.
        component.Graphics()->activated = 1;
        if (activation != -1)
            component.Graphics()->activated = static_cast<std::uint8_t>(activation);
    }
    ApplyOverloadedDisplay(object, component);
    // Only the first reference identifies the product component; without references the key and
    // uuid keep their start values.
    if (!object.references.empty()) {
        component.objectKey = {-1, object.references.front().objectNumber};
        component.documentUuid = object.references.front().uuid;
    }
}

// What the levels of one recursive walk share. The counter is the caller's own variable, so after
// the walk it holds the next unused number.
struct ComponentWalk {
    g5r_SceneNameCache* cache = nullptr;
    std::int32_t& counter;
    // The data objects from the scene's top down to the one being read: a
    // link back to one of them would loop.
    std::vector<const g5r_SpecObject*> path;
    // Set when a limit or a loop left data out. It ends as the -1 of g5r_scene_read_components,
    // while the components already made stay in the tree.
    bool refused = false;
};

// Walks depth first and numbers a value before going below it. For a top object A with children B
// and C, where B has a child D, the keys are A "1", B "2", D "3", C "4". The node made for an
// object is the slot for its children. With a null slot no component is kept, but the counter
// still moves on.
void ReadComponents(const g5r_SpecAttribute* attribute, g5r_ProductTree* slot, ComponentWalk& walk)
{
    if (attribute == nullptr) return;
    // The path is empty at the top level and one longer at each level below, so its size is the
    // depth.
    if (walk.path.size() >= static_cast<std::size_t>(kMaxComponentDepth)) {
        Report(walk.path.back()->objectId, "scene product data nested deeper than " +
                                               std::to_string(kMaxComponentDepth) +
                                               "; the rest is left out");
        walk.refused = true;
        return;
    }
    for (int i = 0; i < attribute->ValueCount(); ++i) {
        // The counter never goes back, so once the limit is reached the outer levels also stop at
        // their next value.
        if (walk.counter >= kMaxSceneComponents) {
            Report(-1, "a scene with more than " + std::to_string(kMaxSceneComponents) +
                           " components; the rest is left out");
            walk.refused = true;
            return;
        }
        // The number is spent before the value is checked, so a missing object or one without
        // "ChildPrdData" leaves a gap in the keys. Moving the increment below the checks would
        // shift the keys of later components.
        const std::string key = std::to_string(walk.counter++);
        const g5r_SpecObject* object = g5r_product_linked(attribute, i);
        if (object == nullptr) continue;
        // Only the objects above this one are compared. An object shared by two parents is no
        // loop: it is read once below each, with its own component and key each time.
        if (std::find(walk.path.begin(), walk.path.end(), object) != walk.path.end()) {
            Report(object->objectId, "scene product data links back to itself; not followed");
            walk.refused = true;
            continue;
        }
        const g5r_SpecAttribute* children = g5r_product_attribute(object, "ChildPrdData");
        // A component whose object lists no children is not in the tree.
        if (children == nullptr) continue;
        auto component = std::make_unique<V5_Component>();
        component->keyName = key;
        ReadComponentValues(*object, *component);
        // The number of children listed, which can be higher than the number of child nodes made,
        // since some values may be skipped.
        component->componentCount = children->ValueCount();
        g5r_ProductTree* node = slot;
        if (slot != nullptr) {
            // Component "1" becomes the value of the slot itself instead of a child, which happens
            // only when the caller starts the counter at 1. The new value is in place before the
            // old one is freed.
            if (key == "1") {
                V5_Component* previous = slot->value;
                slot->value = component.release();
                g5r_asm_free_component_node(&previous);
            } else {
                node = new g5r_ProductTree(component.release());
                // The child index is the value's position in the attribute, so skipped values do
                // not move their later siblings down.
                slot->set_child(static_cast<std::uint32_t>(i), node);
            }
            if (walk.cache != nullptr) (*walk.cache)[key] = node;
        }
        if (children->ValueCount() > 0) {
            // The object is on the path only while its children are read. The pop must match the
            // push, or siblings would be taken for loops.
            walk.path.push_back(object);
            ReadComponents(children, node, walk);
            walk.path.pop_back();
        }
    }
}

// The name of a new scene: its "PersistentName" text; an empty name when
// that holds something else; "Scene." and its number without one.
Kit_string NewSceneName(const g5r_SpecObject& object)
{
    const g5r_SpecAttribute* persistent = g5r_product_attribute(&object, "PersistentName");
    if (persistent == nullptr)
        return Kit_string(("Scene." + std::to_string(object.headerNumber)).c_str());
    if (g5r_spec_attribute_get_value(persistent, 0, g5r_kValueString) == 1)
        return Kit_string(g5r_spec_attribute_get_entry(persistent, 0)->string->wide.c_str());
    return Kit_string("");
}

// The object id a "SceneRoot" carries: a reference's object number, an
// object number or a link's target.
bool SceneRoot(const g5r_SpecObject& object, std::int32_t& id)
{
    const g5r_SpecAttribute* root = g5r_product_attribute(&object, "SceneRoot");
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(root, 0);
    if (value == nullptr) return false;
    if (value->kind == g5r_kValueReference && value->reference) {
        id = value->reference->objectNumber;
        return true;
    }
    if (value->kind == g5r_kValueObjectNumber) {
        id = value->integer;
        return true;
    }
    if (value->kind == g5r_kValueObjectLink && value->object != nullptr) {
        id = value->object->objectId;
        return true;
    }
    return false;
}

// Null when the current container has no stream of that type; callers treat that as nothing to
// read.
g5r_ContainerStream* SceneStream(std::int32_t type)
{
    return g5r_container_find_stream(g5r_container_get_current(), type);
}

// On success the selected reader stays current for the object lookups that follow. Putting the old
// one back is left to the CurrentReaderScope in g5r_scene_read.
bool Select(const g5r_ContainerStream& stream)
{
    if (g5r_spec_select_reader(stream.id, kDocumentProduct) == 0) return true;
    Report(-1, "the scene stream of type " + std::to_string(stream.streamType) +
                   " holds no readable spec data");
    return false;
}

// The work scenes of stream 78 with their trees from stream 79, after the
// new scenes in the list.
int ReadWorkScenes(g5r_SceneList& list, g5r_SceneCacheMap& caches,
                   const g5r_ContainerStream& workStream)
{
    // Has to come before the create calls below, so that they work on the blank state and not on
    // that of the read in progress.
    ProductStateScope productState;
    g5r_root_dir_create();
    g5r_asm_root_path_create();
    g5r_asm_component_map_create();
    g5r_SceneList work;
    // Moves the work scenes behind the new ones. It runs last on both ways out that follow the
    // walk, because the cache index below relies on list.size() still being the number of new
    // scenes.
    const auto keep = [&list, &work] {
        for (std::unique_ptr<g5r_NewScene>& scene : work) list.push_back(std::move(scene));
    };
    if (!Select(workStream)) return 1;
    const std::int32_t count = g5r_spec_get_object_count();
    for (std::int32_t id = 0; id < count; ++id) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || object == nullptr) continue;
        if (g5r_product_attribute(object, "SceneRoot") == nullptr) continue;
        if (list.size() + work.size() >= static_cast<std::size_t>(kMaxScenes)) {
            Report(id, "more than " + std::to_string(kMaxScenes) + " scenes; the rest is left out");
            break;
        }
        std::unique_ptr<g5r_NewScene> scene;
        // No name cache is passed, because a work scene's cache is built later from its product
        // tree.
        g5r_scene_read_scene(object, scene, nullptr, g5r_kWorkSceneStream);
        work.push_back(std::move(scene));
    }
    const g5r_ContainerStream* productStream = SceneStream(g5r_kWorkSceneProductStream);
    if (!work.empty() && productStream != nullptr) {
        // From here ids are looked up in the product stream. Only the rootObjectId numbers carry
        // over from the first stream. On failure the scenes are still kept, without their
        // products.
        if (!Select(*productStream)) {
            keep();
            return 1;
        }
        for (std::size_t j = 0; j < work.size(); ++j) {
            g5r_SpecObject* product = nullptr;
            const std::int32_t rootId = work[j]->rootObjectId;
            if (g5r_spec_get_object(product, rootId) != 1 || product == nullptr) {
                Report(rootId, "a work scene's product is not in its stream; the scene is empty");
                continue;
            }
            // The cache index is the place the scene will have after keep: with 3 new scenes, work
            // scene 1 gets cache index 4.
            g5r_scene_read_work_product(product, work, caches,
                                        static_cast<std::int32_t>(list.size() + j),
                                        static_cast<std::int32_t>(j));
        }
    }
    keep();
    return 0;
}

}  // namespace

int g5r_scene_read_all(const std::string& /*documentPath*/)
{
    // The old caches go before g5r_scene_read replaces the old list, so no cache outlives the
    // trees it points into.
    g5r_SceneState& state = g5r_scene_state();
    state.caches = std::make_unique<g5r_SceneCacheMap>();
    return g5r_scene_read(state.list, *state.caches);
}

int g5r_scene_read(std::unique_ptr<g5r_SceneList>& slot, g5r_SceneCacheMap& caches)
{
    slot = std::make_unique<g5r_SceneList>();
    g5r_SceneList& list = *slot;
    CurrentReaderScope reader;
    // Taken once, before any Select changes the current reader, so both stream checks use the same
    // value.
    const std::int32_t version = g5r_spec_get_current_version();
    if (const g5r_ContainerStream* stream = SceneStream(g5r_kNewSceneStream)) {
        // This return also skips the work scenes, which the check further down refuses for the
        // same versions, 9 and lower.
        if (version < 10) return 0;
        if (!Select(*stream)) return 1;
        std::int32_t index = 0;
        g5r_SpecObject* object = nullptr;
        // Each search starts after the object found last, so the walk ends.
        while (g5r_spec_find_object_by_name(object, "CATNewSceneFeat", index) == 1 &&
               object != nullptr) {
            if (list.size() >= static_cast<std::size_t>(kMaxScenes)) {
                Report(index,
                       "more than " + std::to_string(kMaxScenes) + " scenes; the rest is left out");
                break;
            }
            auto cache = std::make_unique<g5r_SceneNameCache>();
            std::unique_ptr<g5r_NewScene> scene;
            g5r_scene_read_scene(object, scene, cache.get(), g5r_kNewSceneStream);
            // The size before push_back is the index the scene is about to get. New scenes get a
            // cache entry even when it is empty.
            caches[static_cast<std::int32_t>(list.size())] = std::move(cache);
            list.push_back(std::move(scene));
            ++index;
        }
    }
    const g5r_ContainerStream* work = SceneStream(g5r_kWorkSceneStream);
    if (work == nullptr || version <= 9) return 0;
    return ReadWorkScenes(list, caches, *work);
}

int g5r_scene_read_scene(const g5r_SpecObject* object, std::unique_ptr<g5r_NewScene>& out,
                         g5r_SceneNameCache* cache, std::int32_t containerType)
{
    // Made before the null check, so even a -1 result leaves the caller a scene with an empty
    // tree.
    out = std::make_unique<g5r_NewScene>();
    g5r_NewScene& scene = *out;
    scene.componentTree = new g5r_ProductTree();
    if (containerType == g5r_kWorkSceneStream) scene.SetIsNewScene(0);
    if (object == nullptr) return -1;

    if (const g5r_SpecObject* camera =
            g5r_product_linked(g5r_product_attribute(object, "SceneCamera"), 0)) {
        auto record = std::make_unique<g5r_CameraRecord>();
        const std::string cameraName = g5r_product_object_name(camera);
        if (!cameraName.empty()) record->name = Kit_string(cameraName.c_str());
        int status = -1;
        g5r_spec_read_camera(status, camera, *record);
        // A camera that could not be read is dropped whole, so scene.camera is either complete or
        // null.
        if (status == 0) scene.camera = std::move(record);
    }
    if (const g5r_SpecAttribute* image = g5r_product_attribute(object, "SceneImage")) {
        std::vector<std::uint8_t> bytes;
        std::int32_t count = 0;
        g5r_scene_copy_image_bytes(image, bytes, count);
        scene.SetImage(std::move(bytes));
        // The count without the zero byte that g5r_scene_copy_image_bytes adds: 3 values give 4
        // bytes and an imageSize of 3.
        scene.imageSize = count;
    }
    std::int32_t mode = 0;
    // Only the lowest bit counts: 3 gives mode 1 and 2 gives mode 0. Without a readable value the
    // mode stays 255.
    if (Small(g5r_product_attribute(object, "SceneMode"), 0, mode)) scene.mode = (mode & 1) ? 1 : 0;
    std::int32_t root = -1;
    if (SceneRoot(*object, root)) scene.rootObjectId = root;
    const g5r_SpecAttribute* data = g5r_product_attribute(object, "ScenePrdData");
    if (data != nullptr && data->ValueCount() > 0) {
        // Starting at 1 makes the first value the root of the scene's tree. The -1 result is not
        // passed on; a partly read tree is kept.
        std::int32_t counter = 1;
        g5r_scene_read_components(data, scene.componentTree, cache, counter);
    }
    if (containerType == g5r_kWorkSceneStream) {
        const std::string name = g5r_product_object_name(object);
        if (!name.empty()) scene.name = Kit_string(name.c_str());
    } else {
        scene.name = NewSceneName(*object);
    }
    return 0;
}

int g5r_scene_read_components(const g5r_SpecAttribute* attribute, g5r_ProductTree* slot,
                              g5r_SceneNameCache* cache, std::int32_t& counter)
{
    ComponentWalk walk{cache, counter, {}, false};
    ReadComponents(attribute, slot, walk);
    return walk.refused ? -1 : 0;
}

// Replaces the process-wide product tree with the scene's and does not put it back. ReadWorkScenes
// guards against that with its ProductStateScope; another caller needs one as well.
int g5r_scene_read_work_product(const g5r_SpecObject* object, g5r_SceneList& work,
                                g5r_SceneCacheMap& caches, std::int32_t cacheIndex,
                                std::int32_t index)
{
    if (object == nullptr || index < 0 || static_cast<std::size_t>(index) >= work.size() ||
        !work[static_cast<std::size_t>(index)])
        return -1;
    g5r_NewScene& scene = *work[static_cast<std::size_t>(index)];
    if (scene.componentTree == nullptr) scene.componentTree = new g5r_ProductTree();
    // The previous work scene may have left other values, so each product read starts again from
    // zero.
    g5r_asm_set_read_depth(0);
    g5r_asm_set_merge_level(0);
    // Filled only while empty, so later scenes of the same read reuse it. A file "/a/b" gives
    // "/a/"; a bare file name leaves it empty.
    if (std::string* root = g5r_root_dir_get(); root != nullptr && root->empty()) {
        const char* current = kit_current_file_name().c_str();
        const std::filesystem::path file(current != nullptr ? current : "");
        const std::string folder = file.parent_path().string();
        *root = folder.empty() ? std::string() : folder + "/";
    }
    g5r_asm_set_root_path("", "");
    std::int32_t counter = -1;
    int merge = 0;
    std::string text;
    g5r_product_read_components(scene.componentTree, "", "", object->objectId, "", 0, counter,
                                merge, text);
    g5r_ProductTree* tree = scene.componentTree;
    if (tree->value != nullptr) tree->value->sceneMarked = 1;
    // The map fill is given no tree, so the scene's tree has to be the product tree before it
    // runs.
    g5r_set_product_tree(tree);
    auto cache = std::make_unique<g5r_SceneNameCache>();
    g5r_asm_fill_node_map(*cache);
    // A scene without named nodes gets no entry, so a lookup in the map must allow for a missing
    // index.
    if (!cache->empty()) caches[cacheIndex] = std::move(cache);
    return 0;
}

int g5r_scene_copy_image_bytes(const g5r_SpecAttribute* attribute, std::vector<std::uint8_t>& bytes,
                               std::int32_t& count)
{
    count = attribute != nullptr ? attribute->ValueCount() : 0;
    bytes.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t value = 0;
        // A value of another kind leaves its byte 0, so later bytes keep their positions. A signed
        // -1 is stored as 255.
        if (Small(attribute, i, value)) bytes[static_cast<std::size_t>(i)] = value & 0xFF;
    }
    return 0;
}

// Frees only the maps; the nodes they point to belong to the trees and stay.
void g5r_scene_free_maps()
{
    g5r_SceneState& state = g5r_scene_state();
    state.caches.reset();
    state.productCache.reset();
}
