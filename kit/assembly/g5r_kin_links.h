#pragma once
// Small readers of attribute values and links shared by the constraint and
// joint readers: value 0 of an attribute when it has the kind asked for,
// the document a reference or link names, and the restoring of the spec
// document that was current when a reader started.

#include <cstdint>

#include "kit/spec/g5r_spec_object.h"

// Value 0 of the object's attribute when the attribute is there and that
// value has the kind; null otherwise.
const g5r_SpecValue* g5r_kin_value0(const g5r_SpecObject* object, const char* name,
                                    std::int32_t kind);

// The document number a reference value names (the container its
// identifier designates); -1 when none.
std::int32_t g5r_kin_reference_document(const g5r_SpecValue& value);

// Notes the current spec document and makes it current again when it goes,
// so a reader leaves the selection as its caller had it whatever documents
// it visited.
class g5r_KinDocumentGuard {
public:
    g5r_KinDocumentGuard();
    ~g5r_KinDocumentGuard();
    g5r_KinDocumentGuard(const g5r_KinDocumentGuard&) = delete;
    g5r_KinDocumentGuard& operator=(const g5r_KinDocumentGuard&) = delete;

private:
    std::int32_t m_document;
};
