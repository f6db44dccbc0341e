// The engine's type tables and the small attribute blocks every annotation
// carries: display name, note settings, offset along the view normal,
// hidden state.
#include <cstring>
#include <string_view>

#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

struct TypeCode {
    const char* name;
    int code;
};

// A type missing here gets code 0, which read_entry takes as no annotation and is_blanked as not
// hidden, so a new row needs a code other than 0. Types may share a code, as the three dimension
// types do with 6.
constexpr TypeCode kTypeCodes[] = {
    {"CATTPSToleranceWithoutDRF", 2},
    {"CATTPSToleranceWithDRF", 1},
    {"CATTPSNonSemanticGDT", 3},
    {"CATTPSNonSemanticDimension", 6},
    {"CATTPSDimension", 6},
    {"CATTPSBasicDim", 6},
    {"CATTPSDatum", 7},
    {"CATTPSNonSemanticDatum", 4},
    {"CATTPSText", 8},
    {"CATTPSFlagNote", 9},
    {"CATTPSTarget", 11},
    {"CATTPSNonSemanticTarget", 5},
    {"CATTPSNoa", 12},
    {"CATTPSRoughness", 13},
    {"CATTPSCoordDim", 14},
    {"CATTPSCapture", 16},
    {"CATTPSWeld", 15},
};

// The order is part of the result: constructed_geometry_type returns the position plus one, so
// "TPSCGPoint" gives 1 and "TPSCGThread" gives 7. The loop there has the length 7 written out and
// must change along with this table.
constexpr const char* kConstructionKinds[] = {"TPSCGPoint",  "TPSCGLine",     "TPSCGPlane",
                                              "TPSCGCircle", "TPSCGCylinder", "TPSCGCurve",
                                              "TPSCGThread"};

// The length must match the key exactly: the comparison reads that many characters of the key and
// then keeps what follows them in the type name.
struct ReadableName {
    const char* key;
    int length;
    const char* name;
};

