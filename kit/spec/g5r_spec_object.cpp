/*
 * Builds spec records in memory and answers lookups on them by name, index or link. Values come
 * from factories that set a kind and its matching member, go into attributes, and attributes go
 * into objects; the queries then test the kind before they trust a member. Parameter lookups chain
 * these steps: find an attribute by name, check that its value is a link, follow it and read from
 * the target. Return codes differ by family: the members that look up names and owners give 0 or a
 * negative code, while most free queries give 1 for found and 0 for not found.
 */
#include "kit/spec/g5r_spec_object.h"

#include <algorithm>
#include <cstring>
#include <string_view>

g5r_SpecStringPtr g5r_spec_string_new(std::string text, std::int32_t index)
{
    auto entry = std::make_shared<g5r_SpecString>();
    bool nonAscii = false;
    // Decode before the move on the next line: afterwards the parameter no longer reliably holds
    // the text.
    entry->wide = g5r_utf8_to_utf16(text, nonAscii);
    entry->text = std::move(text);
    entry->index = index;
    return entry;
}

// Each factory starts from a default value, so members outside its kind stay zero or null.
g5r_SpecValue g5r_SpecValue::Empty()
{
    g5r_SpecValue v;
    v.kind = g5r_kValueEmpty;
    return v;
}

g5r_SpecValue g5r_SpecValue::Integer(std::int32_t value)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueInteger;
    v.integer = value;
    return v;
}

g5r_SpecValue g5r_SpecValue::Real(double value)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueReal;
    v.real = value;
    return v;
}

g5r_SpecValue g5r_SpecValue::Character(std::uint8_t value)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueCharacter;
    v.integer = value;
    return v;
}

g5r_SpecValue g5r_SpecValue::Boolean(std::int8_t value)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueBoolean;
    // The sign is kept: a stored byte of -1 becomes integer -1, whereas a character byte of 255
    // stays 255.
    v.integer = value;
    return v;
}

g5r_SpecValue g5r_SpecValue::String(g5r_SpecStringPtr s)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueString;
    v.string = std::move(s);
    return v;
}

g5r_SpecValue g5r_SpecValue::ObjectNumber(std::int32_t id)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueObjectNumber;
    v.integer = id;
    return v;
}

g5r_SpecValue g5r_SpecValue::NamedReal(g5r_SpecStringPtr name, double value)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueNamedReal;
    v.string = std::move(name);
    v.real = value;
    return v;
}

g5r_SpecValue g5r_SpecValue::Nested(std::unique_ptr<g5r_SpecAttribute> attribute)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueNested;
    v.nested = std::move(attribute);
    return v;
}

// The target is borrowed, so it must outlive the value. Null is accepted here; the link queries
// treat such a value as absent.
g5r_SpecValue g5r_SpecValue::Link(g5r_SpecObject* target)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueObjectLink;
    v.object = target;
    return v;
}

g5r_SpecValue g5r_SpecValue::Reference(const g5r_SpecReference& reference)
{
    g5r_SpecValue v;
    v.kind = g5r_kValueReference;
    // The value owns its own copy, so later changes to the caller's reference do not reach it.
    v.reference = std::make_unique<g5r_SpecReference>(reference);
    return v;
}

void g5r_SpecAttribute::AddReference(const g5r_SpecReference& reference)
{
    // One set number is enough here: document 4 with object -1 is kept, and only a pair of -1 is
    // dropped. The object's own reference list is stricter and needs an object number.
    if (reference.documentReference != -1 || reference.objectNumber != -1) {
        references.push_back(reference);
    }
}

std::unique_ptr<g5r_SpecAttribute> g5r_spec_attribute_new_values(int count, int kind)
{
    auto attribute = std::make_unique<g5r_SpecAttribute>();
    attribute->kind = kind;
    // The kind passed in belongs to the attribute; its values stay unset until the caller fills
    // them. A negative count gives an empty list.
    attribute->values.resize(static_cast<std::size_t>(std::max(count, 0)));
    return attribute;
}

g5r_GraphicProps& g5r_SpecObject::Graphics()
{
    if (!graphicProps) {
        graphicProps = std::make_shared<g5r_GraphicProps>();
    }
    return *graphicProps;
}

