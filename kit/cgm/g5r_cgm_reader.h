// The reader of one CGM stream: its version, its object table and the
// cursor through which every decoder reads the stream's records. The class
// that reads a stream is chosen from its modeller version text.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_values.h"
#include "kit/cgm/g5r_cgm_version.h"

class g5r_ContainerStream;

// An object key with the state byte of its visibility.
struct g5r_CgmLink {
    std::int32_t key = 0;
    std::uint8_t state = g5r_kCgmNotListed;
};

// What the inventory read, for reports and tests.
struct g5r_CgmInventoryReport {
    std::int32_t declaredCount = -1;            // the head's expected count, -1 when absent
    std::int32_t recordCount = 0;               // records read
    std::int64_t firstRecord = -1;              // offset of the first record
    std::int64_t stopOffset = -1;               // where the record loop stopped
    std::vector<std::int32_t> identifiers;      // the head's identifier list
    std::vector<std::int32_t> unknownRawTypes;  // raw type codes that map to nothing
    std::vector<std::string> problems;          // bad records, one line each
};

class g5r_CgmReader {
public:
    g5r_CgmReader() = default;
    g5r_CgmReader(const g5r_CgmReader&) = delete;
    g5r_CgmReader& operator=(const g5r_CgmReader&) = delete;
    virtual ~g5r_CgmReader();

    // 0 when the table is built, 1 on failure.
    virtual int ReadInventory();
    // One object key; adds the bytes read to consumed and writes the null
    // flag of a tagged key.
    virtual std::int32_t ReadObjectKey(std::int32_t base, std::int32_t& consumed,
                                       std::int32_t& nullFlag);
    CgmBaseReader& CreateStreamReader();

    // The layouts.
    int ReadInventoryR4();
    int ReadInventoryR6();
    int ReadInventoryR20();
    int ReadInventory2010Fall();

    // A 32-bit length and that many bytes, through the reader's cursor.
    std::string ReadText();

    // Lookups over the table sorted by key.
    g5r_CgmObject* FindObject(std::int32_t key) const;
    std::int32_t GetObjectType(std::int32_t key) const;
    std::int32_t GetChildCount(std::int32_t key) const;
    // The index-th child key, -1 when there is none.
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const;
    // The record of the index-th child of object: 1, or 0 with out null for
    // no object, an index outside its children or a child not in the table.
    int GetChildObject(const g5r_CgmObject* object, std::int32_t index, g5r_CgmObject*& out) const;
    // The graphic values of the record at a table index; null when it has
    // none (or the index is outside the table).
    g5r_CgmGraphicValues* GetObjectProps(std::size_t index) const;
    int SetObjectHidden(std::int32_t key, std::uint8_t state);
    std::int32_t GetObjectHidden(std::int32_t key) const;
    // Where the object's data begins, -1 for a key not in the table.
    std::int64_t DataOffset(const g5r_CgmObject& object) const;
    // Aims the reader's cursor at an object's data and counts the load; the
    // object, or null for a key not in the table.
    g5r_CgmObject* LoadObject(std::int32_t key);
    // The bytes of an object's record from its data to the record end.
    std::span<const std::uint8_t> ObjectData(const g5r_CgmObject& object) const;

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    void SetBytes(std::span<const std::uint8_t> bytes);
    CgmBaseReader& Cursor() { return *cursor_; }

