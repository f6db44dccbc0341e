// What the type table generates beyond the header: names, and the catch-all
// layout reader with its reasons for refusing a type.
#include "kit/cgm/g5r_cgm_types.h"

#include "kit/cgm/g5r_cgm_layouts.h"

const char* g5r_cgm_type_name(std::int32_t type)
{
    switch (type) {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    case code:                                                                        \
        return #name;
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
        default:
            return nullptr;
    }
}

namespace {

// The release tests of the table's releases column.
bool ReleaseKnown(g5r_CgmReleases releases, const g5r_CgmLayoutContext& context)
{
    switch (releases) {
        case g5r_CgmReleases::R21On:
            return context.IsR21OrLater();
        case g5r_CgmReleases::UpToR20:
            return !context.IsR21OrLater();
        case g5r_CgmReleases::R18R19OrR21On:
            return g5r_cgm_curve_on_surface_readable(context);
        case g5r_CgmReleases::Any:
            break;
    }
    return true;
}

constexpr bool HasReader(std::nullptr_t) { return false; }
template <class Reader>
constexpr bool HasReader(Reader*)
{
    return true;
}

const char* Refusal(bool hasReader, g5r_CgmReleases releases, bool compressed,
                    const g5r_CgmLayoutContext& context)
{
    if (!hasReader) return "no layout reader for the type";
    // The compressed form is checked first: a type plain in every release
    // reads in compressed streams only when the table says so.
    if (context.IsCompressed() && !compressed) return "no known compressed form of the type";
    if (!ReleaseKnown(releases, context)) {
        switch (releases) {
            case g5r_CgmReleases::R21On:
                return "no known layout of the type before 2011Spring";
            case g5r_CgmReleases::UpToR20:
                return "no known layout of the type from 2011Spring on";
            default:
                return "no known layout of the type in the stream's release";
        }
    }
    return nullptr;
}

// One overload per reader signature: the object's data, its child count or
// its dimension (2 for curves in a parameter plane) as the reader asks.
void Read(g5r_CgmRecordCursor& in, std::uint32_t, g5r_CgmFamily,
          void (*reader)(g5r_CgmRecordCursor&))
{
    reader(in);
}
template <class Value>
void Read(g5r_CgmRecordCursor& in, std::uint32_t, g5r_CgmFamily,
          void (*reader)(g5r_CgmRecordCursor&, Value&))
{
    Value value;
    reader(in, value);
}
template <class Value>
void Read(g5r_CgmRecordCursor& in, std::uint32_t childCount, g5r_CgmFamily,
          void (*reader)(g5r_CgmRecordCursor&, std::uint32_t, Value&))
{
    Value value;
    reader(in, childCount, value);
}
template <class Value>
void Read(g5r_CgmRecordCursor& in, std::uint32_t, g5r_CgmFamily family,
          void (*reader)(g5r_CgmRecordCursor&, int, Value&))
{
    Value value;
    reader(in, family == g5r_CgmFamily::PCurve ? 2 : 3, value);
}
void Read(g5r_CgmRecordCursor&, std::uint32_t, g5r_CgmFamily, std::nullptr_t) {}

}  // namespace

const char* g5r_cgm_layout_refusal(std::int32_t type, const g5r_CgmLayoutContext& context)
{
    switch (type) {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    case code:                                                                        \
        return Refusal(HasReader(reader), g5r_CgmReleases::releases, compressed, context);
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
        default:
            return "not a CGM type";
    }
}

bool g5r_cgm_layout_read_any(g5r_CgmRecordCursor& in, std::int32_t type, std::uint32_t childCount)
{
    if (g5r_cgm_layout_refusal(type, in.Context()) != nullptr) return false;
    switch (type) {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    case code:                                                                        \
        Read(in, childCount, g5r_CgmFamily::family, reader);                          \
        return true;
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
        default:
            return false;
    }
}