int g5r_SpecObject::GetEarlyTypeName(Kit_string& out) const
{
    // Cleared first, so that a failed call leaves an empty name and not the caller's old one.
    out = Kit_string("");
    if (!earlyTypeName) {
        return -1003;
    }
    out = Kit_string(earlyTypeName->text.c_str());
    return 0;
}

int g5r_SpecObject::GetTypeName(Kit_string& out) const
{
    out = Kit_string("");
    // The early name wins whenever its entry exists, even if its text is empty.
    const g5r_SpecStringPtr& name = earlyTypeName ? earlyTypeName : lateTypeName;
    if (!name) {
        return -1003;
    }
    out = Kit_string(name->text.c_str());
    return 0;
}

int g5r_SpecObject::RemoveLink(std::int32_t id)
{
    // One occurrence goes per call: removing 5 from 5, 7, 5 leaves 7, 5. The allocated flag is
    // left alone.
    const auto found = std::find(childIds.begin(), childIds.end(), id);
    if (found != childIds.end()) {
        childIds.erase(found);
    }
    return 1;
}

int g5r_spec_object_add_attribute(g5r_SpecObject& object, std::unique_ptr<g5r_SpecAttribute> a)
{
    // A null attribute is stored too and takes up an index, which is why the lookups test each
    // slot before using it.
    object.attributes.push_back(std::move(a));
    return 1;
}

int g5r_spec_object_add_link_attribute(g5r_SpecObject& object, std::unique_ptr<g5r_SpecAttribute> a)
{
    // Null is refused because the searches through linkAttributes dereference the entries without
    // a test.
    if (!a) {
        return 0;
    }
    object.linkAttributes.push_back(std::move(a));
    return 1;
}

int g5r_spec_object_append_child(g5r_SpecObject& object, std::int32_t id)
{
    // Duplicates are kept here, in contrast to g5r_spec_object_add_link.
    object.childIds.push_back(id);
    object.childListAllocated = true;
    return 1;
}

int g5r_spec_object_add_link(g5r_SpecObject& object, std::int32_t id)
{
    if (std::find(object.childIds.begin(), object.childIds.end(), id) == object.childIds.end()) {
        object.childIds.push_back(id);
    }
    // Set even when the id was already listed, so the flag tells that a link was given and not
    // that the list grew.
    object.childListAllocated = true;
    return 1;
}

void g5r_spec_object_reset_links(g5r_SpecObject& object)
{
    object.childIds.clear();
    object.childIds.shrink_to_fit();
    object.childListAllocated = false;
}

int g5r_spec_object_add_reference(g5r_SpecObject& object, const g5r_SpecReference& reference)
{
    if (reference.objectNumber == -1) {
        return 0;
    }
    object.references.push_back(reference);
    return 1;
}

int g5r_spec_find_attribute(const g5r_SpecObject* object, const char* name, g5r_SpecAttribute*& out)
{
    out = nullptr;
    if (object == nullptr || name == nullptr) {
        return 0;
    }
    // The name's length is taken once: most attributes differ in it, and
    // a comparison with the bare text would measure the text anew for each.
    const std::string_view wanted = name;
    // Empty slots and unnamed attributes are passed over. With duplicate names the first in order
    // wins, and the object still owns what is handed out.
    for (const auto& attribute : object->attributes) {
        if (attribute && attribute->name && attribute->name->text == wanted) {
            out = attribute.get();
            return 1;
        }
    }
    return 0;
}

const g5r_SpecValue* g5r_spec_attribute_get_entry(const g5r_SpecAttribute* attribute, int index)
{
    if (attribute == nullptr || index < 0 || index >= attribute->ValueCount()) {
        return nullptr;
    }
    // Points into the vector, so the result is valid only until the values are resized or the
    // attribute goes.
    return &attribute->values[static_cast<std::size_t>(index)];
}

int g5r_spec_attribute_get_value(const g5r_SpecAttribute* attribute, int index, int kind)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(attribute, index);
    if (value == nullptr || value->kind != kind) {
        return 0;
    }
    // Kinds that hold their data through a pointer also need that pointer set, so callers may
    // dereference it after a 1. A named real falls to the default, so its name can still be null.
    switch (kind) {
        case g5r_kValueString:
            return value->string ? 1 : 0;
        case g5r_kValueNested:
            return value->nested ? 1 : 0;
        case g5r_kValueObjectLink:
            return value->object != nullptr ? 1 : 0;
        case g5r_kValueReference:
            return value->reference ? 1 : 0;
        default:
            return 1;
    }
}

