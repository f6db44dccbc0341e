/*
 * Holds the shared measure state and the steps that turn spec data into measure nodes and lines of
 * text. g5r_measure_make_key and g5r_measure_parse_key are two halves of one text format and must
 * change together. Values and dimensions are read from spec objects by id, formatted as "name =
 * value", and checked against tables that link value names to bytes of a measure's customisation
 * list. The node functions store on each measure node the info that reading on demand later takes
 * back.
 */
#include "kit/properties/g5r_measure_values.h"

#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_measure_spec.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

using namespace g5r_measure_spec;

// One shown group of values: the customisation byte that hides it and the
// names it covers.
struct Group {
    // Position of the byte in the customisation list; the group is hidden when that byte is 0.
    int index;
    // A group with fewer than three names leaves the remaining pointers null, which Hides has to
    // skip.
    const char* names[3];
};

// Used for a measure with an empty kind. Rows may share a byte: a 0 in byte 9 hides all nine A1,
// A2 and A3 values.
constexpr Group kInertiaGroups[] = {
    {2, {"Area"}},
    {4, {"Surfacic_Mass"}},
    {5, {"Mass"}},
    {6, {"Gx", "Gy", "Gz"}},
    {8, {"M1", "M2", "M3"}},
    {9, {"A1x", "A1y", "A1z"}},
    {9, {"A2x", "A2y", "A2z"}},
    {9, {"A3x", "A3y", "A3z"}},
    {10, {"BBOx", "BBOy", "BBOz"}},
    {10, {"BBLx", "BBLy", "BBLz"}},
    {7, {"IxyG", "IxzG", "IyzG"}},
    {7, {"IoxG", "IoyG", "IozG"}},
    {11, {"IoxO", "IoyO", "IozO"}},
    {11, {"IxyO", "IxzO", "IyzO"}},
    {12, {"IoxA", "IoyA", "IozA"}},
    {12, {"IxyA", "IxzA", "IyzA"}},
};

constexpr Group kAngleGroups[] = {
    {8, {"Length"}},   {9, {"Pt1x", "Pt1y", "Pt1z"}},        {10, {"Pt2x", "Pt2y", "Pt2z"}},
    {12, {"Angle"}},   {13, {"Radius"}},                     {14, {"Diameter"}},
    {11, {"Centerx", "Centery", "Centerz"}},
};
constexpr Group kLengthGroups[] = {
    {3, {"Length"}},
    {4, {"Pt1x", "Pt1y", "Pt1z"}},
    {5, {"Pt2x", "Pt2y", "Pt2z"}},
    {6, {"Dirx", "Diry", "Dirz"}},
};
constexpr Group kPointGroups[] = {{1, {"Gx", "Gy", "Gz"}}};
constexpr Group kPlaneGroups[] = {{16, {"Area"}}, {17, {"Gx", "Gy", "Gz"}}, {19, {"Perimeter"}}};
constexpr Group kSurfaceGroups[] = {{16, {"Area"}}, {17, {"Gx", "Gy", "Gz"}}, {18, {"Perimeter"}}};
constexpr Group kVolumeGroups[] = {{21, {"Area"}}, {22, {"Gx", "Gy", "Gz"}}, {20, {"Volume"}}};
constexpr Group kBetweenGroups[] = {
    {4, {"Pt1x", "Pt1y", "Pt1z"}}, {5, {"Pt2x", "Pt2y", "Pt2z"}}, {6, {"Angle"}},
    {2, {"Length"}},               {3, {"Dirx", "Diry", "Dirz"}},
};

// Pairs a kind name with its table. The count is carried along because the tables differ in length
// and are held by pointer.
struct KindGroups {
    const char* kind;
    const Group* groups;
    std::size_t count;
};

template <std::size_t N>
constexpr KindGroups Kind(const char* kind, const Group (&groups)[N])
{
    // N is deduced from the array, so adding a row to a table needs no change here.
    return {kind, groups, N};
}

// Kinds may share a table, as "Surface" and "Cylinder" do. A kind without a row has no bytes of
// its own and its values are shown, apart from the maximum values.
const KindGroups kKinds[] = {
    Kind("Angle", kAngleGroups),         Kind("Length", kLengthGroups),
    Kind("Point", kPointGroups),         Kind("Plane", kPlaneGroups),
    Kind("Surface", kSurfaceGroups),     Kind("Cylinder", kSurfaceGroups),
    Kind("Volume", kVolumeGroups),       Kind("Angle Between", kBetweenGroups),
    Kind("Distance between", kBetweenGroups),
};

