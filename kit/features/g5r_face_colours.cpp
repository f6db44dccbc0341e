/*
 * Fills the shared face colour map with a colour per cell id, taken from the feature objects of
 * the part. g5r_face_colours_read walks the objects and hands each feature's label to
 * g5r_face_colour_resolve_label, which reads the label's support as a short location or, failing
 * that, as a long one. The location becomes text, the resolver hook turns text into ids, and
 * g5r_face_colour_apply_to_cells maps ids to cells through the current correspondence. Map and
 * hook live in the link state, so the hook must be set and a correspondence current before labels
 * can colour cells.
 */
#include "kit/features/g5r_face_colours.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/spec/g5r_brep_location_text.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

// The object value 0 of attribute name links to, or null.
const g5r_SpecObject* FirstLink(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1 ||
        g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink) != 1) {
        return nullptr;
    }
    return attribute->values.front().object;
}

std::vector<std::uint32_t> Resolve(std::int32_t featureId, const std::u16string& text)
{
    const auto& resolve = g5r_spec_link_state().resolveBrepLocation;
    // Without a resolver hook a location yields no ids; callers see an empty list, not an error.
    if (!resolve) return {};
    return resolve(featureId, text, std::u16string(), 0);
}

std::u16string Format(const char* format, std::uint32_t value, const std::u16string& tail = {})
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::u16string text(buffer, buffer + std::strlen(buffer));
    return text + tail;
}

// Whether an object's early type name, else its late type name, is one of
// the long location types.
bool IsLongLocation(const g5r_SpecObject* object)
{
    const char* name = nullptr;
    if (g5r_spec_object_get_early_type_name(object, name) != 1 || name == nullptr) {
        g5r_spec_object_get_late_type_name(object, name);
    }
    return name != nullptr && (std::strcmp(name, "CATEarlySpecBrpLocation") == 0 ||
                               std::strcmp(name, "BrpLocation") == 0);
}

// The body text of a long location from its "data" attribute.
std::u16string BodyText(const g5r_SpecObject* object)
{
    g5r_SpecAttribute* data = nullptr;
    if (g5r_spec_find_attribute(object, "data", data) != 1 || data->values.empty()) return {};
    const g5r_SpecAttribute* nested = data->values.front().nested.get();
    if (nested == nullptr) return {};
    const std::size_t c = nested->values.size();
    // When value 4 is an integer of at least 48, the integers from there on are the text itself,
    // one UTF-16 unit each: 65 then 66 gives "AB". Otherwise the first value is written in
    // hexadecimal, so 26 gives "*1A".
    if (c > 4 && nested->values[4].kind == g5r_kValueInteger && nested->values[4].integer >= 48) {
        std::u16string text;
        for (std::size_t i = 4; i < c; ++i) {
            if (nested->values[i].kind == g5r_kValueInteger) {
                text += static_cast<char16_t>(nested->values[i].integer & 0xFFFF);
            }
        }
        return text;
    }
    if (c > 0 && nested->values[0].kind == g5r_kValueInteger) {
        return Format("*%X", static_cast<std::uint32_t>(nested->values[0].integer));
    }
    return {};
}

const g5r_SpecObject* LinkOf(const g5r_SpecValue& value)
{
    return value.kind == g5r_kValueObjectLink ? value.object : nullptr;
}

// The builder with the objects on the current path, so a location that
// contains itself ends with -1 instead of recursing without end, and a
// budget of visits, so nested locations shared many times over cannot cost
// exponential time.
struct BuildWalk {
    std::set<const g5r_SpecObject*> path;
    int visits = 0;
};

