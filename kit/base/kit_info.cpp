/*
 * Stores an entity's attributes as values under string keys and lays typed setters and getters for
 * the reserved keys over SetValue and GetValue. Integer getters share IntOr, which supplies the
 * answer for an absent key. Colours are held as ids, so GetColor goes on to the current colour
 * table for the components. The map and the source identifier live in a private record, while the
 * attached object sits beside it and is not copied.
 */
#include "kit/base/kit_info.h"

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_map.h"

namespace {

// Plain literals, so that the keys exist before any static constructor runs.
constexpr const char16_t* kUuidKey = u"Kit_Uuid";
// Kit_Info::Serialize compares against its own literal of this text to pick out the colour entry,
// so the two must change together.
constexpr const char16_t* kColorIdKey = u"Kit_ColorId";
// Keys are streamed as text, so changing one of these literals makes entries already written under
// the old text invisible to its getter.
constexpr const char16_t* kNameKey = u"Kit_Name";
constexpr const char16_t* kLayerKey = u"Kit_Layer";
constexpr const char16_t* kBlankedKey = u"Kit_BlankedStatus";
constexpr const char16_t* kThicknessKey = u"Kit_CurveThickNess";
constexpr const char16_t* kLineTypeKey = u"Kit_CurveLineType";
constexpr const char16_t* kFontKey = u"Kit_FontId";
constexpr const char16_t* kSymbolKey = u"Kit_PointSymbolType";
constexpr const char16_t* kInfiniteKey = u"Kit_InfiniteGeometryFlag";

}  // namespace

// Defined here so that the header needs no map type; code that creates or destroys the record must
// therefore stand below this definition.
struct Kit_Info::Record {
    // Stays -1 until SetId is called.
    int sourceId = -1;
    Kit_map<Kit_string, Kit_Val, Kit_string_compare> values;
};

Kit_Info::Kit_Info() : m_record(std::make_unique<Record>()) {}

// The map is copied into a new record, so later changes to either object do not show in the other.
// The attached object starts out null.
Kit_Info::Kit_Info(const Kit_Info& other) : Kit_Object(other), m_record(std::make_unique<Record>())
{
    m_record->sourceId = other.m_record->sourceId;
    m_record->values = other.m_record->values;
}

// Defaulted here and not in the header, because unique_ptr needs the complete Record type to
// delete it.
Kit_Info::~Kit_Info() = default;

Kit_SmartPtr<Kit_Info> Kit_Info::create() { return Kit_SmartPtr<Kit_Info>(new Kit_Info()); }

Kit_SmartPtr<Kit_Info> Kit_Info::create(const Kit_Info& source)
{
    return Kit_SmartPtr<Kit_Info>(new Kit_Info(source));
}

Kit_Info* Kit_Info::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Info>(object); }

bool Kit_Info::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

// An estimate from the entry count alone, whatever the values hold: 3 entries give 48 + 150 = 198.
int Kit_Info::GetSize() const { return 48 + 50 * GetCount(); }

// Returns a bare pointer to a new object, which the caller must take over.
Kit_Info* Kit_Info::Clone() const { return new Kit_Info(*this); }

int Kit_Info::SetId(int id)
{
    m_record->sourceId = id;
    return 0;
}

int Kit_Info::GetId() const { return m_record->sourceId; }

int Kit_Info::GetCount() const { return static_cast<int>(m_record->values.size()); }

void Kit_Info::SetAttachedObject(const Kit_SmartPtr<Kit_Object>& object) { m_attached = object; }

Kit_SmartPtr<Kit_Object> Kit_Info::GetAttachedObject() const { return m_attached; }

int Kit_Info::SetValue(const Kit_string& key, const Kit_Val& value)
{
    m_record->values[key] = value;
    return 0;
}

Kit_ErrorStatus Kit_Info::GetValue(const Kit_string& key, Kit_Val& value) const
{
    auto found = m_record->values.find(key);
    auto end = m_record->values.end();
    // The iterators are compared through not_equal, so "not different from end" means that the key
    // was not found. The test must come before value(), as end has no entry to read.
    if (!found->not_equal(*end)) return kitErrorNotFound;
    value = found->value();
    return kitNoError;
}