// These names have no byte: they are hidden for any measure that has both a kind and a
// customisation list.
constexpr const char* kMaximumValues[] = {"DistanceMax", "PtMax1x", "PtMax1y", "PtMax1z",
                                          "PtMax2x",     "PtMax2y", "PtMax2z"};

// A group whose byte lies beyond the measure's customisation list is taken
// as shown: the list says nothing about it.
bool Hides(const Group& group, const Kit_tab<std::uint8_t>& customisation, const Kit_string& name)
{
    if (group.index < 0 || static_cast<std::uint32_t>(group.index) >= customisation.size() ||
        customisation[static_cast<std::size_t>(group.index)] != 0)
        return false;
    // One matching name is enough, so a 0 byte hides every coordinate of a point together.
    for (const char* member : group.names)
        if (member != nullptr && Same(name, member)) return true;
    return false;
}

bool AnyHides(const Group* groups, std::size_t count, const Kit_tab<std::uint8_t>& customisation,
              const Kit_string& name)
{
    for (std::size_t i = 0; i < count; ++i)
        if (Hides(groups[i], customisation, name)) return true;
    return false;
}

Kit_string Decimal(long long value) { return Kit_string(std::to_string(value).c_str()); }

template <class T>
bool InfoValue(const Kit_SmartPtr<Kit_Info>& info, const char* key, T& out,
               T (Kit_Val::*get)(Kit_StatusValue&) const)
{
    Kit_Val value;
    // The output keeps the caller's preset value on any failure, a null info included.
    if (!info || info->GetValue(Kit_string(key), value) != 0) return false;
    Kit_StatusValue status = 0;
    const T read = (value.*get)(status);
    if (status != 0) return false;
    out = read;
    return true;
}

Kit_pnt Triple(const g5r_SpecAttribute* attribute, int first)
{
    Kit_pnt point;
    // A value missing from the attribute leaves that coordinate as Kit_pnt's constructor set it.
    for (int k = 0; k < 3; ++k)
        if (const g5r_SpecValue* value = Value(attribute, first + k)) point[k] = Number(value);
    return point;
}

}  // namespace

g5r_MeasureState& g5r_measure_state()
{
    // One instance serves the whole program and is built at the first call.
    static g5r_MeasureState state;
    return state;
}

void g5r_measure_counter_next() { ++g5r_measure_state().counter; }

std::int32_t g5r_measure_counter_get() { return g5r_measure_state().counter; }

int g5r_measure_make_key(Kit_UUID identifier, int kind, const Kit_string& name, int number,
                         int sequence, Kit_string& key)
{
    // The text is appended to whatever the key already holds. Kind 2, name "p", number 3, sequence
    // 7 and identifier 1 2 3 4 add "CATPart p 3 7 1 2 3 4 ". Any other kind than 1 or 2 adds an
    // empty first token, which keeps the later tokens in their places.
    if (kind == 1) key += Kit_string("CATProduct");
    if (kind == 2) key += Kit_string("CATPart");
    const Kit_string blank(" ");
    key += blank;
    key += name;
    key += blank;
    key += Decimal(number);
    key += blank;
    key += Decimal(sequence);
    key += blank;
    for (int i = 0; i < 4; ++i) {
        key += Decimal(identifier[i]);
        // The last number needs its blank too, because the parser accepts a token only when a
        // blank ends it.
        key += blank;
    }
    return 0;
}

int g5r_measure_parse_key(const Kit_SmartPtr<Kit_Connector>& connector, int& kind,
                          Kit_string& name, Kit_UUID& identifier, int& number, int& sequence)
{
    // This is the only failure reported. A path that ends early gives 0 with the outputs filled up
    // to that point, so callers must preset them all.
    if (!connector) return -1003;
    const Kit_string path = connector->GetPublicationPath();
    // The tokens in order, each ended by a blank; the first without one
    // ends the reading.
    int at = 0;
    // On success the position moves behind the blank: for "CATPart p " the first token is
    // characters 0 to 6 and the next one starts at 8. A leading blank gives an empty token and
    // still counts as success.
    const auto next = [&](Kit_string& token) {
        for (int i = at; i < path.len(); ++i) {
            if (path.at(i) != u' ') continue;
            token = path.Substring(static_cast<unsigned>(at), static_cast<unsigned>(i - at));
            at = i + 1;
            return true;
        }
        return false;
    };
    const auto integer = [](const Kit_string& token) {
        int value = 0;
        token.ToInt(value);
        return value;
    };
    Kit_string token;
    if (!next(token)) return 0;
    // Any other token leaves the kind as the caller set it.
    if (Same(token, "CATPart")) kind = 2;
    if (Same(token, "CATProduct")) kind = 1;
    if (!next(token)) return 0;
    name = token;
    if (!next(token)) return 0;
    number = integer(token);
    if (!next(token)) return 0;
    sequence = integer(token);
    for (int i = 0; i < 4; ++i) {
        if (!next(token)) return 0;
        identifier[i] = integer(token);
    }
    return 0;
}

