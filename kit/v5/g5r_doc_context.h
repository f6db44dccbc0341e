// The record of the document being read: where its file lies, its kind,
// release, byte order and service pack, its last-save version, its
// identifier and the sets of container streams that make up its part and
// its 2D components. Reached through the g5r_doc_* accessors, which give an
// empty answer when no document is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_uuid.h"

class g5r_ContainerStream;

struct g5r_FileInfo {
    bool savedShown = false;
    g5r_ContainerStream* mainStream = nullptr;
    bool shown = false;
    std::int32_t release = 0;
    std::int32_t byteOrder = 1;  // 1 little-endian, 0 big-endian
    std::int32_t servicePack = 0;
};

struct g5r_VersionInfo {
    std::vector<std::int32_t> buildDate;  // two 2-digit numbers and a 4-digit one, in file order
    std::string name;                     // one character
    std::int32_t release = 0;
    std::int32_t servicePack = 0;
};

// The ids of the streams of one part or 2D component; -1 when absent.
struct g5r_StreamSet {
    std::int32_t spec = -1;
    std::int32_t product = -1;
    std::int32_t ttrs = -1;
    std::int32_t cgm = -1;
    std::int32_t cgr = -1;
    std::int32_t corresp = -1;
};

struct g5r_DocContext {
    g5r_FileInfo fileInfo;
    g5r_VersionInfo versionInfo;
    std::string drive;
    std::string directory;
    std::string fileStem;
    std::string extension;
    std::int32_t fileType = -1;
    Kit_UUID uuid;
    bool specAvailable = false;
    std::vector<std::int32_t> hiddenObjectIds;
};

// Lifetime.
int g5r_doc_context_create();
void g5r_doc_free();

// Path and identity.
void g5r_doc_set_path(const std::string& path);
std::string g5r_doc_get_drive();
std::string g5r_doc_get_directory();
std::string g5r_doc_get_file_stem();
std::string g5r_doc_get_extension();
std::string g5r_doc_get_file_name();
void g5r_doc_set_file_type(std::int32_t type);
std::int32_t g5r_doc_get_file_type();
Kit_UUID g5r_doc_get_uuid();
void g5r_doc_set_uuid(const Kit_UUID& uuid);
bool g5r_doc_get_spec_available();
void g5r_doc_set_spec_available(bool available);

// File info and version info.
g5r_FileInfo* g5r_doc_get_file_info();
void g5r_doc_set_file_release(std::int32_t release, std::int32_t byteOrder,
                              std::int32_t servicePack);
std::int32_t g5r_doc_get_release();
std::int32_t g5r_doc_get_byte_order();
std::int32_t g5r_doc_get_service_pack();
bool g5r_doc_get_show_state();
void g5r_doc_set_show_state(bool shown);
void g5r_doc_set_saved_show_state();
void g5r_doc_set_main_stream(g5r_ContainerStream* stream);
int g5r_doc_get_main_stream(g5r_ContainerStream*& stream);
g5r_VersionInfo* g5r_doc_get_version_info();
void g5r_doc_set_version_release(std::int32_t release);
void g5r_doc_set_version_service_pack(std::int32_t servicePack);
std::int32_t g5r_doc_get_version_service_pack();
void g5r_doc_set_version_name(const std::string& name);
void g5r_doc_set_version_list(const std::vector<std::int32_t>& buildDate);
std::int32_t g5r_doc_get_release_or_cgm_version();

// Entity numbering: no operation raises the values, so each gives -1.
std::int32_t g5r_get_entity_number_1();
std::int32_t g5r_get_entity_number_2();
std::int32_t g5r_get_entity_number_3();
std::int32_t g5r_get_entity_number_4();

// Stream sets: 0, or -1 (no current directory; no list or index out of range).
int g5r_doc_build_stream_sets(int kind);
int g5r_doc_get_stream_set(int index, g5r_StreamSet& set);
int g5r_doc_free_stream_sets();
