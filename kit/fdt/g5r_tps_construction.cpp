// Construction geometry of an annotation set: the entry by kind, the
// display names, the represented geometry ids and the attribute readers
// the shape builders share.
#include "kit/fdt/g5r_tps_construction.h"

#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// One construction kind: the tag stored in the body's info and the builder that makes the body. A
// null builder ends in -1003 before the tag is read, so its tag may be null too.
struct KindRow {
    const char* tag;
    Kit_SmartPtr<Kit_Body> (*build)(const g5r_SpecObject*, double);
};

// By kind 1 to 7; curves (6) have no builder.
constexpr KindRow kKinds[] = {
    {"CGPoint", g5r_tps_build_point},       {"CGLine", g5r_tps_build_line},
    {"CGPlane", g5r_tps_build_plane},       {"CGCircle", g5r_tps_build_circle},
    {"CGCylinder", g5r_tps_build_cylinder}, {nullptr, nullptr},
    {"CGThread", g5r_tps_build_thread},
};

// Maps the start of a stored name to the text shown for it. No prefix in the table begins another
// one, so at most one row fits; a shorter prefix that does must stand below the longer one.
struct DisplayRow {
    const char16_t* prefix;
    const char16_t* text;
};

// Tested in this order against the start of the name's tail.
constexpr DisplayRow kDisplayNames[] = {
    {u"ThreadCylinder", u"Thread Cylinder"},
    {u"ElementsThread", u"Geometrical Representation of Thread"},
    {u"RefCirclingCylinder", u"Circling Cylinder"},
    {u"CirclePoint", u"Circle Center Point"},
    {u"CylindricalAxis", u"Cylinder Axis"},
    {u"RevolutionAxis", u"Revolute Axis"},
    {u"IntersectingAxis", u"Intersecting Axis"},
    {u"IntersectingPoint", u"Intersecting Point"},
    {u"AnglePlane", u"Angle Plane"},
    {u"MedianPlane", u"Center Plane"},
    {u"ConePlane", u"Gage Plane"},
    {u"ConeAxis", u"Cone Axis"},
    {u"SpherePoint", u"Sphere Center Point"},
    {u"ConePoint", u"Cone Apex"},
    {u"TorusPoint", u"Torus Center Point"},
    {u"TorusPlane", u"Torus Center Plane"},
    {u"PassingPlane", u"Passing Plane"},
};

// The first characters of a name are a key the user never saw.
constexpr std::size_t kNameKeyLength = 33;

// The number after the tail's first dot; digits past what an int holds are
// not read.
int NumberAfterDot(const std::u16string& tail)
{
    const std::size_t dot = tail.find(u'.');
    if (dot == std::u16string::npos) return 0;
    int number = 0;
    // The bound admits nine digits, so the largest result is 999999999, which a 32-bit int holds.
    // Reading stops at the first non-digit: ".12a" gives 12 and ".a" gives 0.
    for (std::size_t i = dot + 1; i < tail.size() && i < dot + 10; ++i) {
        const char16_t c = tail[i];
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// Turns the lookup's status and output pair into one pointer; a status other than 1 counts as no
// attribute.
const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return attribute;
}

// Value `index` when it is a real, else 0.
double RealAt(const g5r_SpecAttribute& attribute, int index)
{
    const g5r_SpecValue* value = g5r_fdt_entry(&attribute, index, g5r_kValueReal);
    return value != nullptr ? value->real : 0.0;
}

// The real of a parameter's value of kind 8 (or, for the value parameters
// keep in their second attribute, also of kind 3).
bool LengthOf(const g5r_SpecValue* value, bool plainRealToo, double& out)
{
    // On failure `out` stays as it was, so a caller can try a second value with the same variable.
    if (value == nullptr) return false;
    if (value->kind == g5r_kValueNamedReal || (plainRealToo && value->kind == g5r_kValueReal)) {
        out = value->real;
        return true;
    }
    return false;
}

}  // namespace

