// The records a spec stream is read into: objects with their names, late
// type, typed attributes, references to other documents and the ids of the
// objects they aggregate. Ownership is plain C++: string-table entries and
// late-type records are shared, attributes, values and references have one
// owner, object links are borrowed pointers into the reader's object table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"
#include "kit/spec/g5r_graphic_props.h"

// A string-table entry: the text as read (zero bytes dropped), its UTF-16
// form and its index in the table.
struct g5r_SpecString {
    std::string text;
    std::u16string wide;
    std::int32_t index = -1;
};
using g5r_SpecStringPtr = std::shared_ptr<const g5r_SpecString>;

// A string-table entry for a text (the wide form decoded here).
g5r_SpecStringPtr g5r_spec_string_new(std::string text, std::int32_t index);

// The late type of an object: the catalogue (a document-reference number)
// that declares its type and the type's number there. A catalogue number
// below -1 means "the late type of object -number", resolved after the body.
struct g5r_LateTypeRef {
    std::int32_t index = -1;
    std::int32_t catalogue = -1;
    std::int32_t type = -1;
};
using g5r_LateTypePtr = std::shared_ptr<g5r_LateTypeRef>;

// A reference to an object, usually of another document.
struct g5r_SpecReference {
    std::int32_t documentReference = -1;
    std::int32_t objectNumber = -1;
    Kit_UUID uuid;
    std::string linkName;
    bool hasText = false;
    std::string text;

    void Reset() { *this = g5r_SpecReference{}; }
};

struct g5r_SpecAttribute;
struct g5r_SpecObject;

// Value kinds of g5r_SpecValue.
enum g5r_SpecValueKind : std::int32_t {
    g5r_kValueUnset = 0,
    g5r_kValueEmpty = 1,
    g5r_kValueInteger = 2,
    g5r_kValueReal = 3,
    g5r_kValueCharacter = 4,
    g5r_kValueBoolean = 5,
    g5r_kValueString = 6,
    g5r_kValueObjectNumber = 7,
    g5r_kValueNamedReal = 8,
    g5r_kValueNested = 9,
    g5r_kValueObjectLink = 10,
    g5r_kValueReference = 11,
};

// One typed value. Only the members of its kind are meaningful.
struct g5r_SpecValue {
    std::int32_t kind = g5r_kValueUnset;
    std::int32_t integer = 0;                      // kinds 2, 4, 5 (low byte), 7
    double real = 0.0;                             // kinds 3, 8
    g5r_SpecStringPtr string;                      // kinds 6, 8
    std::unique_ptr<g5r_SpecAttribute> nested;     // kind 9
    g5r_SpecObject* object = nullptr;              // kind 10, not owned
    std::unique_ptr<g5r_SpecReference> reference;  // kind 11

    static g5r_SpecValue Empty();
    static g5r_SpecValue Integer(std::int32_t v);
    static g5r_SpecValue Real(double v);
    static g5r_SpecValue Character(std::uint8_t v);
    static g5r_SpecValue Boolean(std::int8_t v);
    static g5r_SpecValue String(g5r_SpecStringPtr s);
    static g5r_SpecValue ObjectNumber(std::int32_t id);
    static g5r_SpecValue NamedReal(g5r_SpecStringPtr name, double v);
    static g5r_SpecValue Nested(std::unique_ptr<g5r_SpecAttribute> attribute);
    static g5r_SpecValue Link(g5r_SpecObject* target);
    static g5r_SpecValue Reference(const g5r_SpecReference& reference);
};

struct g5r_SpecAttribute {
    std::uint8_t flags = 0;  // bit 0: counted list; bit 1: holds a nested attribute
    g5r_SpecStringPtr name;
    std::int32_t number = -1;
    std::int32_t kind = 0;
    std::vector<g5r_SpecValue> values;
    std::int32_t typeNameCount = 0;
    std::vector<g5r_SpecStringPtr> typeNames;
    std::uint8_t header[4] = {255, 255, 255, 255};
    std::vector<g5r_SpecValue> extraValues;
    std::vector<g5r_SpecReference> references;

    std::int32_t ValueCount() const { return static_cast<std::int32_t>(values.size()); }
    // Appends a copy when either number of the reference is set.
    void AddReference(const g5r_SpecReference& reference);
};

// An attribute of the kind holding count unset values.
std::unique_ptr<g5r_SpecAttribute> g5r_spec_attribute_new_values(int count, int kind);

// Parts of an object's records that did not read.
inline constexpr std::uint8_t g5r_kSpecUnreadBlock = 1;   // its Part 1 block: attributes
inline constexpr std::uint8_t g5r_kSpecUnreadRecord = 2;  // its Part 2 record: links

