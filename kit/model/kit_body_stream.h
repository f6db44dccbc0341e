#pragma once
// A whole body in the kit's entity stream. Kit_Body::Serialize writes only
// the body's entity record; this writes the body with its entity table:
//
//   body entity record (kit_stream.h)
//   i32 kind, i32 status, f64 tolerance
//   u32 lump count, i32 lump ids
//   u32 table length N (the null entry 0 included), then for ids 1 .. N-1:
//     i32 class id (0 for an empty entry), then the entity's own record
//
// Reading is hostile-input safe: counts are checked against the bytes left,
// unknown class ids fail the stream, and every id an entity or the lump list
// names must be 0 or name an entity of the expected class in the same table,
// and every orientation bit list must match its id list, so that any walk of
// the body read back stays inside it.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Body;
class Kit_Stream;

class Kit_BodyStream {
public:
    static Kit_ErrorStatus Write(Kit_Stream& stream, Kit_Body& body);
    // The body read, or null with the stream failed and its error naming
    // the field.
    static Kit_SmartPtr<Kit_Body> Read(Kit_Stream& stream);

private:
    static bool CheckReferences(Kit_Stream& stream, const Kit_Body& body);
};