int g5r_tps_display_name(const g5r_SpecObject* object, Kit_string& out)
{
    // Cleared first, so that the early return leaves the empty text and not an older name.
    out = Kit_string(u"");
    const g5r_SpecValue* name = g5r_fdt_value(object, "Name", 0, g5r_kValueString);
    if (name == nullptr || !name->string) return 0;
    const std::u16string& full = name->string->wide;
    out = Kit_string(full.c_str());
    // The size test comes first because substr throws when the start lies past the end. A name of
    // 33 characters or fewer has an empty tail, fits no prefix and is returned in full.
    const std::u16string tail = full.size() > kNameKeyLength ? full.substr(kNameKeyLength) : u"";
    for (const DisplayRow& row : kDisplayNames) {
        // rfind with position 0 can match only at the start, so this is a "starts with" test. A
        // tail of "ConeAxis.4" becomes "Cone Axis.4"; without a dot the number is 0, giving "Cone
        // Axis.0".
        if (tail.rfind(row.prefix, 0) != 0) continue;
        out = Kit_string(row.text);
        out.append(Kit_string(u"."));
        out.append_int(NumberAfterDot(tail));
        return 1;
    }
    return 1;
}

// Looks in two places: first for a link value at `index` in the attribute itself, then in the
// attribute's link groups. The first hands the pointer on as it is, so 1 can come with a null
// object; the second treats a null link as a failure.
int g5r_tps_follow_link(const g5r_SpecObject* object, const char* name, int index,
                        const g5r_SpecObject*& out)
{
    // Must precede the casts to size_t below, where a negative index would turn into a huge one.
    if (index < 0) return 0;
    const g5r_SpecAttribute* attribute = Attribute(object, name);
    if (attribute == nullptr) return 0;
    if (const g5r_SpecValue* link = g5r_fdt_entry(attribute, index, g5r_kValueObjectLink)) {
        out = link->object;
        return 1;
    }
    // Data objects keep their links in the link groups of the attribute.
    std::vector<g5r_SpecObject*> links;
    if (g5r_spec_get_link_ids(object, name, links) != 0 ||
        static_cast<std::size_t>(index) >= links.size() ||
        links[static_cast<std::size_t>(index)] == nullptr)
        return 0;
    out = links[static_cast<std::size_t>(index)];
    return 1;
}

Kit_pnt g5r_tps_point_from_reals(const g5r_SpecAttribute& attribute)
{
    return Kit_pnt(RealAt(attribute, 0), RealAt(attribute, 1), RealAt(attribute, 2));
}

int g5r_tps_read_point(const g5r_SpecObject* object, const char* name, Kit_pnt& out, double factor)
{
    const g5r_SpecAttribute* attribute = Attribute(object, name);
    // Only the first value has to be a real. A second or third that is missing or of another kind
    // reads as 0 through RealAt, so a lone 2 with the factor 1000 gives (2000, 0, 0).
    if (g5r_fdt_entry(attribute, 0, g5r_kValueReal) == nullptr) return 0;
    out = g5r_tps_point_from_reals(*attribute) * factor;
    return 1;
}

int g5r_tps_read_list_point(const g5r_SpecObject* object, const char* name, int index, Kit_pnt& out,
                            double factor)
{
    // The point is a list nested in value `index` of the attribute, so the count and the first
    // value are tested on the inner list.
    const g5r_SpecValue* list = g5r_fdt_value(object, name, index, g5r_kValueNested);
    if (list == nullptr || list->nested == nullptr || list->nested->ValueCount() <= 2 ||
        g5r_fdt_entry(list->nested.get(), 0, g5r_kValueReal) == nullptr)
        return 0;
    out = g5r_tps_point_from_reals(*list->nested) * factor;
    return 1;
}

// Without a colour `colorId` keeps the caller's value, so callers set it before the call; the
// builders here start from 0.
int g5r_tps_read_color(const g5r_SpecObject* object, int& colorId)
{
    if (object == nullptr || !object->graphicProps) return 0;
    const g5r_GraphicProps& props = *object->graphicProps;
    // Properties without a colour of their own (-1) name none.
    if (props.red < 0) return 0;
    colorId = g5r_color_id_from_rgb(Kit_RGB(props.red, props.green, props.blue, 255));
    return 1;
}

