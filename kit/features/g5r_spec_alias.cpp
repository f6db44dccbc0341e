/*
 * Finds the name a spec object is shown under and the reference element it finally stands for. The
 * three alias functions share one local helper that picks the name as UTF-16; they differ in
 * whether "CkeAliasName" is consulted and in how the text is handed out. The reference search
 * walks link by link, reading the late type at each step to decide whether to stop or which
 * attribute to follow next.
 */
#include "kit/features/g5r_spec_alias.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "kit/base/st_memory.h"
#include "kit/catalog/g5r_catalog_name.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_spec_values.h"

namespace {

// The alias as UTF-16, or false. The name source appends ".<number>".
bool AliasOf(const g5r_SpecObject* object, bool withCkeAlias, std::u16string& out)
{
    if (object == nullptr) return false;
    for (const char* source : {"MMAlias", "CkeAliasName"}) {
        // Callers without the flag go from "MMAlias" straight to the object's name.
        if (!withCkeAlias && std::strcmp(source, "CkeAliasName") == 0) break;
        const g5r_SpecValue* value = g5r_spec_named_value(object, source, g5r_kValueString);
        if (value != nullptr) {
            out = value->string->wide;
            return true;
        }
    }
    if (!object->lateTypeName) return false;
    out = object->lateTypeName->wide;
    // A name "Pad" with number 3 gives "Pad.3"; with number 0 it stays "Pad". The appended
    // characters are ASCII, so widening them one by one is exact.
    if (object->instanceNumber > 0) {
        for (char c : "." + std::to_string(object->instanceNumber)) out.push_back(c);
    }
    return true;
}

}  // namespace

void g5r_spec_get_alias_text(int& status, const g5r_SpecObject* object, Kit_string& text)
{
    text = Kit_string("");
    std::u16string alias;
    // The text is already empty here, so a failure cannot leave an earlier name in the caller's
    // string.
    if (!AliasOf(object, true, alias)) {
        status = -1;
        return;
    }
    text = Kit_string(alias.c_str());
    status = 0;
}

int g5r_spec_get_alias_wide(const g5r_SpecObject* object, char16_t*& text)
{
    text = nullptr;
    std::u16string alias;
    if (!AliasOf(object, false, alias)) return 0;
    text = static_cast<char16_t*>(st_alloc_array(alias.size() + 1, sizeof(char16_t)));
    std::memcpy(text, alias.c_str(), (alias.size() + 1) * sizeof(char16_t));
    return 1;
}

int g5r_spec_get_alias(const g5r_SpecObject* object, char*& text)
{
    text = nullptr;
    std::u16string alias;
    if (!AliasOf(object, false, alias)) return 0;
    const Kit_string wide(alias.c_str());
    const char* narrow = wide.c_str();
    // A null narrow form counts as empty, so the caller still gets an allocated text to free and
    // the result is 1.
    const std::size_t length = narrow != nullptr ? std::strlen(narrow) : 0;
    text = static_cast<char*>(st_alloc_array(length + 1, 1));
    if (length > 0) std::memcpy(text, narrow, length);
    return 1;
}

int g5r_spec_get_reference_kind(const g5r_SpecObject* object, int& kind)
{
    kind = -1;
    // Links come from the file: a chain may loop back on itself.
    std::unordered_set<const g5r_SpecObject*> visited;
    // A null link or an object met before ends the walk with kind still -1.
    while (object != nullptr && visited.insert(object).second) {
        Kit_string catalogue;
        int type = -1;
        if (g5r_catalog_object_late_type(object, catalogue, type) != 0) return 1;
        const char* follow = nullptr;
        if (g5r_catalog_name_is(catalogue, u"CATHybridShape.feat")) {
            if (type == 40) {
                kind = 2;
            } else if (type == 156) {
                kind = 3;
            } else if (type == 67) {
                follow = "InverseElem";
            } else if ((type >= 73 && type <= 77) || type == 132) {
                // An object of type 75 leads to the object it transforms; if that one has type 40,
                // the next round sets kind 2.
                follow = "ToTransfor";
            }
        } else if (g5r_catalog_name_is(catalogue, u"AxisSystem.feat")) {
            if (type == 2) kind = 1;
        } else if (type == 4 && g5r_catalog_name_is(catalogue, u"CATUdfDesign.feat")) {
            follow = "UdfOutputs";
        }
        // Nothing to follow means that the kind was just set or that this type stands for no
        // reference element.
        if (follow == nullptr) return 1;
        object = g5r_spec_linked_object(object, follow);
    }
    return 1;
}
