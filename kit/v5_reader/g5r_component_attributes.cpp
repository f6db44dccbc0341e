/*
 * Writes the attributes of a product instance onto its component, and decides when two prototypes
 * are alike enough to share one. g5r_set_instance_attributes fills metadata and info from the
 * values given to it. g5r_find_shared_prototype goes through the cache that
 * g5r_PrototypeCache::Add fills, picks candidates by identifier or path, and accepts one only if
 * g5r_same_children finds the children equal. That comparison reads placement, display, metadata
 * and instance name, so the children need these in place before the search.
 */
#include "kit/v5_reader/g5r_component_attributes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_metadata.h"
#include "kit/properties/g5r_extensions.h"

namespace {

void Set(Kit_Info& info, const char* key, const Kit_Val& value)
{
    info.SetValue(Kit_string(key), value);
}

bool IntValue(const Kit_Component& component, const char* key, std::int32_t& out)
{
    const Kit_SmartPtr<Kit_Info> info = component.GetInfo();
    Kit_Val value;
    if (!info || info->GetValue(Kit_string(key), value) != kitNoError) return false;
    Kit_StatusValue status = 0;
    out = value.GetInt(status);
    return status == 0;
}

// The tolerance is absolute and applies to each number by itself, whatever its size: 1000.0 and
// 1000.0000005 are near, 0 and 0.00001 are not.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

bool NearPoint(const Kit_pnt& a, const Kit_pnt& b)
{
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

bool SamePlacement(const Kit_transfo& a, const Kit_transfo& b)
{
    return Near(a.GetScale(), b.GetScale()) && NearPoint(a.GetX(), b.GetX()) &&
           NearPoint(a.GetY(), b.GetY()) && NearPoint(a.GetZ(), b.GetZ()) &&
           NearPoint(a.GetOrigin(), b.GetOrigin());
}

bool SameDisplay(const Kit_Component& a, const Kit_Component& b)
{
    const Kit_SmartPtr<Kit_Info> ia = a.GetInfo();
    const Kit_SmartPtr<Kit_Info> ib = b.GetInfo();
    if (!ia || !ib) return !ia && !ib;
    std::int32_t activationA = 1, activationB = 1;
    // The presets make two components without the attribute equal. Comparing hasA with hasB as
    // well keeps a stored 1 apart from a missing attribute.
    const bool hasA = IntValue(a, "Activation", activationA);
    const bool hasB = IntValue(b, "Activation", activationB);
    return ia->GetBlankedStatus() == ib->GetBlankedStatus() && hasA == hasB &&
           activationA == activationB && ia->GetCurveLineType() == ib->GetCurveLineType() &&
           ia->GetCurveThickNess() == ib->GetCurveThickNess() &&
           ia->GetColor().IsEqual(ib->GetColor());
}

bool SameMetaData(const Kit_Component& a, const Kit_Component& b)
{
    if (a.GetNumMetaData() != b.GetNumMetaData()) return false;
    // The leading spaces belong to the title that is looked for. This is the one property whose
    // value counts: two lists that differ only in the value of another property still compare
    // equal.
    const Kit_string description("      Description Instance");
    for (int i = 0; i < a.GetNumMetaData(); ++i) {
        const Kit_SmartPtr<Kit_MetaData> ma = a.GetMetaData(i);
        const Kit_SmartPtr<Kit_MetaData> mb = b.GetMetaData(i);
        if (!ma || !mb || ma->GetKind() != kitMetaDataProperty ||
            mb->GetKind() != kitMetaDataProperty)
            return false;
        if ((ma->GetTitle() == description || mb->GetTitle() == description) &&
            !(ma->GetValue() == mb->GetValue()))
            return false;
    }
    return true;
}

bool Empty(const Kit_string& text) { return text.IsNull() || text.c_str()[0] == '\0'; }

bool HasInfoObject(const Kit_Component& component)
{
    const Kit_SmartPtr<Kit_Info> info = component.GetInfo();
    return info && info->GetAttachedObject();
}

std::string Backslashed(const Kit_string& path)
{
    std::string text = path.c_str();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string LowerFileName(const std::string& path)
{
    // Expects backslashes only, as Backslashed leaves them. Without one, find_last_of gives npos,
    // and adding 1 wraps to 0, so the whole text is the name.
    std::string name = path.substr(path.find_last_of('\\') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool SameNoCase(const Kit_string& a, const char* b)
{
    const std::string text = a.IsNull() ? std::string() : std::string(a.c_str());
    const std::string other = b;
    return text.size() == other.size() &&
           std::equal(text.begin(), text.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The prototype an instance stands for; the component itself otherwise.
Kit_SmartPtr<Kit_Component> PrototypeOf(Kit_Component& component)
{
    if (component.GetKind() == kitComponentInstance) return component.GetChild(0);
    return Kit_SmartPtr<Kit_Component>(&component);
}

}  // namespace

// Order in the property list matters: the first entry has to carry the type and the last one the
// part number. A single entry cannot pass, since its name would have to be both.
bool g5r_is_elec_int_splice(std::int32_t electricalId, const Kit_string& partNumber)
{
    g5r_PropertyList list;
    g5r_property_map_get(list, electricalId);
    if (list.empty() || !list.front() || !list.back()) return false;
    const Kit_PropertiesRecord* first = list.front()->GetRecord();
    const Kit_PropertiesRecord* last = list.back()->GetRecord();
    return SameNoCase(last->name, "Elec_External_Reference") &&
           SameNoCase(last->value, partNumber.IsNull() ? "" : partNumber.c_str()) &&
           SameNoCase(first->name, "Type") && SameNoCase(first->value, "ElecIntSpliceE");
}

// Always returns 0. Metadata and the attachment go on before the info is fetched, so a component
// without info still gets them and only the attributes below are skipped.
int g5r_set_instance_attributes(Kit_Component& component, const g5r_InstanceValues& values)
{
    for (const auto& [name, value] : values.properties)
        component.AddMetaData(Kit_MetaData::CreateProperty(Kit_string("STRING"), name, value));
    if (values.electricalId) {
        g5r_PropertyList list;
        g5r_property_map_get(list, *values.electricalId);
        for (const Kit_SmartPtr<Kit_Properties>& property : list) {
            if (!property) continue;
            const Kit_PropertiesRecord* record = property->GetRecord();
            component.AddMetaData(
                Kit_MetaData::CreateElectricalProperty(record->type, record->name, record->value));
        }
        // The mark goes on the prototype, not on the instance, and so can be read from each
        // instance that shares it.
        const Kit_SmartPtr<Kit_Component> prototype = PrototypeOf(component);
        if (prototype && prototype->GetInfo() &&
            g5r_is_elec_int_splice(*values.electricalId, values.partNumber))
            Set(*prototype->GetInfo(), "V5ElecIntSpliceE", Kit_Val(1));
    }
    if (values.infoObject) component.SetInfoAttachment(values.infoObject);
    const Kit_SmartPtr<Kit_Info> info = component.GetInfo();
    if (!info) return 0;
    if (values.index != -1) Set(*info, "V5Index", Kit_Val(values.index));
    info->SetUuid(values.uuid);
    info->SetCurveLineType(values.curveLineType);
    info->SetCurveThickNess(values.curveThickness);
    // A colour is whole or unset; only its alpha stands alone.
    Kit_RGB colour(-1, -1, -1, -1);
    const Kit_RGB& given = values.colour;
    // Red 10 and green 20 with blue -1 and alpha 128 give (-1, -1, -1, 128): one missing channel
    // drops all three, and alpha is still taken.
    if (given.red() != -1 && given.green() != -1 && given.blue() != -1) {
        colour[0] = given.red();
        colour[1] = given.green();
        colour[2] = given.blue();
    }
    if (given.alpha() != -1) colour[3] = given.alpha();
    info->SetColorId(kit_color_table_get_id(colour));
    info->SetBlankedStatus(values.blankedStatus);
    Set(*info, "Activation", Kit_Val(values.activation));
    // Here -1 means not given, and the attribute is left out; Activation, IsV5Component and
    // V5IdSpec are written whatever their value.
    if (values.persistentIdentifier != -1)
        Set(*info, "PersistentIdentifierInstance", Kit_Val(values.persistentIdentifier));
    if (values.flexible != -1) Set(*info, "IsV5Flexible", Kit_Val(values.flexible));
    Set(*info, "IsV5Component", Kit_Val(values.isV5Component));
    if (!Empty(values.absoluteName)) Set(*info, "V5AbsoluteName", Kit_Val(values.absoluteName));
    if (!Empty(values.partNumber)) Set(*info, "V5PartNumber", Kit_Val(values.partNumber));
    Set(*info, "V5IdSpec", Kit_Val(values.specId));
    return 0;
}

// A component with an attached object equals nothing, not even itself, which also keeps its parent
// from matching in g5r_same_children.
bool g5r_same_instance(const Kit_Component& a, const Kit_Component& b)
{
    return SamePlacement(a.GetTransfo(), b.GetTransfo()) && SameDisplay(a, b) &&
           SameMetaData(a, b) && a.GetInstanceName() == b.GetInstanceName() && !HasInfoObject(a) &&
           !HasInfoObject(b);
}

bool g5r_same_children(const Kit_Component& a, const Kit_Component& b)
{
    if (a.GetNumChildren() != b.GetNumChildren()) return false;
    // Children are paired by position, so the same ones in another order differ. Only this one
    // level is compared.
    for (int i = 0; i < a.GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> ca = a.GetChild(i);
        const Kit_SmartPtr<Kit_Component> cb = b.GetChild(i);
        if (!ca || !cb || !g5r_same_instance(*ca, *cb)) return false;
    }
    return true;
}

void g5r_PrototypeCache::Add(const Kit_SmartPtr<Kit_Component>& prototype)
{
    if (!prototype) return;
    const Kit_SmartPtr<Kit_Info> info = prototype->GetInfo();
    // Entry i of one list belongs to entry i of the other, so a prototype without info still adds
    // a default identifier.
    uuids.push_back(info ? info->GetUuid() : Kit_UUID());
    prototypes.push_back(prototype);
}

// The result alone does not say that a prototype was found: true with shared untouched means that
// no search was made, true with shared set means a match, and false means that the cache held
// none.
bool g5r_find_shared_prototype(const Kit_Component& prototype, Kit_SmartPtr<Kit_Component>& shared,
                               const g5r_PrototypeCache& cache, std::uint8_t flag)
{
    const Kit_SmartPtr<Kit_Info> info = prototype.GetInfo();
    const Kit_UUID uuid = info ? info->GetUuid() : Kit_UUID();
    char isV5 = 0;
    Kit_Val value;
    if (info && info->GetValue(Kit_string("IsV5Component"), value) == kitNoError) {
        Kit_StatusValue status = 0;
        const char c = value.GetChar(status);
        if (status == 0) isV5 = c;
    }
    const std::string path = Backslashed(prototype.GetFullPathName());
    if (flag == 1 || isV5 == 1 || path.empty()) return true;
    const std::string fileName = LowerFileName(path);
    for (const Kit_SmartPtr<Kit_Component>& known : cache.prototypes) {
        if (!known || known.get() == &prototype) continue;
        const Kit_SmartPtr<Kit_Info> knownInfo = known->GetInfo();
        const Kit_UUID knownUuid = knownInfo ? knownInfo->GetUuid() : Kit_UUID();
        const std::string knownPath = Backslashed(known->GetFullPathName());
        const std::int32_t kind = known->GetKind();
        bool match = false;
        // Identifiers decide only when both exist and the known prototype is of kind 1 or 3; the
        // folder then does not matter, so C:\a\Bolt.CATPart matches D:\b\bolt.catpart. Otherwise
        // the whole path has to agree, letter case included.
        if ((kind != 1 && kind != 3) || uuid.IsNull() || knownUuid.IsNull()) {
            match = knownPath == path;
        } else {
            match = knownUuid == uuid && LowerFileName(knownPath) == fileName;
        }
        // A file match is not enough, since the children may be placed or shown differently; a
        // candidate that fails here is passed over and the search goes on.
        if (match && g5r_same_children(prototype, *known)) {
            shared = known;
            return true;
        }
    }
    return false;
}
