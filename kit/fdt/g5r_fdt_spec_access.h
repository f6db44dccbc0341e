#pragma once
// Checked reads of the spec objects the annotation engine walks: every
// value is looked up by index against its attribute's count and kind, and
// links are followed only through the spec reader's own tables.

#include <cstdint>
#include <vector>

#include "kit/spec/g5r_spec_object.h"

// Value `index` of attribute `name` when it has that kind, else null.
const g5r_SpecValue* g5r_fdt_value(const g5r_SpecObject* object, const char* name, int index,
                                   int kind);
// The nested block that is the first value of attribute `name`, else null.
const g5r_SpecAttribute* g5r_fdt_nested(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has that kind, else null.
const g5r_SpecValue* g5r_fdt_entry(const g5r_SpecAttribute* attribute, int index, int kind);
// The object that the first link of attribute `name` leads to: a reference
// into another document first, else a link within the document. Following
// a reference makes the target's document current; with switchBack the
// document current before is selected again.
g5r_SpecObject* g5r_fdt_follow(const g5r_SpecObject* object, const char* name, bool switchBack);
// The objects linked by attribute `name` within the document, in order
// (null targets left out).
std::vector<g5r_SpecObject*> g5r_fdt_links(const g5r_SpecObject* object, const char* name);
// Whether the object's display properties carry the show state 1.
bool g5r_fdt_object_hidden(const g5r_SpecObject* object);

// Selects the current spec document again when it goes out of scope.
class g5r_FdtDocumentScope {
public:
    g5r_FdtDocumentScope();
    ~g5r_FdtDocumentScope();
    g5r_FdtDocumentScope(const g5r_FdtDocumentScope&) = delete;
    g5r_FdtDocumentScope& operator=(const g5r_FdtDocumentScope&) = delete;
    void Restore() const;
    // The document current when the scope began.
    std::int32_t Document() const { return m_document; }

private:
    std::int32_t m_document;
};
