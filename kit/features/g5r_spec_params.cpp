/*
 * Decides which spec objects are knowledgeware parameters and turns a parameter into text. The
 * classification rests on the late type, the catalogue and a code held in the last attribute's
 * header, with the owner consulted where the code alone does not settle it. For the texts, one
 * local reader fills wide and narrow forms together, and the two public functions copy out the
 * form their callers need.
 */
#include "kit/features/g5r_spec_params.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "kit/base/st_memory.h"
#include "kit/catalog/g5r_catalog_name.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_magnitude_units.h"
#include "kit/features/g5r_spec_values.h"

namespace {

bool IsOf(const g5r_SpecObject* object, const char16_t* literal, int& type)
{
    Kit_string catalogue;
    // The catalogue is compared after the lookup has succeeded, since it has no meaning otherwise.
    return g5r_catalog_object_late_type(object, catalogue, type) == 0 &&
           g5r_catalog_name_is(catalogue, literal);
}

// The literal's type code: the second header byte of the last attribute.
bool LiteralTypeCode(const g5r_SpecObject* object, int& code)
{
    int type = -1;
    if (!IsOf(object, u"Literals.feat", type) || object->kind != 2) return false;
    // The code and the value text both come from the last attribute, so the order of an object's
    // attributes matters here.
    const g5r_SpecAttribute* last = g5r_spec_last_attribute(object);
    if (last == nullptr) return false;
    code = last->header[1];
    return true;
}

bool IsLiteralWithCodes(const g5r_SpecObject* object, bool excludeFirst, int offset)
{
    int code = 0;
    if (!LiteralTypeCode(object, code)) return false;
    for (int listed : {3, 4, 41, 43, 44}) {
        // With offset 80 the accepted codes are 83, 84, 121, 123 and 124, and also 81 unless
        // excludeFirst is set.
        if (code == listed + offset) return true;
    }
    return !excludeFirst && code == 1 + offset;
}

bool OwnerListsObject(const g5r_SpecObject* owner, const g5r_SpecObject* object)
{
    g5r_SpecAttribute* list = nullptr;
    if (g5r_spec_find_attribute(owner, "_FtrList", list) == 0) return false;
    for (int i = 0; i < list->ValueCount(); ++i) {
        // Entries that are not usable links are passed over, so the object behind the entry can be
        // read on the next line.
        if (g5r_spec_attribute_get_value(list, i, g5r_kValueObjectLink) == 0) continue;
        // Objects are matched by id, not by address.
        if (g5r_spec_attribute_get_entry(list, i)->object->objectId == object->objectId) {
            return true;
        }
    }
    return false;
}

struct ParameterText {
    std::u16string name;
    std::u16string value;  // wide form of a string value
    std::string narrowName;
    std::string narrowValue;
    std::string type = "NULL";
};

std::u16string Widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// The C-locale "%f" of a value.
std::string Fixed(double value)
{
    const Kit_string text(value);
    // A std::string must not be built from a null pointer, so a null text becomes an empty one.
    return text.c_str() != nullptr ? text.c_str() : "";
}

bool ReadParameter(const g5r_SpecObject* object, ParameterText& out)
{
    if (object == nullptr || object->kind != 2) return false;
    const g5r_SpecAttribute* last = g5r_spec_last_attribute(object);
    if (last == nullptr) return false;

    const g5r_SpecValue* name = g5r_spec_named_value(object, "name", g5r_kValueString);
    if (name != nullptr) {
        out.name = name->string->wide;
        out.narrowName = name->string->text;
    } else if (object->lateTypeName) {
        out.name = object->lateTypeName->wide;
        out.narrowName = object->lateTypeName->text;
    }
    // A parameter without values still succeeds: it has its name, an empty value and the type
    // "NULL".
    if (last->ValueCount() == 0) return true;
    const g5r_SpecValue& value = last->values.front();
    switch (value.kind) {
        case g5r_kValueInteger:
            out.narrowValue = std::to_string(value.integer);
            out.type = "INTEGER";
            break;
        case g5r_kValueReal:
            out.narrowValue = Fixed(value.real);
            out.type = "REAL";
            break;
        case g5r_kValueCharacter:
            // The byte is read unsigned here and signed for booleans: a stored 255 gives "255" as
            // a character and "-1" as a boolean.
            out.narrowValue = std::to_string(static_cast<std::uint8_t>(value.integer));
            out.type = "CHAR";
            break;
        case g5r_kValueBoolean:
            out.narrowValue = std::to_string(static_cast<std::int8_t>(value.integer));
            out.type = "BOOLEAN";
            break;
        case g5r_kValueString:
            if (value.string) {
                out.value = value.string->wide;
                out.narrowValue = value.string->text;
            }
            out.type = "STRING";
            // Returns early because the wide text is already set; the widening below suits ASCII
            // and would spoil other characters.
            return true;
        case g5r_kValueNamedReal: {
            const std::string magnitude = value.string ? value.string->text : "";
            const char* symbol = g5r_magnitude_unit_symbol_of(magnitude.c_str());
            // An unknown magnitude has no symbol and leaves the bare number; its name is still
            // reported as the type.
            out.narrowValue = Fixed(value.real) + (symbol != nullptr ? symbol : "");
            out.type = magnitude;
            break;
        }
        default:
            return true;
    }
    out.value = Widen(out.narrowValue);
    return true;
}

char* NewNarrow(const std::string& text)
{
    // The copy leaves the extra last byte as st_alloc_array hands it out, and it has to be zero
    // for the text to end there.
    char* copy = static_cast<char*>(st_alloc_array(text.size() + 1, 1));
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    return copy;
}

}  // namespace

