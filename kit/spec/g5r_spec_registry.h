// The spec readers of the open document: one per spec stream, keyed by the
// container stream id, opened on first use; the current reader through which
// every other reader reaches spec objects; and the document references that
// name the feature catalogues of late types.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kit/base/kit_uuid.h"
#include "kit/spec/g5r_spec_reader.h"

class g5r_ContainerStream;

// What the spec reader needs of the feature catalogue dictionary: the
// start-up catalogue slot of a catalogue name (-1 when none) and the type
// and supertype names of a type number in a slot (0, or -1 with both null);
// optionally the type numbers a slot holds names for, ascending, so that a
// search of every name need not ask each number. Until the dictionary is in,
// tests install a stand-in.
struct g5r_SpecCatalogServices {
    std::function<int(const std::string& name)> indexFromName;
    std::function<int(int slot, int type, const char*& name, const char*& super)> typeNames;
    std::function<std::vector<int>(int slot)> namedTypes;
};

struct g5r_SpecDocumentRef {
    std::string name;
    Kit_UUID uuid;
    std::int32_t catalogueSlot = -1;
};

struct g5r_SpecState {
    std::map<std::int32_t, std::unique_ptr<G5r_SpecReader>> registry;
    G5r_SpecReader* current = nullptr;
    bool documentRefsMade = false;
    std::map<std::int32_t, g5r_SpecDocumentRef> documentRefs;
    g5r_SpecCatalogServices catalog;
    // What went wrong in the last failed open, with the offset.
    std::string lastError;
    // The last failed open found no spec data at all (a data stream, no
    // magic), as parts written without a feature tree have; otherwise the
    // stream is a spec stream that does not read.
    bool lastHeldNoSpec = false;
    // Streams whose failed open was reported: each once, however many
    // readers of the document ask for it.
    std::set<std::int32_t> reportedFailures;

    // Deletes every reader and the document references; keeps the catalogue.
    void reset();
};

g5r_SpecState& g5r_spec_state();

// Versions a reader accepts: 7 to 25 as first written, 26 and 27 as the
// newest releases write them.
inline constexpr int g5r_kSpecMinVersion = 7;
inline constexpr int g5r_kSpecMaxVersion = 27;

// A reader with its header read, or null (type 28 stream, no magic, version
// outside the accepted range, header damaged; lastError says which).
std::unique_ptr<G5r_SpecReader> g5r_spec_create_reader(g5r_ContainerStream& stream);
// The same over bytes the caller keeps alive.
std::unique_ptr<G5r_SpecReader> g5r_spec_create_reader(std::span<const std::uint8_t> bytes);

// Reads the body of a reader made by g5r_spec_create_reader: tables, Parts
// 1-3, the resolution passes. 0, or -3, -4, -5 for a failed Part 1, 2, 3;
// message then names the part, what failed and the offset.
int g5r_spec_read_body(G5r_SpecReader& reader, std::string& message);

// Opening and selecting. The open's error: -1 no such stream, -2 a stream
// with no spec data, -3 to -5 as g5r_spec_read_body, -6 a spec stream whose
// header does not read.
void g5r_spec_open_reader(int& status, std::int32_t streamId, int& error);
int g5r_spec_select_reader(std::int32_t streamId, int documentKind);
int g5r_spec_select_main_reader(int documentKind);
int g5r_spec_has_main_reader(int documentKind);
void g5r_spec_select_document_reader(int& status, int documentKind, int& error);
int g5r_spec_open_document_reader(int documentKind);
std::int32_t g5r_spec_get_document_stream(int role);
int g5r_spec_stream_is_current(std::int32_t streamType, int& version);

// A read opens a document more than once (its document data, then its
// conversion). The reader of a stream, read before the document's
// references were loaded, can be kept over the document's close; the next
// open of a stream with the same bytes takes it and runs again only the
// passes that use the references. One reader is kept at a time.
void g5r_spec_keep_reader(std::int32_t streamId);
void g5r_spec_forget_kept_reader();

// Queries on the current reader.
int g5r_spec_has_current_reader();
G5r_SpecReader* g5r_spec_current_reader();
std::int32_t g5r_spec_get_current_document();
std::int32_t g5r_spec_get_current_version();
std::int32_t g5r_spec_get_object_count();
int g5r_spec_get_object(g5r_SpecObject*& out, std::int32_t id);
// The object of the current reader with that id; null when there is none.
g5r_SpecObject* g5r_spec_object_at(std::int32_t id);
int g5r_spec_first_object_id(std::int32_t from, std::int32_t& id);
int g5r_spec_find_object_by_name(g5r_SpecObject*& out, const char* text, std::int32_t& index);
int g5r_spec_find_object_by_type_name(g5r_SpecObject*& out, const char* text, std::int32_t& index);
int g5r_spec_find_object_by_name_from(g5r_SpecObject*& out, const char* text, std::int32_t& index);
int g5r_spec_attribute_is_list(const char* name, std::int32_t id);
// 2,3 -> 2; 4,5 -> 3; 6 -> 5; 7 -> 4; others 1.
int g5r_map_status_code(int code);

// Document references.
void g5r_docref_set(std::int32_t number, const std::string& name, const Kit_UUID& uuid);
std::vector<std::int32_t> g5r_docref_collect_ids();
std::string g5r_docref_get_name(std::int32_t number, Kit_UUID& uuid);
std::string g5r_spec_type_name(std::int32_t number);
std::int32_t g5r_docref_catalog_slot(std::int32_t number);
std::int32_t g5r_docref_find_id_by_name(const std::string& name);
std::int32_t g5r_docref_find_by_uuid(const Kit_UUID& uuid);

// The catalogue name (document reference) and type number of an object's
// late type: 0, or -1 with "" and -1 when the object or its late type is missing.
int g5r_spec_object_get_type(const g5r_SpecObject* object, std::string& name, std::int32_t& type);

// The catalogue's type and supertype names (both null when unknown).
int g5r_spec_catalog_type_names(int slot, int type, const char*& name, const char*& super);
// The type numbers below limit that may have names in the slot, ascending:
// the catalogue's list when it gives one, else every number from 0.
std::vector<int> g5r_spec_catalog_named_types(int slot, int limit);