// The first row that matches wins. The view rows share their first 32 characters and differ in the
// last eight, so a row with just that common start would hide them if it were placed before them.
constexpr ReadableName kReadableNames[] = {
    {"f4a2d3943ddc11d3a929006094b99c4b", 32, "Text"},
    {"75a60f98400611d3a92c006094b99c4b", 32, "Flag Note"},
    {"75a60f95400611d3a92c006094b99c4b", 32, "Simple Datum"},
    {"7cecb0fca0ed11d3a94e006094b99c4b", 32, "Datum"},
    {"75a60f80400611d3a92c006094b99c4b", 32, "Geometrical Tolerance"},
    {"a78a75cb3c8811d494b10004ac96129f", 32, "Datum Target"},
    {"75a60f96400611d3a92c006094b99c4b", 32, "Datum Target"},
    {"53ce38e693b911d4907c0004ac96df1d", 32, "Dimension"},
    {"335352e6432a11d3a92d006094b99c4b", 32, "Datum Reference Frame"},
    {"75a60f89400611d3a92c006094b99c4b", 32, "Perpendicularity"},
    {"75a60f8b400611d3a92c006094b99c4b", 32, "Position"},
    {"75a60f88400611d3a92c006094b99c4b", 32, "Parallelism"},
    {"75a60f82400611d3a92c006094b99c4b", 32, "Flatness"},
    {"75a60f85400611d3a92c006094b99c4b", 32, "Profile tolerance of any line"},
    {"75a60f86400611d3a92c006094b99c4b", 32, "Profile tolerance of any surface"},
    {"75a60f81400611d3a92c006094b99c4b", 32, "Straightness"},
    {"10bdbb717a3611d3a93f006094b99c4b", 32, "Position linear profile"},
    {"10bdbb707a3611d3a93f006094b99c4b", 32, "Position surfacic profile"},
    {"75a60f8c400611d3a92c006094b99c4b", 32, "Concentricity"},
    {"75a60f8a400611d3a92c006094b99c4b", 32, "Angularity"},
    {"75a60f84400611d3a92c006094b99c4b", 32, "Cylindricity"},
    {"75a60f8e400611d3a92c006094b99c4b", 32, "Total runout"},
    {"75a60f8f400611d3a92c006094b99c4b", 32, "Circular runout"},
    {"75a60f83400611d3a92c006094b99c4b", 32, "Circularity"},
    {"75a60f90400611d3a92c006094b99c4b", 32, "Linear Size"},
    {"75a60f92400611d3a92c006094b99c4b", 32, "Second Linear Size"},
    {"17f49a80ec074a8a875dccac19a5cda9", 32, "Oriented Linear Dimension"},
    {"ea0e21c47f38456da94cb0c32cd3cead", 32, "Coordinate Dimension"},
    {"75a60f91400611d3a92c006094b99c4b", 32, "Angular Size"},
    {"e41043ae361041eb81dcfff3ce045be4", 32, "Oriented Angular Dimension"},
    {"75a60f99400611d3a92c006094b99c4b", 32, "Basic dimension"},
    {"75a60f9a400611d3a92c006094b99c4b", 32, "Roughness"},
    {"7011eb2875cd11d59ee400508b13182d", 32, "Note Object Attribute"},
    {"75a60f87400611d3a92c006094b99c4b", 32, "Pattern location"},
    {"444330305d8f11d6be950002b341dd3a", 32, "Restricted Area"},
    {"3dccd85dccb211d394740004ac96129f", 32, "Weld Symbol"},
    {"c0074552099b11d6be990003479ec69d", 32, "Capture"},
    {"83ac740f150011d4949b0004ac96129fProjView", 40, "Front View"},
    {"83ac740f150011d4949b0004ac96129fSectView", 40, "Section View"},
    {"83ac740f150011d4949b0004ac96129fSCutView", 40, "Section Cut View"},
    {"83ac740f150011d4949b0004ac96129fTopViews", 40, "Top View"},
    {"83ac740f150011d4949b0004ac96129fLeftView", 40, "Left View"},
    {"83ac740f150011d4949b0004ac96129fRearView", 40, "Rear View"},
    {"83ac740f150011d4949b0004ac96129fRighView", 40, "Right View"},
    {"83ac740f150011d4949b0004ac96129fBottView", 40, "Bottom View"},
    {"75a60f8d400611d3a92c006094b99c4b", 32, "Symmetry"},
};

}  // namespace

// Matches the whole name, case included; null and unknown names both give 0.
int g5r_FdtEngine::type_code(const char* earlyTypeName)
{
    if (earlyTypeName == nullptr) return 0;
    for (const TypeCode& row : kTypeCodes)
        if (std::strcmp(row.name, earlyTypeName) == 0) return row.code;
    return 0;
}

// Goes by the late type name, whereas type_code is given the early one. Zero means no construction
// geometry, and read_sets uses it as that test.
int g5r_FdtEngine::constructed_geometry_type(const g5r_SpecObject* object)
{
    const char* late = nullptr;
    if (g5r_spec_object_get_late_type_name(object, late) != 1 || late == nullptr) return 0;
    for (int i = 0; i < 7; ++i)
        if (std::strcmp(kConstructionKinds[i], late) == 0) return i + 1;
    return 0;
}