bool g5r_spec_is_literal_parameter(const g5r_SpecObject* object, bool excludeFirst)
{
    return IsLiteralWithCodes(object, excludeFirst, 0);
}

bool g5r_spec_is_literal_parameter_alt(const g5r_SpecObject* object, bool excludeFirst)
{
    return IsLiteralWithCodes(object, excludeFirst, 80);
}

bool g5r_spec_is_user_parameter(const g5r_SpecObject* object)
{
    int type = -1;
    if (IsOf(object, u"CATCompositesFeaturesStartUps.feat", type) && type == 43) return true;
    int code = 0;
    if (!LiteralTypeCode(object, code)) return false;
    // Codes 4 and 44 pass, as bit 4 is set and the low two bits are clear; 5 fails. Codes 41 and
    // 43 lack bit 4 and are refused by the next test.
    if ((code & 4) != 0) return (code & 3) == 0;
    if (code != 3) return false;
    const g5r_SpecObject* owner = g5r_spec_owner_object(object);
    if (g5r_is_ParameterSet(owner)) return true;
    int ownerType = -1;
    // Under these owners the aggregation is not enough: the owner's list must also link back to
    // the object.
    if (IsOf(owner, u"MechMod.feat", ownerType) && (ownerType == 77 || ownerType == 62)) {
        return OwnerListsObject(owner, object);
    }
    return false;
}

void g5r_spec_parameter_to_text(int& status, const g5r_SpecObject* object, Kit_string& name,
                                Kit_string& value, Kit_string& type)
{
    // The outputs are reset before reading, so a failure cannot show texts of an earlier
    // parameter.
    name = Kit_string("");
    value = Kit_string("");
    type = Kit_string("NULL");
    ParameterText text;
    if (!ReadParameter(object, text)) {
        status = -1;
        return;
    }
    name = Kit_string(text.name.c_str());
    value = Kit_string(text.value.c_str());
    type = Kit_string(text.type.c_str());
    status = 0;
}

int g5r_spec_parameter_name_value(const g5r_SpecObject* object, char*& name, char*& value)
{
    ParameterText text;
    // Both allocations come after the read has succeeded, so on -1 the caller has nothing to free.
    if (!ReadParameter(object, text)) return -1;
    name = NewNarrow(text.narrowName);
    value = NewNarrow(text.narrowValue);
    return 0;
}
