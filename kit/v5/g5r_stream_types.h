// Stream types: what a stream of a V5 container holds. Entries get their
// type from their names when the directory is read, and data containers
// from the class names recorded in the document's index streams.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class g5r_Container;
class g5r_ContainerStream;

enum g5r_BlockType : std::int32_t {
    BLOCK_UNKNOWN = -2,
    BLOCK_NULL = -1,
    BLOCK_NODE = 0,
    BLOCK_ALL = 1,
    BLOCK_PROD_CONT = 2,
    BLOCK_PART_CONT = 4,
    BLOCK_CST_CONT = 5,
    BLOCK_TTRS_CONT = 6,
    BLOCK_CGM_CONT = 7,
    BLOCK_CGR_CONT = 8,
    BLOCK_DRW_CONT = 9,
    BLOCK_DRW_CGM_GEOM_CONT = 10,
    BLOCK_DRW_CORRESP_CONT = 11,
    BLOCK_MECHANISMS_CONT = 12,
    BLOCK_MECH_PROD_CONT = 13,
    BLOCK_CORRESP_CONT = 14,
    BLOCK_VISIBILITY_CONT = 15,
    BLOCK_CAMERA_CONT = 16,
    BLOCK_SEL_SETS_CONT = 17,
    BLOCK_STD_CONT = 18,
    BLOCK_CAT_STORAGE_PROPERTY = 19,
    BLOCK_LINK_HANDLES = 20,
    BLOCK_PLM_COMPLEMENTARY_DATA = 21,
    BLOCK_CAT_PROPERTY_SETS = 22,
    BLOCK_CAT_SUMMARY_INFORMATION = 23,
    BLOCK_CAT_PROJECT_FLAGS = 24,
    BLOCK_TIME_STAMP = 25,
    BLOCK_PROJECT_HEADER = 26,
    BLOCK_PROJECT = 27,
    BLOCK_DATA = 28,
    BLOCK_INDEXE = 29,
    BLOCK_GES_TOLER = 30,
    BLOCK_FORMAT = 31,
    BLOCK_CAT_DOCUMENT_PROPERTY = 32,
    BLOCK_CATIA1 = 33,
    BLOCK_CAT_PREVIEW = 34,
    BLOCK_DESCRIBE = 35,
    BLOCK_MAINDATASTREAM_DESCRIBE = 36,
    BLOCK_SCENE_GRAPH = 43,
    BLOCK_SURFACIC_REPS = 44,
    BLOCK_FACES = 45,
    BLOCK_LSG = 46,
    BLOCK_LOD3 = 47,
    BLOCK_LOD2 = 48,
    BLOCK_LOD1 = 49,
    BLOCK_LOD0 = 50,
    BLOCK_MAINDATASTREAM_SCENE_GRAPH = 51,
    BLOCK_SURFACIC_REPS_SCENE_GRAPH = 52,
    BLOCK_SURFACIC_REPS_MAIN = 53,
    BLOCK_HEADER = 54,
    BLOCK_SKELETON = 55,
    BLOCK_OPTION = 56,
    BLOCK_MAINDATASTREAM_HEADER = 57,
    BLOCK_APPLI_DRW = 64,
    BLOCK_FEAT_LOCAL_REF = 65,
    BLOCK_CTOR_PROXY_CONT = 66,
    BLOCK_APPLI_CONT = 67,
    BLOCK_APPLI_DRW_CONT = 68,
    BLOCK_COMPOUND_CONT = 69,
    BLOCK_CGM_OTHER_CONT = 70,
    BLOCK_CORRESP_OTHER_CONT = 71,
    BLOCK_SPEC_2D_COMPONENT = 72,
    BLOCK_CGM_2D_COMPONENT = 73,
    BLOCK_CORRESP_2D_COMPONENT = 74,
    BLOCK_V4ANND_CONT = 75,
    BLOCK_DRW_DEFAULT_CONT = 76,
    BLOCK_NEW_SCENE_CONT = 77,
    BLOCK_WORK_SCENE_CONT = 78,
    BLOCK_WORK_SCENE_PROD_CONT = 79,
    BLOCK_MATERIAL_CONT = 80,
    BLOCK_TUBING_EXT_CONT = 81,
    BLOCK_PIPING_EXT_CONT = 82,
    BLOCK_TECHNO_RESULT_CONT = 83,
    BLOCK_TCAPAK_APP_CONT = 86,
};

// The BLOCK_* name of a stream type; empty for a number without one.
std::string g5r_stream_type_name(std::int32_t type);

// The stream type of a data container's class name (exact comparison): -1
// for an empty name, -2 for a name not in the table.
std::int32_t g5r_container_class_stream_type(std::string_view className);

// Types one entry from its name (and, for the property sets, its payload).
// A marker name also types its siblings; when a budget is given, each
// sibling looked at spends its name's length plus one, and running out
// throws g5r_ReadError, which bounds the work a hostile directory can ask.
void g5r_container_read_stream_names(const g5r_Container& directory, g5r_ContainerStream& entry,
                                     std::int64_t* budget = nullptr);

// The type of a property-set stream from its payload: 23, 24 or -2.
std::int32_t g5r_container_classify_property_sets(g5r_ContainerStream& entry);
