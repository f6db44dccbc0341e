#include "kit/cgm/g5r_cgm_object_table.h"

#include <algorithm>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/spec/g5r_spec_cst_load.h"
#include "kit/spec/g5r_spec_link_state.h"

// The spec layer names the few types it looks at itself (it sits below
// this folder): they must be the table's.
static_assert(g5r_kCgmBody == g5r_CgmType::Body && g5r_kCgmVertex == g5r_CgmType::Vertex &&
              g5r_kCgmEdge == g5r_CgmType::Edge && g5r_kCgmFace == g5r_CgmType::Face &&
              g5r_kCgmLoop == g5r_CgmType::Loop && g5r_kCgmLump == g5r_CgmType::Lump);

namespace {

g5r_CgmReader* Reader() { return g5r_current_cgm_reader(); }

g5r_CgmObject* Find(std::int32_t key)
{
    const g5r_CgmReader* reader = Reader();
    return reader != nullptr ? reader->FindObject(key) : nullptr;
}

}  // namespace

std::int32_t g5r_CgmSpecTable::GetObjectCount() const
{
    const g5r_CgmReader* reader = Reader();
    if (reader == nullptr) return 0;
    return static_cast<std::int32_t>(std::min<std::size_t>(reader->objects.size(), 0x7FFFFFFE)) + 1;
}

std::int32_t g5r_CgmSpecTable::GetObjectKey(std::int32_t index) const
{
    const g5r_CgmReader* reader = Reader();
    if (reader == nullptr || index < 0 || index >= GetObjectCount()) return -1;
    if (index == 0) return 0;
    return reader->objects[static_cast<std::size_t>(index - 1)]->key;
}

std::int32_t g5r_CgmSpecTable::FindObject(std::int32_t key) const
{
    const g5r_CgmReader* reader = Reader();
    if (reader == nullptr) return -1;
    // The reader keeps its table sorted by key; entries never filled hold
    // type -1 and are no object.
    auto at = std::lower_bound(reader->objects.begin(), reader->objects.end(), key,
                               [](const auto& object, std::int32_t k) { return object->key < k; });
    for (; at != reader->objects.end() && (*at)->key == key; ++at) {
        if ((*at)->type != -1) return static_cast<std::int32_t>(at - reader->objects.begin()) + 1;
    }
    return key == 0 ? 0 : -1;
}

std::int32_t g5r_CgmSpecTable::GetObjectType(std::int32_t key) const
{
    const g5r_CgmObject* object = Find(key);
    return object != nullptr ? object->type : -1;
}

std::int32_t g5r_CgmSpecTable::GetChildCount(std::int32_t key) const
{
    const g5r_CgmObject* object = Find(key);
    return object != nullptr ? static_cast<std::int32_t>(object->children.size()) : 0;
}

std::int32_t g5r_CgmSpecTable::GetChild(std::int32_t key, std::int32_t index) const
{
    const g5r_CgmObject* object = Find(key);
    if (object == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= object->children.size()) {
        return -1;
    }
    return object->children[static_cast<std::size_t>(index)];
}

int g5r_CgmSpecTable::SetObjectHidden(std::int32_t key, std::uint8_t state)
{
    g5r_CgmObject* object = Find(key);
    if (object == nullptr) return g5r_kCgmKeyAbsent;
    object->visibility = state;
    return 0;
}

std::int32_t g5r_CgmSpecTable::GetModelerVersion() const { return g5r_cgm_get_modeler_version(); }

std::u16string g5r_CgmSpecTable::GetName(std::int32_t key) const
{
    const g5r_CgmObject* object = Find(key);
    return object != nullptr ? object->name : std::u16string();
}

void g5r_CgmSpecTable::SetName(std::int32_t key, const std::u16string& name)
{
    if (g5r_CgmObject* object = Find(key)) object->name = name;
}