int g5r_spec_object_get_late_type_name(const g5r_SpecObject* object, const char*& out)
{
    out = nullptr;
    if (object == nullptr || !object->lateTypeName) {
        return 0;
    }
    out = object->lateTypeName->text.c_str();
    return 1;
}

int g5r_spec_object_get_early_type_name(const g5r_SpecObject* object, const char*& out)
{
    out = nullptr;
    if (object == nullptr || !object->earlyTypeName) {
        return 0;
    }
    out = object->earlyTypeName->text.c_str();
    return 1;
}

int g5r_SpecObject::GetLastRefId(std::int32_t& id) const
{
    if (ownerIds.empty()) {
        id = -1;
        return -1003;
    }
    id = ownerIds.back();
    return 0;
}

int g5r_spec_object_get_last_ref_id(const g5r_SpecObject* object, std::int32_t& id)
{
    id = -1;
    // Folds the member's -1003 and a null object into the single code -1.
    return object != nullptr && object->GetLastRefId(id) == 0 ? 0 : -1;
}

int g5r_spec_object_has_ref_id(const g5r_SpecObject* object, std::int32_t& id)
{
    return g5r_spec_object_get_last_ref_id(object, id) == 0 ? 1 : 0;
}

int g5r_spec_find_child_by_name(const g5r_SpecObject* object, const char* text,
                                g5r_SpecObject*& out)
{
    out = nullptr;
    if (object == nullptr || text == nullptr) {
        return 0;
    }
    // The text is compared with the late type name of each link's target, not with the name of the
    // attribute that holds the link.
    for (const auto& link : object->linkAttributes) {
        for (const g5r_SpecValue& value : link->values) {
            if (value.kind == g5r_kValueObjectLink && value.object != nullptr &&
                value.object->lateTypeName && value.object->lateTypeName->text == text) {
                out = value.object;
                return 1;
            }
        }
    }
    return 0;
}

