/*
 * Follows references from one spec object to another, which may lie in a different document, and
 * carries an object's display attributes over to a header or an info object. Following a reference
 * changes the current document as a side effect, so each public lookup first notes the current one
 * and selects it again at the end if the caller asks. The display functions share one gathering
 * step and leave a target field alone where the object has no value, except for the colour, which
 * they always write.
 */
#include "kit/spec/g5r_spec_follow.h"

#include <string_view>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/records/st_header.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

// One query for the whole program; while it is null, the code behaves as if no drawing were
// present.
bool (*g_drawing_present)() = nullptr;

bool DrawingPresent() { return g_drawing_present != nullptr && g_drawing_present(); }

// Notes the current document and selects it again when asked.
class NotedDocument {
public:
    // Must be constructed before the first Follow, or it would note the document that Follow
    // selected.
    NotedDocument() : noted_(g5r_spec_get_current_document()) {}
    void SwitchBack(bool wanted) const
    {
        // A negative number means there was no current document to go back to.
        if (wanted && noted_ >= 0) g5r_spec_select_reader(noted_, 0);
    }

private:
    std::int32_t noted_;
};

// Selects the reference's document and gets its object; null on failure.
g5r_SpecObject* Follow(const g5r_SpecReference& reference, bool* selected = nullptr)
{
    const int document = g5r_v4_services_entity_of(reference.uuid);
    const bool ok = document >= 0 && g5r_spec_select_reader(document, 0) == 0;
    // Reported before the object lookup, so a caller can tell a document that could not be
    // selected (false) from an object missing in a selected one (true with a null result).
    if (selected != nullptr) *selected = ok;
    if (!ok) return nullptr;
    g5r_SpecObject* target = nullptr;
    if (g5r_spec_get_object(target, reference.objectNumber) != 1) return nullptr;
    return target;
}

g5r_SpecObject* Finish(g5r_SpecObject* target, const NotedDocument& noted, bool switchBack,
                       int& status)
{
    // Runs on failure too, since Follow may have changed the document before the object lookup
    // failed.
    noted.SwitchBack(switchBack);
    status = target != nullptr ? 0 : -1;
    return target;
}

// The status colour a drawing gives some objects through "StatusAttr".
bool StatusColour(const g5r_SpecObject* object, int rgba[4])
{
    g5r_SpecAttribute* status = nullptr;
    // Leaves rgba untouched whenever it returns false; DisplayOf relies on this to keep its
    // fallback.
    if (!DrawingPresent() || g5r_spec_find_attribute(object, "StatusAttr", status) != 1) {
        return false;
    }
    // An absent entry or null value reads as 0, so all three values can be fetched before the
    // count is looked at.
    const auto value = [status](int i) {
        const g5r_SpecValue* v = g5r_spec_attribute_get_entry(status, i);
        return v != nullptr ? v->integer : 0;
    };
    const int count = status->ValueCount();
    const int v1 = value(0), v2 = value(1), v3 = value(2);
    const auto set = [rgba](int r, int g, int b) {
        rgba[0] = r;
        rgba[1] = g;
        rgba[2] = b;
        rgba[3] = 255;
        return true;
    };
    // Two values with a leading 1 take the colour from the second: 1, 7 gives green and 1, 3 blue.
    // An unlisted second value falls through to false.
    if (count == 2 && v1 == 1) {
        if (v2 == 1) return set(255, 0, 128);
        if (v2 == 7) return set(0, 255, 0);
        if (v2 == 3) return set(0, 0, 255);
        if (v2 == 2) return set(128, 64, 0);
    }
    // Three values need a leading 2, and only the pairs 0, 1 and 10, 1 and 1, 3 after it count.
    if (count == 3 && v1 == 2 &&
        ((v2 == 0 && v3 == 1) || (v2 == 10 && v3 == 1) || (v2 == 1 && v3 == 3))) {
        return set(255, 0, 128);
    }
    return false;
}

// The display attributes of an object; -1 (or -2 for the colour) where the
// object has none. `fallback` is the colour of an object without one.
struct Display {
    int lineType = -1;
    int colorId = -2;
    int blanked = -1;
    int thickness = -1;
    int layer = -1;
};

Display DisplayOf(const g5r_SpecObject& object, const int fallback[4])
{
    // Dereferenced without a check, so callers must first make sure the object has graphicProps,
    // as both below do.
    const g5r_GraphicProps& g = *object.graphicProps;
    Display d;
    if (g.lineType != -1) d.lineType = g5r_map_status_code(g.lineType);
    int rgba[4] = {fallback[0], fallback[1], fallback[2], fallback[3]};
    // The status colour wins over the object's own, and that over the fallback. Red alone decides
    // whether the object has a colour of its own.
    if (!StatusColour(&object, rgba) && g.red != -1) {
        rgba[0] = g.red;
        rgba[1] = g.green;
        rgba[2] = g.blue;
        rgba[3] = 255;
    }
    d.colorId = kit_color_table_get_id_rgba(rgba[0], rgba[1], rgba[2], rgba[3]);
    // In these two fields 255 marks an absent value; others pass through a signed byte, so 254
    // would become -2.
    if (g.blanked != 255) d.blanked = static_cast<std::int8_t>(g.blanked);
    if (g.thickness != 255) d.thickness = static_cast<std::int8_t>(g.thickness);
    d.layer = g.layer;
    return d;
}

}  // namespace