g5r_MeasureKey g5r_measure_key_of(const Kit_SmartPtr<Kit_Connector>& connector)
{
    // With a null connector or a short path, the fields not reached keep the defaults of
    // g5r_MeasureKey.
    g5r_MeasureKey key;
    g5r_measure_parse_key(connector, key.kind, key.name, key.identifier, key.number,
                          key.sequence);
    return key;
}

int g5r_measure_read_component(std::int32_t objectId, Kit_string& valueName,
                               Kit_string& earlyTypeName, Kit_string& comment, Kit_string& label,
                               Kit_string& magnitudeName, double& value)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, objectId);
    valueName = LateName(object);
    // Without an early type name the caller's text is left alone, unlike the other outputs, which
    // are overwritten.
    if (HasEarlyName(object)) earlyTypeName = EarlyName(object);
    comment = FirstText(object, "Comment");
    label = FirstText(object, "name");
    magnitudeName = Kit_string("");
    value = 0.0;
    if (object == nullptr) return 0;
    // The loops run on after a hit, so the last magnitude in attribute order supplies both name
    // and value.
    for (const auto& attribute : object->attributes) {
        if (!attribute) continue;
        for (const g5r_SpecValue& entry : attribute->values) {
            if (entry.kind != g5r_kValueNamedReal) continue;
            magnitudeName = Text(&entry);
            value = entry.real;
        }
    }
    return 0;
}

int g5r_measure_format_value(Kit_string unit, const Kit_string& name, double value,
                             const Kit_string& label, Kit_string& line)
{
    // A label takes the place of the name. The unit follows the number directly, so any blank
    // between them has to be part of the unit.
    line = label.len() > 0 ? label : name;
    line += Kit_string(" = ");
    line += Kit_string(value);
    line += unit;
    return 0;
}

bool g5r_measure_value_is_hidden(const Kit_string& kind, const Kit_tab<std::uint8_t>& customisation,
                                 const Kit_string& valueName, double value,
                                 const Kit_string& label, Kit_string& line)
{
    // Writes the line and returns false, so one call both formats the value and reports it as not
    // hidden.
    const auto shown = [&] {
        g5r_measure_format_value(Kit_string(""), valueName, value, label, line);
        return false;
    };
    // An empty list hides nothing, not even the maximum values.
    if (customisation.size() == 0) return shown();
    // For an empty kind the line is left untouched, whether or not the value is hidden.
    if (kind.len() == 0)
        return AnyHides(kInertiaGroups, std::size(kInertiaGroups), customisation, valueName);
    for (const char* maximum : kMaximumValues)
        if (Same(valueName, maximum)) return true;
    // For kind "Length" with byte 4 at 0 and byte 3 not 0, "Pt1y" is hidden and "Length" is shown.
    // The kind names in the table are distinct, so the search stops at the first match.
    for (const KindGroups& row : kKinds) {
        if (!Same(kind, row.kind)) continue;
        if (AnyHides(row.groups, row.count, customisation, valueName)) return true;
        break;
    }
    return shown();
}

void g5r_measure_add_value_node(const Kit_SmartPtr<Kit_Component>& component,
                                const Kit_string& line, const Kit_string& comment,
                                std::int32_t identifier, const Kit_SmartPtr<Kit_Node>& measureNode)
{
    if (!measureNode || !component) return;
    Kit_SmartPtr<Kit_Node> node = component->CreateMetaDataNode(line, identifier);
    if (!node) return;
    // The comment is stored only when there is one, so its absence on a node means the value had
    // none or the node has no info.
    if (comment.len() > 0 && node->GetInfo())
        node->GetInfo()->SetValue(Kit_string("MeasureComment"), Kit_Val(comment));
    measureNode->AddChildEntity(node);
}