// An alias in "MMAlias" is taken as it is, without a number. Otherwise the name is made from the
// late type name, with a known key at its start replaced by readable text, and the instance
// number: the key for "Flatness" with instance 3 gives "Flatness.3". With neither source the name
// is empty and the status -1.
Kit_StatusValue g5r_FdtEngine::read_alias_attributes(const g5r_SpecObject* object, Kit_string& name)
{
    name = Kit_string("");
    if (object == nullptr) return -1;
    const g5r_SpecValue* alias = g5r_fdt_value(object, "MMAlias", 0, g5r_kValueString);
    if (alias != nullptr) {
        name = Kit_string(alias->string->wide.c_str());
        return 0;
    }
    if (!object->lateTypeName) return -1;
    const std::u16string& late = object->lateTypeName->wide;
    std::u16string working = late;
    for (const ReadableName& row : kReadableNames) {
        const auto length = static_cast<std::size_t>(row.length);
        // Keeps the comparison below from reading past the end of a shorter type name.
        if (late.size() < length) continue;
        bool equal = true;
        for (std::size_t i = 0; i < length && equal; ++i)
            equal = late[i] == static_cast<char16_t>(static_cast<unsigned char>(row.key[i]));
        if (!equal) continue;
        working.clear();
        for (const char* c = row.name; *c != 0; ++c)
            working.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
        // Whatever follows the key in the type name is kept after the readable text.
        working.append(late, length, std::u16string::npos);
        break;
    }
    name = Kit_string(working.c_str());
    // Instance numbers below 1 add no suffix.
    if (object->instanceNumber >= 1) {
        name += Kit_string(".");
        name.append_int(object->instanceNumber);
    }
    return 0;
}

// Only the type name is reset here; the two flags keep the caller's values if their blocks are
// missing, and the status is 0 either way.
Kit_StatusValue g5r_FdtEngine::read_noa_settings(const g5r_SpecObject* object,
                                                 g5r_NoaSettings& settings)
{
    settings.lateTypeName = Kit_string("");
    if (object != nullptr && object->lateTypeName)
        settings.lateTypeName = Kit_string(object->lateTypeName->wide.c_str());
    const g5r_SpecAttribute* enhanced = g5r_fdt_nested(object, "NoaEnhancedBloc");
    const g5r_SpecValue* flag = g5r_fdt_entry(enhanced, 1, g5r_kValueInteger);
    // Only the low byte is kept, so 257 would become 1.
    if (flag != nullptr) settings.enhanced = static_cast<std::uint8_t>(flag->integer & 0xff);
    const g5r_SpecAttribute* noa = g5r_fdt_nested(object, "NoaBloc");
    const g5r_SpecValue* ditto = g5r_fdt_entry(noa, 0, g5r_kValueInteger);
    // The value 2 alone sets the flag; any other integer clears it.
    if (ditto != nullptr) settings.ditto = ditto->integer == 2 ? 1 : 0;
    return 0;
}

// Adds up the reals of "AnnotBloc". Without that block the offset is 0 and the status -1003.
Kit_StatusValue g5r_FdtEngine::read_annotation_offset(const g5r_SpecObject* object, double& offset)
{
    offset = 0.0;
    const g5r_SpecAttribute* releaseBlock = g5r_fdt_nested(object, "CATIARelease");
    const g5r_SpecValue* releaseValue = g5r_fdt_entry(releaseBlock, 0, g5r_kValueInteger);
    const std::int32_t release = releaseValue != nullptr ? releaseValue->integer : 0;
    const g5r_SpecAttribute* block = g5r_fdt_nested(object, "AnnotBloc");
    if (block == nullptr) return -1003;
    // Up to release 51800 only the first value counts, above it all of them: with 2.5 and 1.0
    // stored, release 51800 gives 2.5 and 51801 gives 3.5. A missing release is taken as 0 and so
    // reads just the first.
    const int count = release > 51800 ? block->ValueCount() : 1;
    for (int i = 0; i < count; ++i) {
        const g5r_SpecValue* value = g5r_fdt_entry(block, i, g5r_kValueReal);
        // Values of another kind are passed over and add nothing.
        if (value != nullptr) offset += value->real;
    }
    return 0;
}

// The hidden state is read from the annotation's block, not from the annotation itself. Objects
// whose type has no code, or that have no block, count as not hidden.
bool g5r_FdtEngine::is_blanked(const g5r_SpecObject* object)
{
    const char* early = nullptr;
    if (g5r_spec_object_get_early_type_name(object, early) != 1 || type_code(early) == 0)
        return false;
    // Switches back after the follow, so the caller's current document is unchanged.
    const g5r_SpecObject* block = g5r_fdt_follow(object, "AnnotBloc", true);
    return block != nullptr && g5r_fdt_object_hidden(block);
}