int BuildText(const g5r_SpecObject* object, std::int32_t& featureId,
              std::vector<std::u16string>& texts, BuildWalk& walk)
{
    std::set<const g5r_SpecObject*>& path = walk.path;
    // The insert comes last because the path must not change when an earlier test fails. If the
    // object is already there, the entry belongs to an outer call, which erases it, so this return
    // must not.
    if (object == nullptr || path.size() >= static_cast<std::size_t>(g5r_kBrepLocationMaxDepth) ||
        ++walk.visits > g5r_kBrepLocationMaxVisits || !path.insert(object).second) {
        return -1;
    }
    const std::u16string body = BodyText(object);
    std::u16string head;
    std::int32_t e = -1;
    bool headSet = false;
    // Only the first value of each attribute is considered, and a later match replaces an earlier
    // one, so the last such object that is not of kind 3 supplies the head. Id 26 with body "*5"
    // gives "(E,1A,*5".
    for (const auto& attribute : object->attributes) {
        if (attribute == nullptr || attribute->values.empty()) continue;
        const g5r_SpecObject* linked = LinkOf(attribute->values.front());
        if (linked == nullptr || linked->kind == 3) continue;
        head = Format("(E,%X,", static_cast<std::uint32_t>(linked->objectId), body);
        e = linked->objectId;
        headSet = true;
    }
    std::u16string r = head;
    for (const auto& attribute : object->attributes) {
        if (attribute == nullptr) continue;
        for (const g5r_SpecValue& value : attribute->values) {
            const g5r_SpecObject* linked = LinkOf(value);
            if (linked == nullptr || linked->kind != 3) continue;
            std::vector<std::u16string> nested;
            // A nested location that fails or has no text fails the whole build. The path entry is
            // erased on this way out too, so the set still matches the calls in progress.
            if (BuildText(linked, featureId, nested, walk) != 0 || nested.empty()) {
                path.erase(object);
                return -1;
            }
            r += nested.front();
        }
    }
    path.erase(object);
    if (!r.empty()) {
        // The comma is left over when body and nested texts are empty: "(E,1A," becomes "(E,1A)".
        // With body "*5" and nested "(E,1B,*6)" the result is "(E,1A,*5(E,1B,*6))". Without a head
        // the nested texts are joined with no bracket added.
        if (r.back() == u',') r.pop_back();
        if (headSet) r += u')';
        texts.push_back(std::move(r));
    }
    // Set after the recursion, so an object's own head wins over the ids its nested locations
    // left; without a head, the last nested id stands.
    if (headSet) featureId = e;
    return 0;
}

}  // namespace

void g5r_brep_location_build_text(int& status, const g5r_SpecObject* location,
                                  std::int32_t& featureId, std::vector<std::u16string>& texts)
{
    BuildWalk walk;
    status = BuildText(location, featureId, texts, walk);
}

void g5r_brep_location_read_long(int& status, const g5r_SpecObject* location,
                                 std::vector<std::uint32_t>& ids,
                                 std::vector<std::u16string>& texts)
{
    ids.clear();
    texts.clear();
    std::int32_t featureId = -1;
    g5r_brep_location_build_text(status, location, featureId, texts);
    if (status != 0) {
        status = -1;
        return;
    }
    for (const std::u16string& text : texts) {
        const std::vector<std::uint32_t> found = Resolve(featureId, text);
        ids.insert(ids.end(), found.begin(), found.end());
    }
}

void readShortBRepLocation(int& status, const g5r_SpecObject* location,
                           std::vector<std::uint32_t>& ids, std::vector<std::u16string>& texts)
{
    ids.clear();
    texts.clear();
    status = -1;
    const g5r_SpecObject* first = FirstLink(location, "_SpecList");
    if (!g5r_is_ShortBrpLocation(location) || first == nullptr) return;
    std::u16string text;
    if (g5r_short_brep_location_of(location, text) != 0) {
        // The error text, when the label was read at all.
        if (!text.empty()) texts.push_back(std::move(text));
        return;
    }
    // A text with '#' or 'T' is not resolved, yet it is still returned with status 0 and no ids.
    // Resolving has to come before the move below, which gives the text away.
    if (text.find(u'#') == std::u16string::npos && text.find(u'T') == std::u16string::npos) {
        ids = Resolve(first->objectId, text);
    }
    texts.push_back(std::move(text));
    status = 0;
}