g5r_SpecObject* g5r_spec_get_linked_object_at(const g5r_SpecObject* object, int index,
                                              bool switchBack, int& status)
{
    const NotedDocument noted;
    g5r_SpecObject* target = nullptr;
    // A null object or an index outside the list follows nothing and ends as null with status -1.
    if (object != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < object->references.size()) {
        const g5r_SpecReference reference = object->references[static_cast<std::size_t>(index)];
        target = Follow(reference);
    }
    return Finish(target, noted, switchBack, status);
}

int g5r_spec_get_linked_object(const g5r_SpecObject* object, const char* name, int index,
                               bool switchBack, g5r_SpecObject*& out)
{
    const NotedDocument noted;
    out = nullptr;
    g5r_SpecAttribute* attribute = nullptr;
    // The result is judged by the pointer, which stays null when no attribute is found. The index
    // then counts within that attribute's references, not the object's.
    g5r_spec_find_attribute(object, name, attribute);
    if (attribute != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < attribute->references.size()) {
        out = Follow(attribute->references[static_cast<std::size_t>(index)]);
    }
    noted.SwitchBack(switchBack);
    return out != nullptr ? 0 : -1001;
}

g5r_SpecObject* g5r_spec_resolve_external_link(const g5r_SpecObject* object, const char* type,
                                               bool switchBack, int& status)
{
    const NotedDocument noted;
    g5r_SpecObject* found = nullptr;
    if (object != nullptr && type != nullptr) {
        // The first match in reference order wins. Each reference tried may select another
        // document, so without switchBack the last one selected stays current, even when nothing
        // matches.
        for (const g5r_SpecReference& reference : object->references) {
            g5r_SpecObject* target = Follow(reference);
            const char* late = nullptr;
            // The name is compared only after the call reports success, because late is still null
            // before that.
            if (target != nullptr && g5r_spec_object_get_late_type_name(target, late) == 1 &&
                std::string_view(late) == type) {
                found = target;
                break;
            }
        }
    }
    return Finish(found, noted, switchBack, status);
}

// documentName is filled only when the reference's document cannot be selected, so the caller can
// name what is missing. If the document is there but the object is not, the name stays empty and
// status is -1.
g5r_SpecObject* g5r_spec_read_linked_objects(const g5r_SpecAttribute* attribute, int index,
                                             bool switchBack, std::string& documentName,
                                             int& status)
{
    const NotedDocument noted;
    documentName.clear();
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    if (value == nullptr || value->kind != g5r_kValueReference || !value->reference) {
        status = -1;
        return nullptr;
    }
    bool selected = false;
    g5r_SpecObject* target = Follow(*value->reference, &selected);
    if (!selected) {
        // Nothing was selected: the current document is still the noted one.
        documentName = g5r_spec_type_name(value->reference->documentReference);
        status = -1;
        return nullptr;
    }
    return Finish(target, noted, switchBack, status);
}

// Returns 1 when the header was written and 0 when the object has no display attributes, in which
// case the header is untouched.
int g5r_spec_get_status_display(const g5r_SpecObject* object, St_header& header)
{
    if (object == nullptr || !object->graphicProps) return 0;
    static constexpr int kBlack[4] = {0, 0, 0, 255};
    const Display d = DisplayOf(*object, kBlack);
    if (d.lineType != -1) header.line_type = d.lineType;
    header.color_id = d.colorId;
    if (d.blanked != -1) header.blanked = d.blanked;
    if (d.thickness != -1) header.thickness = d.thickness;
    if (d.layer != -1) header.layer = d.layer;
    return 1;
}

// Here success is 0 and failure -1, unlike g5r_spec_get_status_display.
int g5r_spec_read_status_attr(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Info>& info)
{
    if (object == nullptr || !object->graphicProps || !info) return -1;
    static constexpr int kBlack[4] = {0, 0, 0, 255};
    static constexpr int kWhite[4] = {255, 255, 255, 255};
    // An object without a colour comes out black when a drawing is present and white otherwise.
    const Display d = DisplayOf(*object, DrawingPresent() ? kBlack : kWhite);
    if (d.lineType != -1) info->SetCurveLineType(d.lineType);
    info->SetColorId(d.colorId);
    if (d.blanked != -1) info->SetBlankedStatus(d.blanked);
    if (d.thickness != -1) info->SetCurveThickNess(d.thickness);
    if (d.layer != -1) info->SetLayer(d.layer);
    return 0;
}

// Passing null returns to the state without a drawing, which turns status colours off and makes
// the fallback above white.
void g5r_spec_set_drawing_query(bool (*present)()) { g_drawing_present = present; }