void g5r_CgmSpecTable::SetReferenceKind(std::int32_t key, std::int32_t kind)
{
    if (g5r_CgmObject* object = Find(key)) object->specRole = kind;
}

std::int32_t g5r_CgmSpecTable::GetReferenceKind(std::int32_t key) const
{
    const g5r_CgmObject* object = Find(key);
    return object != nullptr ? object->specRole : -1;
}

void g5r_CgmSpecTable::SetMark(std::int32_t key, std::int8_t mark)
{
    if (Find(key) != nullptr) marks_[key] = mark;
}

std::int8_t g5r_CgmSpecTable::GetMark(std::int32_t key) const
{
    const auto found = marks_.find(key);
    return found != marks_.end() ? found->second : 0;
}

void g5r_CgmSpecTable::ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props)
{
    pending_.push_back({key, props});
}

void g5r_CgmSpecTable::ResolveGraphicProps() { ApplyPending(); }

namespace {

// The objects a feature's graphic values land on: points, clouds, vertices,
// edges and faces. Of them only a vertex hands the values on to what it
// holds; every other object hands them on to its children untouched.
bool TakesValues(std::int32_t type)
{
    return type == g5r_CgmType::MacroPoint || type == g5r_CgmType::CloudBody ||
           type == g5r_CgmType::Vertex || type == g5r_CgmType::Edge || type == g5r_CgmType::Face;
}

bool HandsOn(std::int32_t type) { return !TakesValues(type) || type == g5r_CgmType::Vertex; }

}  // namespace

void g5r_CgmSpecTable::ApplyPending() const
{
    if (pending_.empty()) return;
    const g5r_CgmReader* reader = Reader();
    if (reader == nullptr) {
        pending_.clear();
        return;
    }
    // A record gives its layer and its colour each only when it has one (a
    // pass that gives colours leaves the layers an earlier pass gave); an
    // edge without a record colour takes the mesh colour. So each value is
    // settled on its own: from the last record that gives it back, an object
    // already reached was reached by a later record, and so was everything
    // below it: the walk stops there, and every object is visited once per
    // value for all the records. The walk reaches the same objects whatever
    // the value, and a hostile child graph cannot loop. Objects are marked
    // by their place in the reader's table.
    const std::size_t count = reader->objects.size() + 1;
    std::vector<std::uint8_t> reached(count);
    // The record that gave an object its colour in this batch, +1 (0: none).
    std::vector<std::uint32_t> colourFrom(count);
    enum class Value { Layer, Colour, MeshColour };
    const auto gives = [](const g5r_GraphicProps& props, Value value) {
        switch (value) {
            case Value::Layer:
                return props.layer != -1;
            case Value::Colour:
                return props.red != -1;
            case Value::MeshColour:
                return props.red == -1 && props.meshRed != -1;
        }
        return false;
    };
    std::vector<std::int32_t> stack;
    for (const Value value : {Value::Layer, Value::Colour, Value::MeshColour}) {
        std::fill(reached.begin(), reached.end(), 0);
        for (std::size_t r = pending_.size(); r-- > 0;) {
            const g5r_GraphicProps& given = pending_[r].props;
            if (!gives(given, value)) continue;
            stack.assign(1, pending_[r].key);
            while (!stack.empty()) {
                const std::int32_t at = stack.back();
                stack.pop_back();
                const std::int32_t index = FindObject(at);
                if (index <= 0 || reached[static_cast<std::size_t>(index)] != 0) continue;
                reached[static_cast<std::size_t>(index)] = 1;
                const g5r_CgmObject& object = *reader->objects[static_cast<std::size_t>(index - 1)];
                const std::int32_t type = object.type;
                if (TakesValues(type)) {
                    if (value == Value::Layer) {
                        props_[at].layer = given.layer;
                    } else if (value == Value::Colour) {
                        g5r_GraphicProps& props = props_[at];
                        props.red = given.red;
                        props.green = given.green;
                        props.blue = given.blue;
                        colourFrom[static_cast<std::size_t>(index)] =
                            static_cast<std::uint32_t>(r + 1);
                    } else if (type == g5r_CgmType::Edge &&
                               colourFrom[static_cast<std::size_t>(index)] <= r) {
                        // A later record's colour stays.
                        g5r_GraphicProps& props = props_[at];
                        props.red = given.meshRed;
                        props.green = given.meshGreen;
                        props.blue = given.meshBlue;
                    }
                }
                if (HandsOn(type)) {
                    stack.insert(stack.end(), object.children.rbegin(), object.children.rend());
                }
            }
        }
    }
    pending_.clear();
}