void g5r_face_colour_apply_to_cells(int& status, const std::vector<std::u16string>& /*texts*/,
                                    int /*passed*/, const std::u16string& passedText,
                                    std::int32_t /*targetId*/, std::int32_t /*locationId*/,
                                    const Kit_RGB& colour, const std::vector<std::uint32_t>& ids,
                                    std::vector<std::uint32_t>& scratch)
{
    status = 0;
    // A passed text, or a colour whose red and alpha are both -1, writes nothing and still counts
    // as success.
    const bool colours = passedText.empty() && (colour.red() != -1 || colour.alpha() != -1);
    if (!colours || g5r_corresp_get_current() == nullptr) return;
    auto& map = g5r_spec_link_state().faceColours;
    for (const std::uint32_t id : ids) {
        int cellStatus = 0;
        scratch.clear();
        g5r_corresp_get_cell_ids(cellStatus, id, scratch);
        // A cell already in the map is overwritten, so where two labels reach the same cell the
        // later one wins.
        for (const std::uint32_t cell : scratch) map[cell] = colour;
    }
}

void g5r_face_colour_resolve_label(int& status, const g5r_SpecObject* target, std::uint8_t noColour,
                                   const Kit_RGB& colour, std::vector<std::uint32_t>& ids,
                                   int passed, const std::u16string& passedText)
{
    status = 0;
    const g5r_SpecObject* support = FirstLink(target, "_Support");
    // A label of another type or without a support is skipped with status 0; -1 is kept for a
    // support that the short reader refuses and that is not a long location either.
    if (!g5r_is_BrpRsur(target) || support == nullptr) return;
    std::vector<std::u16string> texts;
    int read = 0;
    readShortBRepLocation(read, support, ids, texts);
    if (read != 0) {
        if (!IsLongLocation(support)) {
            status = -1;
            return;
        }
        g5r_brep_location_read_long(read, support, ids, texts);
    }
    // A feature without a colour of its own still resolves its location.
    const Kit_RGB applied = noColour != 0 ? Kit_RGB() : colour;
    std::vector<std::uint32_t> scratch;
    g5r_face_colour_apply_to_cells(status, texts, passed, passedText, target->objectId,
                                   support->objectId, applied, ids, scratch);
}

void g5r_face_colours_read(int& status)
{
    status = -1;
    const g5r_Container* directory = g5r_container_get_current();
    // The header block stands in only when there is no CGR stream. A stream with content ends the
    // read with -1 before a label is looked at.
    const g5r_ContainerStream* tessellation = g5r_container_find_stream(directory, BLOCK_CGR_CONT);
    if (tessellation == nullptr) tessellation = g5r_container_find_stream(directory, BLOCK_HEADER);
    if (tessellation != nullptr && tessellation->length > 0) return;
    if (g5r_spec_select_main_reader(0) != 0) return;
    const std::int32_t count = g5r_spec_get_object_count();
    for (std::int32_t id = 0; id <= count; ++id) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || !g5r_is_FeatureRSUR(object)) continue;
        const g5r_SpecObject* label = FirstLink(object, "Label");
        if (label == nullptr) continue;
        Kit_RGB colour;
        std::uint8_t noColour = 1;
        const g5r_GraphicProps* props = object->graphicProps.get();
        // A red of -1 counts as no colour, as do missing props; noColour then stays 1 and a
        // default Kit_RGB is applied.
        if (props != nullptr && props->red != -1) {
            colour = Kit_RGB(props->red, props->green, props->blue, -1);
            noColour = 0;
        }
        std::vector<std::uint32_t> ids;
        int labelStatus = 0;
        // labelStatus stays local to the pass, so a label that fails does not stop the others or
        // change the overall status.
        g5r_face_colour_resolve_label(labelStatus, label, noColour, colour, ids, 0, {});
    }
    // The correspondence's own colours go into the same map last, after those of the labels.
    if (g5r_corresp_get_current() != nullptr) {
        g5r_corresp_get_colours(g5r_spec_link_state().faceColours);
    }
    status = 0;
}