void g5r_measure_create_node(const Kit_SmartPtr<Kit_Component>& component, const Kit_string& name,
                             const Kit_SmartPtr<Kit_Node>& groupNode, std::int32_t sequence,
                             std::int32_t number, char blanked, Kit_SmartPtr<Kit_Node>& node)
{
    // Cleared first, so the caller sees null when there is no component or the node cannot be
    // created.
    node.Clear();
    if (!component) return;
    node = component->CreateAnnotationSetNode(name, sequence);
    if (!node) return;
    const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
    const Kit_SmartPtr<Kit_Info> own = component->GetInfo();
    if (info) {
        // Marks the node for g5r_measure_is_measure_node. The path, file type, number and
        // identifier set below are what g5r_measure_read_product_attrs reads back, so the key
        // names must stay the same in both places.
        info->SetValue(Kit_string("measure"), Kit_Val(Kit_string("measure")));
        info->SetValue(Kit_string("V5Name"), Kit_Val(component->GetFullPathName()));
        // Preset to empty, so the entry is written even when the component has no absolute name.
        Kit_string absolute("");
        InfoValue(own, "V5AbsoluteName", absolute, &Kit_Val::GetString);
        info->SetValue(Kit_string("V5AbsoluteName"), Kit_Val(absolute));
        char root = 0;
        InfoValue(own, "V5IsRoot", root, &Kit_Val::GetChar);
        info->SetValue(Kit_string("V5IsRoot"), Kit_Val(root));
        // A component without a kind of its own gives none: the reading
        // on demand then takes the document kind as unknown.
        int fileType = 0;
        if (InfoValue(own, "FileType", fileType, &Kit_Val::GetInt))
            info->SetValue(Kit_string("FileType"), Kit_Val(fileType));
        // The measure's number in the stream, by which reading on demand selects it again.
        info->SetValue(Kit_string("SuccessorPos"), Kit_Val(static_cast<int>(number)));
        // The node takes the identifier of the component, because it is used later as the
        // document's identifier.
        info->SetUuid(own ? own->GetUuid() : Kit_UUID());
        info->SetBlankedStatus(static_cast<int>(blanked));
    }
    if (groupNode) groupNode->AddChildEntity(node);
}

int g5r_measure_read_dimension(std::int32_t objectId, Kit_tab<Kit_pnt>& points, Kit_pnt& third,
                               Kit_tab<Kit_pnt>& offsets, Kit_string& name,
                               Kit_string& earlyTypeName, double direction[3], double& value,
                               double& value2, Kit_tab<Kit_pnt>& entityPoints)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, objectId);
    name = LateName(object);
    if (HasEarlyName(object)) earlyTypeName = EarlyName(object);
    const std::int32_t number = Number(object);
    // Number 3 turns the name "Foo" into "Foo.3"; 0 and the -1 of an object without a number add
    // nothing.
    if (number > 0 && name.len() > 0) {
        name += Kit_string(".");
        name += Decimal(number);
    }
    if (object == nullptr) return 0;
    // The value is replaced only when the attribute has a first entry, so the caller's preset
    // stands otherwise.
    if (const g5r_SpecAttribute* a = Attribute(object, "Value"))
        if (Value(a, 0) != nullptr) value = Number(Value(a, 0));
    if (const g5r_SpecAttribute* a = Attribute(object, "Value2"))
        if (Value(a, 0) != nullptr) value2 = Number(Value(a, 0));
    if (const g5r_SpecAttribute* a = Attribute(object, "Points")) {
        // Nine numbers in a row make three points: entries 0 to 2 and 3 to 5 go to the list, 6 to
        // 8 to the third point.
        points.push_back(Triple(a, 0));
        points.push_back(Triple(a, 3));
        third = Triple(a, 6);
    }
    if (const g5r_SpecAttribute* a = Attribute(object, "Offset")) {
        // Four offsets are appended whatever the count, so their places are fixed. Nine values
        // fill the third one and leave the fourth at 0, 0, 0. Ten values leave the third one
        // default and spread the last value over the fourth: 2.5 gives 2.5, 2.5, 2.5.
        const int count = a->ValueCount();
        offsets.push_back(Triple(a, 0));
        offsets.push_back(Triple(a, 3));
        offsets.push_back(count == 9 ? Triple(a, 6) : Kit_pnt());
        const double s = count == 10 ? Number(Value(a, 9)) : 0.0;
        offsets.push_back(Kit_pnt(s, s, s));
    }
    if (const g5r_SpecAttribute* a = Attribute(object, "EntityPoints")) {
        // Only complete triples are taken: seven values give two points and the seventh is
        // ignored.
        for (int i = 0; i + 2 < a->ValueCount(); i += 3) entityPoints.push_back(Triple(a, i));
    }
    if (const g5r_SpecAttribute* a = Attribute(object, "InitialDirection")) {
        // With fewer than three values the remaining components keep what the caller put there.
        for (int k = 0; k < 3 && k < a->ValueCount(); ++k) direction[k] = Number(Value(a, k));
    }
    return 0;
}
