/*
 * Maps stream names and container class names to type numbers, and numbers back to printable
 * names, by linear search through constant tables. The main path takes a directory entry through
 * the name rules in table order: a matching rule stores a type in the entry, property sets are
 * settled from their payload, and marker names go on to type the streams under the same parent.
 * Class names take a separate path, an exact lookup that touches no entry. Nothing is remembered
 * here between calls: results live in each entry's streamType, and a caller's budget is drawn down
 * in place.
 */
#include "kit/v5/g5r_stream_types.h"

#include <cctype>
#include <span>

#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_text.h"

namespace {

struct TypeName {
    std::int32_t type;
    const char* name;
};

// The other tables also hand out numbers that have no row here: 3, 37 to 42, 58 to 63, 84 and 85.
// Those types are valid results but have no printable name.
constexpr TypeName kTypeNames[] = {
    {BLOCK_NODE, "BLOCK_NODE"},
    {BLOCK_ALL, "BLOCK_ALL"},
    {BLOCK_PROD_CONT, "BLOCK_PROD_CONT"},
    {BLOCK_PART_CONT, "BLOCK_PART_CONT"},
    {BLOCK_CST_CONT, "BLOCK_CST_CONT"},
    {BLOCK_TTRS_CONT, "BLOCK_TTRS_CONT"},
    {BLOCK_CGM_CONT, "BLOCK_CGM_CONT"},
    {BLOCK_CGR_CONT, "BLOCK_CGR_CONT"},
    {BLOCK_DRW_CONT, "BLOCK_DRW_CONT"},
    {BLOCK_DRW_CGM_GEOM_CONT, "BLOCK_DRW_CGM_GEOM_CONT"},
    {BLOCK_DRW_CORRESP_CONT, "BLOCK_DRW_CORRESP_CONT"},
    {BLOCK_MECHANISMS_CONT, "BLOCK_MECHANISMS_CONT"},
    {BLOCK_MECH_PROD_CONT, "BLOCK_MECH_PROD_CONT"},
    {BLOCK_CORRESP_CONT, "BLOCK_CORRESP_CONT"},
    {BLOCK_VISIBILITY_CONT, "BLOCK_VISIBILITY_CONT"},
    {BLOCK_CAMERA_CONT, "BLOCK_CAMERA_CONT"},
    {BLOCK_SEL_SETS_CONT, "BLOCK_SEL_SETS_CONT"},
    {BLOCK_STD_CONT, "BLOCK_STD_CONT"},
    {BLOCK_CAT_STORAGE_PROPERTY, "BLOCK_CAT_STORAGE_PROPERTY"},
    {BLOCK_LINK_HANDLES, "BLOCK_LINK_HANDLES"},
    {BLOCK_PLM_COMPLEMENTARY_DATA, "BLOCK_PLM_COMPLEMENTARY_DATA"},
    {BLOCK_CAT_PROPERTY_SETS, "BLOCK_CAT_PROPERTY_SETS"},
    {BLOCK_CAT_SUMMARY_INFORMATION, "BLOCK_CAT_SUMMARY_INFORMATION"},
    {BLOCK_CAT_PROJECT_FLAGS, "BLOCK_CAT_PROJECT_FLAGS"},
    {BLOCK_TIME_STAMP, "BLOCK_TIME_STAMP"},
    {BLOCK_PROJECT_HEADER, "BLOCK_PROJECT_HEADER"},
    {BLOCK_PROJECT, "BLOCK_PROJECT"},
    {BLOCK_DATA, "BLOCK_DATA"},
    {BLOCK_INDEXE, "BLOCK_INDEXE"},
    {BLOCK_GES_TOLER, "BLOCK_GES_TOLER"},
    {BLOCK_FORMAT, "BLOCK_FORMAT"},
    {BLOCK_CAT_DOCUMENT_PROPERTY, "BLOCK_CAT_DOCUMENT_PROPERTY"},
    {BLOCK_CATIA1, "BLOCK_CATIA1"},
    {BLOCK_CAT_PREVIEW, "BLOCK_CAT_PREVIEW"},
    {BLOCK_DESCRIBE, "BLOCK_DESCRIBE"},
    {BLOCK_MAINDATASTREAM_DESCRIBE, "BLOCK_MAINDATASTREAM_DESCRIBE"},
    {BLOCK_SCENE_GRAPH, "BLOCK_SCENE_GRAPH"},
    {BLOCK_SURFACIC_REPS, "BLOCK_SURFACIC_REPS"},
    {BLOCK_FACES, "BLOCK_FACES"},
    {BLOCK_LSG, "BLOCK_LSG"},
    {BLOCK_LOD3, "BLOCK_LOD3"},
    {BLOCK_LOD2, "BLOCK_LOD2"},
    {BLOCK_LOD1, "BLOCK_LOD1"},
    {BLOCK_LOD0, "BLOCK_LOD0"},
    {BLOCK_MAINDATASTREAM_SCENE_GRAPH, "BLOCK_MAINDATASTREAM_SCENE_GRAPH"},
    {BLOCK_SURFACIC_REPS_SCENE_GRAPH, "BLOCK_SURFACIC_REPS_SCENE_GRAPH"},
    {BLOCK_SURFACIC_REPS_MAIN, "BLOCK_SURFACIC_REPS_MAIN"},
    {BLOCK_HEADER, "BLOCK_HEADER"},
    {BLOCK_SKELETON, "BLOCK_SKELETON"},
    {BLOCK_OPTION, "BLOCK_OPTION"},
    {BLOCK_MAINDATASTREAM_HEADER, "BLOCK_MAINDATASTREAM_HEADER"},
    {BLOCK_APPLI_DRW, "BLOCK_APPLI_DRW"},
    {BLOCK_FEAT_LOCAL_REF, "BLOCK_FEAT_LOCAL_REF"},
    {BLOCK_CTOR_PROXY_CONT, "BLOCK_CTOR_PROXY_CONT"},
    {BLOCK_APPLI_CONT, "BLOCK_APPLI_CONT"},
    {BLOCK_APPLI_DRW_CONT, "BLOCK_APPLI_DRW_CONT"},
    {BLOCK_COMPOUND_CONT, "BLOCK_COMPOUND_CONT"},
    {BLOCK_CGM_OTHER_CONT, "BLOCK_CGM_OTHER_CONT"},
    {BLOCK_CORRESP_OTHER_CONT, "BLOCK_CORRESP_OTHER_CONT"},
    {BLOCK_SPEC_2D_COMPONENT, "BLOCK_SPEC_2D_COMPONENT"},
    {BLOCK_CGM_2D_COMPONENT, "BLOCK_CGM_2D_COMPONENT"},
    {BLOCK_CORRESP_2D_COMPONENT, "BLOCK_CORRESP_2D_COMPONENT"},
    {BLOCK_V4ANND_CONT, "BLOCK_V4ANND_CONT"},
    {BLOCK_DRW_DEFAULT_CONT, "BLOCK_DRW_DEFAULT_CONT"},
    {BLOCK_NEW_SCENE_CONT, "BLOCK_NEW_SCENE_CONT"},
    {BLOCK_WORK_SCENE_CONT, "BLOCK_WORK_SCENE_CONT"},
    {BLOCK_WORK_SCENE_PROD_CONT, "BLOCK_WORK_SCENE_PROD_CONT"},
    {BLOCK_MATERIAL_CONT, "BLOCK_MATERIAL_CONT"},
    {BLOCK_TUBING_EXT_CONT, "BLOCK_TUBING_EXT_CONT"},
    {BLOCK_PIPING_EXT_CONT, "BLOCK_PIPING_EXT_CONT"},
    {BLOCK_TECHNO_RESULT_CONT, "BLOCK_TECHNO_RESULT_CONT"},
    {BLOCK_TCAPAK_APP_CONT, "BLOCK_TCAPAK_APP_CONT"},
    {BLOCK_UNKNOWN, "BLOCK_UNKNOWN"},
    {BLOCK_NULL, "BLOCK_NULL"},
};

struct ClassType {
    const char* className;
    std::int32_t type;
};

// Names are compared whole, so near-identical ones stay apart: "CATAppliDrwCont" gives 64, while
// "AppliDrwCont" gives 68. Row order does not matter as long as no name appears twice.
constexpr ClassType kClassTypes[] = {
    {"CATProdCont", 2},
    {"CATIA", 3},
    {"CATPart", 4},
    {"CATPrtCont", 5},
    {"CATTTRSCont", 6},
    {"CGMGeom", 7},
    {"CATMFBRP", 14},
    {"CATSeeBodyCont", 15},
    {"CATCGRCont", 8},
    {"CATDrwCont", 9},
    {"CameraStartupContainer", 16},
    {"CATStdCont", 18},
    {"CATAppliDrwCont", 64},
    {"CATFeatLocalRef", 65},
    {"CATDrwMirrorCont", 72},
    {"CGMGeom2DComponent", 73},
    {"CGMCorresp2DComponent", 74},
    {"V4AnndCont", 75},
    {"CATDrwDefaultCont", 76},
    {"CATCtorProxyCont", 66},
    {"AppliCont", 67},
    {"AppliDrwCont", 68},
    {"CATCompoundCont", 69},
    {"Mechanisms", 12},
    {"CATMechProdCont", 13},
    {"CATNewSceneContainer", 77},
    {"CATWorkSceneContainer", 78},
    {"CATWorkSceneProdContainer", 79},
    {"CATMaterialCont", 80},
    {"CATTubingExtCont", 81},
    {"CATPipingExtCont", 82},
    {"contmeasure", 84},
    {"CATElecBehaviourCont", 85},
    {"CATTechnoResultContainer", 83},
    {"CATSelSetsCont", 17},
    {"TCAPAKAppCont", 86},
};

struct SiblingType {
    const char* text;  // found by containment in a sibling's name
    std::int32_t type;
};

// PropertySets tests the name just as Contains does; it differs only in where the type comes from,
// which is the payload and not the rule.
enum class Match { Contains, Equals, PropertySets };

struct NameRule {
    Match match;
    // Compared with exact case. A leading \x03 in a rule is a real control byte that the name must
    // hold too, so plain "LinkHandles" does not match.
    const char* text;
    std::int32_t type;
    bool notNode;  // applies only while the entry's type is not BLOCK_NODE
    // A view, not a copy: it must point at a table with static storage, defined before the rules.
    // Left empty when the rule types only the entry itself.
    std::span<const SiblingType> siblings;
};

// Order matters here, since a later match overwrites an earlier one: a name holding both
// "SurfacicReps" and "LOD1" ends as 49, not 52.
constexpr SiblingType kSceneGraphSiblings[] = {
    {"MainDataStream", 51}, {"SurfacicReps", 52}, {"FACES", 45}, {"LSG", 46},
    {"LOD3", 47},           {"LOD2", 48},         {"LOD1", 49},  {"LOD0", 50},
};
// The same sibling name gets a different number depending on the marker beside it:
// "MainDataStream" becomes 57 next to "Header", 36 next to "Describe" and 51 next to "SceneGraph".
constexpr SiblingType kHeaderSiblings[] = {{"MainDataStream", 57}};
constexpr SiblingType kDescribeSiblings[] = {{"MainDataStream", 36}};
constexpr SiblingType kTpsSiblings[] = {{"MainDataStream", 38}};
constexpr SiblingType kTps2DSiblings[] = {{"MainDataStream", 40}};
constexpr SiblingType kTpsModelSiblings[] = {{"MainDataStream", 42}};
constexpr SiblingType kApplicativeSiblings[] = {
    {"MainDataStream", 59}, {"V4_Model_CommentPage", 60}, {"V4_Model_LnF", 61}, {"V5_SPA", 62},
    {"V4V5_FDT", 63},
};

// Applied in this order; every rule that matches overwrites the type.
constexpr NameRule kNameRules[] = {
    {Match::Contains, "CATStorageProperty", 19, false, {}},
    {Match::PropertySets, "CATPropertySets", 22, false, {}},
    {Match::Contains, "CATPreview", 34, false, {}},
    {Match::Contains, "\x03LinkHandles", 20, false, {}},
    {Match::Contains, "\x03PLMComplementaryData", 21, false, {}},
    {Match::Contains, "CATIA1", 33, false, {}},
    {Match::Contains, "TimeStamp", 25, false, {}},
    {Match::Equals, "ProjectHeader", 26, false, {}},
    {Match::Equals, "Project", 27, false, {}},
    {Match::Equals, "Data", 28, false, {}},
    {Match::Equals, "Indexe", 29, false, {}},
    {Match::Contains, "GesToler", 30, false, {}},
    {Match::Contains, "Format", 31, false, {}},
    {Match::Contains, "CATDocumentProperty", 32, false, {}},
    {Match::Equals, "SceneGraph", 43, true, kSceneGraphSiblings},
    {Match::Equals, "SurfacicReps", 53, true, {}},
    {Match::Equals, "Header", 54, true, kHeaderSiblings},
    {Match::Equals, "Skeleton", 55, true, {}},
    {Match::Equals, "Options", 56, true, {}},
    {Match::Equals, "Describe", 35, true, kDescribeSiblings},
    {Match::Equals, "CATTPSTPSCont", 37, true, kTpsSiblings},
    {Match::Equals, "CATTPSTPS2DCont", 39, true, kTps2DSiblings},
    {Match::Equals, "CATTPSModelCont", 41, true, kTpsModelSiblings},
    {Match::Equals, "Applicative Containers", 58, true, kApplicativeSiblings},
};

bool Contains(const std::string& name, const char* text)
{
    return name.find(text) != std::string::npos;
}

// The caller must make sure that size bytes can be read at bytes and that text has at least size
// characters; neither is checked.
bool EqualNoCase(const std::uint8_t* bytes, const char* text, std::size_t size)
{
    return g5r_equal_nocase(g5r_as_text({bytes, size}), {text, size});
}

bool HoldsNoCase(const std::vector<std::uint8_t>& bytes, const char* text)
{
    return g5r_find_text(bytes, text, 0, true) != g5r_kNotFound;
}

// Writes types straight into the other streams, whatever type they had, nodes included. The order
// of reading entries therefore shows in the result: a "SurfacicReps" beside "SceneGraph" gets 52
// here, and 53 if its own name is read afterwards.
void TypeSiblings(const g5r_Container& directory, const g5r_ContainerStream& entry,
                  std::span<const SiblingType> siblings, std::int64_t* budget)
{
    const g5r_ContainerStream* parent = g5r_container_find_parent_stream(&directory, &entry);
    if (!parent) {
        return;
    }
    // If the entry is itself in this list it is charged like the others, but its type stays,
    // because no marker name contains a text from its own sibling table.
    for (std::int32_t siblingId : parent->subStreams) {
        g5r_ContainerStream* sibling = directory.FindById(siblingId);
        if (!sibling) {
            continue;
        }
        // Without a budget the work is not limited. The extra 1 makes even an empty name cost
        // something. From a budget of 20, "MainDataStream" takes 15 and "LOD3" takes 5; the 0 left
        // is still accepted, and the next sibling found throws. Types written before the throw
        // remain.
        if (budget) {
            *budget -= static_cast<std::int64_t>(sibling->name.size()) + 1;
            if (*budget < 0) {
                Pcatiav5r::Binary::g5r_throw_read_error(
                    "V5 container: typing the siblings of entry %d takes more steps than a "
                    "directory of this size can need",
                    entry.id);
            }
        }
        // No break after a match, so the last matching row decides.
        for (const SiblingType& rule : siblings) {
            if (Contains(sibling->name, rule.text)) {
                sibling->streamType = rule.type;
            }
        }
    }
}

}  // namespace