struct g5r_SpecObject {
    std::int32_t geometryId = -1;
    std::uint8_t flagByte = 0;
    std::shared_ptr<g5r_GraphicProps> graphicProps;
    std::uint8_t kind = 255;
    g5r_SpecStringPtr lateTypeName;
    g5r_SpecStringPtr earlyTypeName;
    std::int32_t objectId = -1;
    std::int32_t headerNumber = -1;
    std::int32_t instanceNumber = -1;
    bool hasNameList = false;
    std::vector<g5r_SpecStringPtr> nameList;
    std::vector<std::unique_ptr<g5r_SpecAttribute>> attributes;
    std::vector<std::unique_ptr<g5r_SpecAttribute>> linkAttributes;
    std::vector<g5r_SpecReference> references;
    std::vector<std::int32_t> childIds;
    // Set by the first link added to childIds; emptying the list keeps it
    // set, g5r_spec_object_reset_links clears it.
    bool childListAllocated = false;
    std::vector<std::int32_t> ownerIds;
    std::int32_t nestedAttributeCount = 0;
    g5r_LateTypePtr lateType;
    std::int32_t referenceTailNumber = -1;
    const char* typeName = nullptr;
    const char* supertypeName = nullptr;
    // What of the object did not read (g5r_kSpecUnread...): its readers then
    // know its attributes or links are not all there.
    std::uint8_t unread = 0;

    // The graphic properties, made with their defaults on first use.
    g5r_GraphicProps& Graphics();
    // The last owner id and 0; -1 and -1003 when the object has no owner.
    int GetLastRefId(std::int32_t& id) const;
    // 0 and the early type name, else the late type name; -1003 when neither.
    int GetTypeName(Kit_string& out) const;
    int GetEarlyTypeName(Kit_string& out) const;
    // Removes the first occurrence of the id; always 1.
    int RemoveLink(std::int32_t id);
    // 0 and the first attribute named `name`, or -1001 and null.
    int FindAttribute(const char* name, g5r_SpecAttribute*& out) const;
    // 1 and attribute `index` of the object, or 0 and null (no object, an
    // index out of range or an empty slot).
    static int GetAttribute(const g5r_SpecObject* object, int index, g5r_SpecAttribute*& out);
};

// Records with their initial values.
std::unique_ptr<g5r_SpecObject> g5r_spec_object_new();
std::unique_ptr<g5r_SpecAttribute> g5r_spec_attribute_new();
g5r_LateTypePtr g5r_late_type_ref_new();
// Clears a value to no kind and no data.
void g5r_spec_value_init(g5r_SpecValue& value);
// Lets go of the holder's share of a string entry; the entry goes with its
// last holder.
void g5r_spec_string_release(g5r_SpecStringPtr& holder);

// Building.
int g5r_spec_object_add_attribute(g5r_SpecObject& object, std::unique_ptr<g5r_SpecAttribute> a);
int g5r_spec_object_add_link_attribute(g5r_SpecObject& object,
                                       std::unique_ptr<g5r_SpecAttribute> a);
int g5r_spec_object_append_child(g5r_SpecObject& object, std::int32_t id);
int g5r_spec_object_add_link(g5r_SpecObject& object, std::int32_t id);
// Empties childIds and marks the list as never allocated.
void g5r_spec_object_reset_links(g5r_SpecObject& object);
// Appends a copy when the object number is set: 1, else 0.
int g5r_spec_object_add_reference(g5r_SpecObject& object, const g5r_SpecReference& reference);

// Queries; each clears its out values first and accepts a null object.
int g5r_spec_find_attribute(const g5r_SpecObject* object, const char* name,
                            g5r_SpecAttribute*& out);
// The value at index, null outside 0..count-1.
const g5r_SpecValue* g5r_spec_attribute_get_entry(const g5r_SpecAttribute* attribute, int index);
// 1 when value index exists with that kind (and, for kinds 6, 9, 10, 11, data).
int g5r_spec_attribute_get_value(const g5r_SpecAttribute* attribute, int index, int kind);
int g5r_spec_object_get_late_type_name(const g5r_SpecObject* object, const char*& out);
int g5r_spec_object_get_early_type_name(const g5r_SpecObject* object, const char*& out);
// The last owner id and 0; -1 and -1 when the list is empty.
int g5r_spec_object_get_last_ref_id(const g5r_SpecObject* object, std::int32_t& id);
int g5r_spec_object_has_ref_id(const g5r_SpecObject* object, std::int32_t& id);
int g5r_spec_find_child_by_name(const g5r_SpecObject* object, const char* text,
                                g5r_SpecObject*& out);
// The targets of the link attributes that belong to attribute `name`: 0, or
// -1 (out empty) when the object or the attribute is missing.
int g5r_spec_get_link_ids(const g5r_SpecObject* object, const char* name,
                          std::vector<g5r_SpecObject*>& out);

// How a feature reads a parameter: the first value of the last attribute of
// the object that value 0 (or value index) of attribute `name` links to. 1 and
// the value (owned by that attribute), or 0 and null when any step is missing.
int g5r_spec_get_last_linked_value(const g5r_SpecObject* object, const char* name,
                                   const g5r_SpecValue*& out);
int g5r_spec_read_list_item_link(const g5r_SpecObject* object, const char* name, int index,
                                 const g5r_SpecValue*& out);

// UTF-8 to UTF-16. Malformed sequences (a missing or wrong continuation
// byte, a lead byte that starts none) give U+FFFD and decoding goes on at
// the next byte; four-byte sequences give a surrogate pair. nonAscii is set
// when any byte has its top bit set.
std::u16string g5r_utf8_to_utf16(const std::string& text, bool& nonAscii);