const g5r_GraphicProps* g5r_CgmSpecTable::GraphicProps(std::int32_t key) const
{
    ApplyPending();
    const auto found = props_.find(key);
    return found != props_.end() ? &found->second : nullptr;
}

void g5r_CgmSpecTable::ShowGraphicProps(std::int32_t key)
{
    ApplyPending();
    const auto found = props_.find(key);
    if (found != props_.end()) found->second.blanked = 0;
}

void g5r_CgmSpecTable::reset()
{
    pending_.clear();
    props_.clear();
    marks_.clear();
}

g5r_CgmSpecTable& g5r_cgm_spec_table()
{
    static g5r_CgmSpecTable table;
    return table;
}

void g5r_cgm_spec_table_install() { g5r_cgm_table_set(&g5r_cgm_spec_table()); }

namespace {

// The tessellation's colour of an object by its type.
int TessellationColour(const g5r_CgmSpecTable& table, std::int32_t id, std::int32_t type,
                       Kit_RGB& colour)
{
    const auto query = [&](int kind) {
        return table.tessellationColour ? table.tessellationColour(kind, id, colour)
                                        : g5r_kCgrNotLoaded;
    };
    if (table.GetModelerVersion() < 10) {
        return table.streamRecordColour ? table.streamRecordColour(id, colour) : g5r_kCgrNotLoaded;
    }
    switch (g5r_CgmType{type}) {
        case g5r_CgmType::Point:
        case g5r_CgmType::PointOnSurface:
        case g5r_CgmType::MacroPoint:
        case g5r_CgmType::PointOnCurves:
        case g5r_CgmType::VertexInFace:
        case g5r_CgmType::Vertex:
        case g5r_CgmType::VertexInVolume:
            return query(2);
        case g5r_CgmType::Wire:
        case g5r_CgmType::Edge:
            return query(1);
        case g5r_CgmType::Face: {
            const int status = query(0);
            if (status != g5r_kCgrNotLoaded) return status;
            const auto& faces = g5r_spec_link_state().faceColours;
            const auto found = faces.find(static_cast<std::uint32_t>(id));
            if (found == faces.end()) return status;
            colour = found->second;
            return 0;
        }
        case g5r_CgmType::CloudBody:
            return g5r_kCgrIdAbsent;
        default:
            return 0;
    }
}

}  // namespace

int g5r_cgm_read_object_color(std::int32_t id, Kit_RGB& colour, std::int32_t& layer)
{
    colour = Kit_RGB();
    layer = -1;
    const g5r_CgmObject* object = Find(id);
    if (object == nullptr) return g5r_kCgmKeyAbsent;
    const g5r_CgmSpecTable& table = g5r_cgm_spec_table();
    bool specColour = false;
    Kit_RGB feature;
    if (g5r_spec_is_loaded() == 1) {
        if (const g5r_GraphicProps* props = table.GraphicProps(id)) {
            if (props->layer != -1) layer = props->layer;
            feature = props->red == -1 ? Kit_RGB(210, 210, 255, 255)
                                       : Kit_RGB(props->red, props->green, props->blue, 255);
            specColour = true;
        }
    }
    const int status = TessellationColour(table, id, object->type, colour);
    if (specColour && status != 0) {
        colour = feature;
        return 0;
    }
    return status;
}