std::string g5r_stream_type_name(std::int32_t type)
{
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return {};
}

std::int32_t g5r_container_class_stream_type(std::string_view className)
{
    // Answered before the search so that a missing name (-1) can be told from a name the table
    // does not know (-2).
    if (className.empty()) {
        return BLOCK_NULL;
    }
    for (const ClassType& entry : kClassTypes) {
        if (className == entry.className) {
            return entry.type;
        }
    }
    return BLOCK_UNKNOWN;
}

std::int32_t g5r_container_classify_property_sets(g5r_ContainerStream& entry)
{
    // An entry without content is settled before load() is called. From there on the size of the
    // loaded payload counts, not entry.length.
    if (entry.length <= 0) {
        return BLOCK_UNKNOWN;
    }
    const std::vector<std::uint8_t>* payload = entry.load();
    if (!payload) {
        return BLOCK_UNKNOWN;
    }
    const std::size_t length = payload->size();
    constexpr std::size_t kSummarySize = 21;
    constexpr std::size_t kFlagsSize = 15;
    // The payload is searched byte by byte for either text, ignoring case, and the one that starts
    // first decides the type. The loop bound keeps the 21-byte and the 15-byte comparison inside
    // the payload: with 30 bytes, p runs from 0 to 8.
    if (length > kSummarySize) {
        for (std::size_t p = 0; p + kSummarySize < length; ++p) {
            if (EqualNoCase(payload->data() + p, "CATSummaryInformation", kSummarySize)) {
                return BLOCK_CAT_SUMMARY_INFORMATION;
            }
            if (EqualNoCase(payload->data() + p, "CATProjectFlags", kFlagsSize)) {
                return BLOCK_CAT_PROJECT_FLAGS;
            }
        }
        return BLOCK_UNKNOWN;
    }
    // Payloads of 16 to 20 bytes are too short for the 21-character name, so only the shorter one
    // is looked for.
    if (length < kSummarySize && length > kFlagsSize && HoldsNoCase(*payload, "CATProjectFlags")) {
        return BLOCK_CAT_PROJECT_FLAGS;
    }
    return BLOCK_UNKNOWN;
}