int Kit_Info::RemoveValue(const Kit_string& key)
{
    m_record->values.erase(key);
    return 0;
}

int Kit_Info::GetKeys(Kit_tab<Kit_string>& keys) const
{
    // Cleared first, so an empty map leaves an empty table and not the caller's old keys.
    keys.clear();
    auto it = m_record->values.begin();
    auto end = m_record->values.end();
    for (; it->not_equal(*end); it->next()) keys.push_back(it->key());
    return 0;
}

namespace {

// The fallback covers only a missing key. If the key holds another kind, the result is whatever
// GetInt gives for it, since the status is not examined.
int IntOr(const Kit_Info& info, const char16_t* key, int absent)
{
    Kit_Val value;
    if (info.GetValue(key, value) != kitNoError) return absent;
    Kit_StatusValue status;
    return value.GetInt(status);
}

}  // namespace

int Kit_Info::SetUuid(const Kit_UUID& uuid) { return SetValue(kUuidKey, Kit_Val(uuid)); }

// Storing -1 still creates an entry: GetColorId then answers as if the key were absent, but
// GetCount and GetKeys include it.
int Kit_Info::SetColorId(int colorId) { return SetValue(kColorIdKey, Kit_Val(colorId)); }

int Kit_Info::SetName(const Kit_string& name) { return SetValue(kNameKey, Kit_Val(name)); }

int Kit_Info::SetLayer(int layer) { return SetValue(kLayerKey, Kit_Val(layer)); }

int Kit_Info::SetBlankedStatus(int blanked) { return SetValue(kBlankedKey, Kit_Val(blanked)); }

int Kit_Info::SetCurveThickNess(int thickness)
{
    return SetValue(kThicknessKey, Kit_Val(thickness));
}

int Kit_Info::SetCurveLineType(int lineType) { return SetValue(kLineTypeKey, Kit_Val(lineType)); }

int Kit_Info::SetFontId(int fontId) { return SetValue(kFontKey, Kit_Val(fontId)); }

int Kit_Info::SetPointSymbolType(int symbolType)
{
    return SetValue(kSymbolKey, Kit_Val(symbolType));
}

int Kit_Info::SetInfiniteGeometryFlag(int flag) { return SetValue(kInfiniteKey, Kit_Val(flag)); }

Kit_UUID Kit_Info::GetUuid() const
{
    Kit_Val value;
    if (GetValue(kUuidKey, value) != kitNoError) return Kit_UUID();
    Kit_StatusValue status;
    return value.GetUuid(status);
}

// No colour id is -1 in the table, whose ids count up from 1, so the fallback cannot be mistaken
// for a stored colour.
int Kit_Info::GetColorId() const { return IntOr(*this, kColorIdKey, -1); }

Kit_string Kit_Info::GetName() const
{
    Kit_Val value;
    if (GetValue(kNameKey, value) != kitNoError) return Kit_string();
    Kit_StatusValue status;
    return value.GetString(status);
}

int Kit_Info::GetLayer() const { return IntOr(*this, kLayerKey, -1); }

int Kit_Info::GetBlankedStatus() const { return IntOr(*this, kBlankedKey, 0); }

int Kit_Info::GetCurveThickNess() const { return IntOr(*this, kThicknessKey, 0); }

// Unlike the thickness and blanked getters, which fall back to 0, an absent line type reads as 1.
int Kit_Info::GetCurveLineType() const { return IntOr(*this, kLineTypeKey, 1); }

Kit_RGB Kit_Info::GetColor() const
{
    Kit_Val value;
    if (GetValue(kColorIdKey, value) != kitNoError) return Kit_RGB();
    Kit_StatusValue status;
    int id = value.GetInt(status);
    int r = -1, g = -1, b = -1, a = -1;
    // This lookup does not create a table, so asking for a colour while none exists gives the
    // unset colour and leaves things as they were.
    if (kit_color_get_rgba(id, r, g, b, a) != 0) return Kit_RGB();
    return Kit_RGB(r, g, b, a);
}