    std::uint32_t objectCount = 0;
    std::vector<std::unique_ptr<g5r_CgmObject>> objects;
    std::int32_t versionNumber = -1;
    std::int32_t versionKind = 0;
    std::int32_t season = 0;
    std::int32_t streamFlags = 0;
    // The part's lists below are filled (once) by its scan.
    bool partListed = false;
    std::vector<g5r_CgmLink> wires;         // type 502
    std::vector<g5r_CgmLink> freeVertices;  // type 524
    std::vector<g5r_CgmLink> shells;        // type 520
    std::vector<g5r_CgmLink> bodies;        // type 500
    std::int32_t axisSystemCounter = 0;
    std::map<std::int32_t, std::int32_t> bodyOfObject;
    // Edges by their two distinct vertex keys (smaller first), built on
    // first use by g5r_cgm_split_partners.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> edgesByVertices;
    bool edgesIndexed = false;
    std::vector<std::u16string> axisSystemNames;
    std::vector<std::int32_t> faceObjects;
    std::array<std::int32_t, 601> loadCounters{};
    // Fins whose parameter box did not read (reported once each).
    std::set<std::int32_t> failedBoxes;
    std::int32_t faceCounter = 0;
    std::int32_t loopCounter = 0;
    g5r_CgmInventoryReport report;

protected:
    // Head of every layout: the record-area length and the version text;
    // progress switches an undecided progress display on.
    std::int64_t ReadHeadStart(bool progress);
    // Expected count and identifier list; skips the trailing discarded value.
    void ReadCountAndIdentifiers(std::int32_t& expected);
    // Sorts, sets the object count; 1 when too few records were read.
    int FinishInventory(std::int32_t expected, std::size_t firstUnfilled);

public:
    // Notes a bad record (the list is bounded) and reports it to the
    // reading diagnostics (g5r_cgm_report), which reach the import's log.
    void Problem(std::string text);

protected:
    // The 2010Fall record loop from the cursor's position; the records read,
    // -1 when the progress report asks to stop.
    std::int32_t ReadRecords2010(std::int64_t area,
                                 std::vector<std::unique_ptr<g5r_CgmObject>>& out,
                                 std::vector<std::int32_t>& unknownRaw, std::int32_t expected,
                                 bool progress);
    // The tagged child count and keys of a release-6 or release-20 record;
    // the bytes read.
    std::int32_t ReadTaggedChildren(g5r_CgmObject& object, std::int64_t area, std::int64_t start);
    // Appends a record read up to its end; true when the progress report
    // asks to stop.
    bool KeepRecord(std::unique_ptr<g5r_CgmObject> object, std::int32_t expected,
                    std::size_t& filled);
    // Finds the first record after a head longer than the 2010Fall one and
    // leaves the cursor there with the declared count read; false when no
    // start reads the records through to the trailer.
    bool FindNewerHeadRecords(std::int64_t area, std::int64_t headStart, std::int32_t& expected);
    // Whether a tagged value between from and start equals the records read;
    // then it is the declared count and the identifier list follows it.
    bool DeclaredCountBefore(std::int64_t from, std::int64_t start, std::int32_t read,
                             std::int32_t& expected);
    // The records a trial read from start gives when it ends at the area's
    // end or at the trailer; 0 otherwise (the cursor is left anywhere).
    std::int32_t TrialRecords2010(std::int64_t area, std::int64_t start);
    // The first record after an identifier list that ends past last, read
    // from a declared count between from and last that the records match.
    bool FindRecordsAfterLongIdentifierList(std::int64_t area, std::int64_t from, std::int64_t last,
                                            std::int32_t& expected);

private:
    std::span<const std::uint8_t> bytes_;
    std::unique_ptr<CgmBaseReader> cursor_ = std::make_unique<CgmBaseReader>();
};

class g5r_CgmReader3DS : public g5r_CgmReader {
public:
    int ReadInventory() override;
};

class g5r_CgmReader3DS2010Spring : public g5r_CgmReader3DS {
public:
    int ReadInventory() override;
    std::int32_t ReadObjectKey(std::int32_t base, std::int32_t& consumed,
                               std::int32_t& nullFlag) override;
};

class g5r_CgmReader3DS2010Fall : public g5r_CgmReader3DS2010Spring {
public:
    int ReadInventory() override;
};

// A record the stream's readers passed over, or a value they had to guess,
// into the reading diagnostics: "CGM stream", record key (-1 when none).
// Also where a reader that may not change the stream's reader reports.
void g5r_cgm_report(std::int32_t key, std::string text);

// Record tags of the 2010Fall loop.
bool g5r_cgm_is_2010_record_tag(std::uint8_t tag);
// The child count a 2010Fall record of this type has without storing it;
// -1 when the count is stored.
std::int32_t g5r_cgm_2010_fixed_child_count(std::int32_t type);
// Whether the stream's edges hold four keys (vertex, vertex, end, end) and
// take their curve from their ends: 2011Spring streams whose flags word has
// bit 0x0200 (0x77b5). The others of that release (0x75b5) store five keys,
// the curve on surfaces first, as every later release does.
bool g5r_cgm_spring_edges_lack_curve(const g5r_CgmReader& reader);

// Relative key coding of the 2010 layouts on any cursor.
std::int32_t g5r_cgm_read_relative_key(Pcatiav5r::Binary::BaseReader& cursor, std::int32_t base,
                                       std::int32_t& consumed, std::int32_t& nullFlag);

// The reader for a stream's bytes (which it does not own): null when the
// bytes are too short for a header or the version text length is outside
// 0..1000. The caller owns it (the document's reader is kept by the CGM
// state, see g5r_cgm_state.h).
std::unique_ptr<g5r_CgmReader> g5r_cgm_create_reader(std::span<const std::uint8_t> bytes);
// The same on a container stream, loading its payload.
std::unique_ptr<g5r_CgmReader> g5r_cgm_create_reader(g5r_ContainerStream* stream);

// 0, 2051 (go on, release 6 and the pre-scanned 4 and 5), 2004 (bad text
// length) or -27 (strict and below release 10).
int g5r_cgm_check_header(g5r_CgmReader& reader, int strict);
// Release 4 and 5: counts the records and sets the object count to the last
// non-zero key + 1 (the records above it are not read); 0.
int g5r_cgm_prescan_objects(g5r_CgmReader& reader);