void g5r_container_read_stream_names(const g5r_Container& directory, g5r_ContainerStream& entry,
                                     std::int64_t* budget)
{
    // A nameless entry keeps the type it came with.
    if (entry.name.empty()) {
        return;
    }
    // There is no early exit: a name containing both "CATPreview" and "Format" is first typed 34
    // and ends as 31. Moving a row in the table can therefore change results.
    for (const NameRule& rule : kNameRules) {
        bool matches = false;
        switch (rule.match) {
            case Match::Contains:
            case Match::PropertySets:
                matches = Contains(entry.name, rule.text);
                break;
            case Match::Equals:
                matches = entry.name == rule.text;
                break;
        }
        // The node test looks at the type the entry holds at this moment, so the caller must have
        // marked nodes as BLOCK_NODE beforehand. A skipped rule leaves the siblings alone as well.
        if (!matches || (rule.notNode && entry.streamType == BLOCK_NODE)) {
            continue;
        }
        // For property sets the payload's answer is stored even when it is -2, replacing the type
        // the entry had. This is the one rule kind that may load stream data.
        entry.streamType = rule.match == Match::PropertySets
                               ? g5r_container_classify_property_sets(entry)
                               : rule.type;
        // Reached only when the rule has been applied to the entry, so a node named "Header" does
        // not cause its siblings to be typed.
        if (!rule.siblings.empty()) {
            TypeSiblings(directory, entry, rule.siblings, budget);
        }
    }
}