int g5r_tps_read_point_and_color(const g5r_SpecObject* object, const char* name, Kit_pnt& out,
                                 int& colorId, double factor)
{
    // The colour's result is dropped on purpose of the return value: only the point decides
    // success, and an object without colour can still be built.
    g5r_tps_read_color(object, colorId);
    return g5r_tps_read_point(object, name, out, factor);
}

// Looks at the first value of the parameter's second attribute, and only when there is none at
// those of its first and last. The result 1 means that a value was there, not that it was a
// length: `out` then keeps what the caller put in, so callers start it at 0.
int g5r_tps_read_linked_length(const g5r_SpecObject* object, const char* name, double& out,
                               double factor)
{
    const g5r_SpecObject* parameter = nullptr;
    if (g5r_tps_follow_link(object, name, 0, parameter) != 1 || parameter == nullptr ||
        parameter->attributes.empty())
        return 0;
    // Gives the first value of attribute i, or null when the index is past the end or the slot is
    // empty.
    const auto entry = [&](std::size_t i) -> const g5r_SpecValue* {
        if (i >= parameter->attributes.size() || !parameter->attributes[i]) return nullptr;
        return g5r_spec_attribute_get_entry(parameter->attributes[i].get(), 0);
    };
    double length = 0.0;
    // A value found here settles the matter even if its kind is not a length; the first and last
    // attributes are then not tried.
    if (const g5r_SpecValue* value = entry(1)) {
        if (LengthOf(value, true, length)) out = length * factor;
        return 1;
    }
    const g5r_SpecValue* first = entry(0);
    const g5r_SpecValue* last = entry(parameter->attributes.size() - 1);
    if (first == nullptr && last == nullptr) return 0;
    // The first attribute wins over the last. Plain reals are refused here, unlike in the second
    // attribute.
    if (LengthOf(first, false, length) || LengthOf(last, false, length)) out = length * factor;
    return 1;
}

Kit_SmartPtr<Kit_Body> g5r_tps_new_body(const g5r_SpecObject* object, int colorId)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetColorId(colorId);
    if (g5r_fdt_object_hidden(object)) info->SetBlankedStatus(1);
    Kit_string name;
    // The result is not needed: an object without a name gets the empty text.
    g5r_tps_display_name(object, name);
    info->SetName(name);
    body->GetRecord()->info = info;
    return body;
}

int g5r_tps_build_construction_geometry(const g5r_FdtEngine& engine, const g5r_SpecObject* object,
                                        Kit_SmartPtr<Kit_Entity>& out)
{
    const int kind = g5r_FdtEngine::constructed_geometry_type(object);
    // Guards the table index below: kinds count from 1 and rows from 0, so kind 5 uses row 4, the
    // cylinder.
    if (kind < 1 || kind > 7) {
        kit_trace_print("Error during TPSCGEntity: Not Processed\n");
        return -1000;
    }
    const KindRow& row = kKinds[kind - 1];
    Kit_SmartPtr<Kit_Body> body;
    if (row.build != nullptr) body = row.build(object, 1000.0);
    // Assigned before the test, so with -1003 the caller's pointer is emptied, while with -1000 it
    // is left alone.
    out = body;
    if (!body) return -1003;
    Kit_Info& info = g5r_fdt_info_of(*body);
    info.SetValue(Kit_string("ConstructionGeometryType"), Kit_Val(Kit_string(row.tag)));

    const g5r_SpecObject* represented = nullptr;
    // The link is optional: without it the body simply lacks this value and the result is still 0.
    if (g5r_tps_follow_link(object, "RepresentedTTRS", 0, represented) == 1 &&
        represented != nullptr) {
        Kit_tab<int> ids;
        // This counter lives in the engine and is written through a const reference, so calls on
        // one engine share it. It is set to 0 before each walk so that an earlier object's count
        // does not carry over.
        engine.ttrsVisits = 0;
        engine.collect_ttrs_ids(represented, ids, 0, 0, 0);
        std::string text;
        // Each id is followed by a semicolon, the last one too: 12 and 7 give "12;7;". No ids give
        // an empty text, which is still stored.
        for (const int id : ids) text += std::to_string(id) + ";";
        info.SetValue(Kit_string("AxisLineLinkToGeometry"), Kit_Val(Kit_string(text.c_str())));
    }
    return 0;
}
