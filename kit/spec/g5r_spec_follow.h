// Following an object's references into the documents they name, and the
// display attributes of an object handed to records and entities.
//
// Each link operation notes the current spec document first; selecting a
// target's document makes its reader current, and "switch back" selects the
// noted document again. Without it the caller stays in the target's document.
#pragma once

#include <string>

#include "kit/base/kit_smartptr.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct St_header;
class Kit_Info;

// The target of reference `index` of the object's references: status 0 and
// the object; -1 and null when the index is out of range, its document is
// unknown or has no such object.
g5r_SpecObject* g5r_spec_get_linked_object_at(const g5r_SpecObject* object, int index,
                                              bool switchBack, int& status);
// The same through reference `index` of attribute `name`: 0 and the target,
// or -1001 and null.
int g5r_spec_get_linked_object(const g5r_SpecObject* object, const char* name, int index,
                               bool switchBack, g5r_SpecObject*& out);
// The first target, in reference order, whose late type name is `type`:
// status 0 and the target, or -1 and null.
g5r_SpecObject* g5r_spec_resolve_external_link(const g5r_SpecObject* object, const char* type,
                                               bool switchBack, int& status);
// The target of the reference value `index` of the attribute holds. When
// its document cannot be selected, documentName says which document was
// wanted. Status 0 and the target, or -1 and null.
g5r_SpecObject* g5r_spec_read_linked_objects(const g5r_SpecAttribute* attribute, int index,
                                             bool switchBack, std::string& documentName,
                                             int& status);

// Display attributes (line type, colour id, blanked status, thickness,
// layer) into a record's header: 1, or 0 when the object has no graphic
// properties. Fields without a source keep their values.
int g5r_spec_get_status_display(const g5r_SpecObject* object, St_header& header);
// The same into an entity's information: 0, or -1 for no object, no
// graphic properties or no information record.
int g5r_spec_read_status_attr(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Info>& info);

// Whether a drawing is being read: its status colours then apply. The
// drawing reader registers its answer; without one, none is.
void g5r_spec_set_drawing_query(bool (*present)());