int g5r_spec_get_link_ids(const g5r_SpecObject* object, const char* name,
                          std::vector<g5r_SpecObject*>& out)
{
    out.clear();
    if (object == nullptr || name == nullptr) {
        return -1;
    }
    // The slot position is needed, not just the attribute, because link attributes refer to their
    // owner by position. Empty slots count towards it.
    std::int32_t position = -1;
    for (std::size_t i = 0; i < object->attributes.size(); ++i) {
        const auto& attribute = object->attributes[i];
        if (attribute && attribute->name && attribute->name->text == name) {
            position = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (position < 0) {
        return -1;
    }
    for (const auto& link : object->linkAttributes) {
        // Link numbers start at one: the attribute in slot 2 owns the link attributes numbered 3.
        // Reordering the attributes would therefore break the pairing. Several link attributes may
        // match, and their targets are gathered in order.
        if (link->number != position + 1) {
            continue;
        }
        for (int i = 0; i < link->ValueCount(); ++i) {
            if (g5r_spec_attribute_get_value(link.get(), i, g5r_kValueObjectLink) == 1) {
                out.push_back(link->values[static_cast<std::size_t>(i)].object);
            }
        }
    }
    // A named attribute without links also ends here, with 0 and an empty list.
    return 0;
}

int g5r_spec_read_list_item_link(const g5r_SpecObject* object, const char* name, int index,
                                 const g5r_SpecValue*& out)
{
    out = nullptr;
    g5r_SpecAttribute* attribute = nullptr;
    // The result can be ignored: on failure the attribute is null, and the check below answers 0
    // for null.
    g5r_spec_find_attribute(object, name, attribute);
    if (g5r_spec_attribute_get_value(attribute, index, g5r_kValueObjectLink) != 1) {
        return 0;
    }
    // The check above has proved the index in range and the target non-null. If the target has
    // attributes A, B and C, the answer is the first value of C.
    const g5r_SpecObject* target = attribute->values[static_cast<std::size_t>(index)].object;
    if (target->attributes.empty() || !target->attributes.back()) {
        return 0;
    }
    out = g5r_spec_attribute_get_entry(target->attributes.back().get(), 0);
    return out != nullptr ? 1 : 0;
}

int g5r_spec_get_last_linked_value(const g5r_SpecObject* object, const char* name,
                                   const g5r_SpecValue*& out)
{
    return g5r_spec_read_list_item_link(object, name, 0, out);
}

std::u16string g5r_utf8_to_utf16(const std::string& text, bool& nonAscii)
{
    nonAscii = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Nearly every text is ASCII: widened byte for byte without the decoder.
    if (std::all_of(bytes, bytes + size, [](unsigned char b) { return b < 0x80u; })) {
        return std::u16string(bytes, bytes + size);
    }
    std::u16string out;
    // Enough for the whole result, since no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    // Tests the bound before the byte, so a sequence cut off at the end of the text counts as
    // malformed.
    const auto continuation = [&](std::size_t i) {
        return i < size && (bytes[i] & 0xC0u) == 0x80u;
    };
    std::size_t i = 0;
    while (i < size) {
        const unsigned b0 = bytes[i];
        if (b0 < 0x80u) {
            out.push_back(static_cast<char16_t>(b0));
            ++i;
            continue;
        }
        nonAscii = true;
        // Assume a malformed byte; a branch below overrides both values only when its whole
        // sequence is valid.
        std::uint32_t code = 0xFFFDu;
        std::size_t used = 1;
        if ((b0 & 0xE0u) == 0xC0u && continuation(i + 1)) {
            const std::uint32_t c = ((b0 & 0x1Fu) << 6) | (bytes[i + 1] & 0x3Fu);
            // Refuses overlong forms: C0 80 would give 0, so each of its two bytes becomes U+FFFD
            // instead. C3 A9 passes as U+00E9.
            if (c >= 0x80u) {
                code = c;
                used = 2;
            }
        } else if ((b0 & 0xF0u) == 0xE0u && continuation(i + 1) && continuation(i + 2)) {
            const std::uint32_t c =
                ((b0 & 0x0Fu) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3Fu);
            // Besides overlong forms this refuses the surrogate range, which would put unpaired
            // halves into the output. E2 82 AC passes as U+20AC.
            if (c >= 0x800u && (c < 0xD800u || c > 0xDFFFu)) {
                code = c;
                used = 3;
            }
        } else if ((b0 & 0xF8u) == 0xF0u && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            const std::uint32_t c = ((b0 & 0x07u) << 18) | ((bytes[i + 1] & 0x3Fu) << 12) |
                                    ((bytes[i + 2] & 0x3Fu) << 6) | (bytes[i + 3] & 0x3Fu);
            if (c >= 0x10000u && c <= 0x10FFFFu) {
                code = c;
                used = 4;
            }
        }
        // The 20 bits left after the subtraction are split in two halves of ten. For U+1F600 the
        // rest is F600, giving D83D and DE00.
        if (code >= 0x10000u) {
            const std::uint32_t v = code - 0x10000u;
            out.push_back(static_cast<char16_t>(0xD800u + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00u + (v & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        // At least one byte is always consumed, so the loop ends on any input.
        i += used;
    }
    return out;
}

int g5r_SpecObject::FindAttribute(const char* name, g5r_SpecAttribute*& out) const
{
    // Translates the free function's 1 or 0 into the members' 0 or -1001.
    return g5r_spec_find_attribute(this, name, out) == 1 ? 0 : -1001;
}

int g5r_SpecObject::GetAttribute(const g5r_SpecObject* object, int index, g5r_SpecAttribute*& out)
{
    out = nullptr;
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (object == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= object->attributes.size()) {
        return 0;
    }
    out = object->attributes[static_cast<std::size_t>(index)].get();
    return out != nullptr ? 1 : 0;
}

std::unique_ptr<g5r_SpecObject> g5r_spec_object_new() { return std::make_unique<g5r_SpecObject>(); }

std::unique_ptr<g5r_SpecAttribute> g5r_spec_attribute_new()
{
    return std::make_unique<g5r_SpecAttribute>();
}

g5r_LateTypePtr g5r_late_type_ref_new() { return std::make_shared<g5r_LateTypeRef>(); }

// Assigning a fresh value also frees an owned nested attribute or reference; a linked object is
// left untouched.
void g5r_spec_value_init(g5r_SpecValue& value) { value = g5r_SpecValue{}; }

void g5r_spec_string_release(g5r_SpecStringPtr& holder) { holder.reset(); }
