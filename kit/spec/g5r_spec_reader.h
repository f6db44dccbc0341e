// The reader of one spec stream: its string table, object table and
// late-type records, the stream header, the block header of every object,
// late types and object-id lists, and the two resolution passes run after
// the body. The body itself (Parts 1-3 and the attribute records) is read
// by the operations in g5r_spec_body.cpp, g5r_spec_attributes.cpp,
// g5r_spec_data_attributes.cpp and g5r_spec_records.cpp. OSMX streams are
// read by the derived class of g5r_spec_reader_osmx.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/spec/g5r_spec_diagnostics.h"
#include "kit/spec/g5r_spec_encodings.h"
#include "kit/spec/g5r_spec_object.h"

class g5r_ContainerStream;
struct g5r_DataLayout;
enum class g5r_LayoutOp;

class G5r_SpecReader {
public:
    explicit G5r_SpecReader(std::unique_ptr<SpecBaseReader> base);
    G5r_SpecReader(const G5r_SpecReader&) = delete;
    G5r_SpecReader& operator=(const G5r_SpecReader&) = delete;
    virtual ~G5r_SpecReader();

    // --- virtual operations (the OSMX reader overrides them) ---
    virtual int ReadBlockHeader(g5r_SpecObject& object);
    virtual std::int32_t ReadCompressedInt();
    virtual void ReadObjectIdList(g5r_SpecObject& object, std::uint8_t flags);
    virtual void ReadObjectAttributes(std::int32_t id);
    virtual int CountFlagBits(std::uint8_t flags) const;
    virtual std::int32_t ReadObjectLateType(std::uint8_t flags, g5r_SpecObject& object,
                                            int& marker);
    virtual void SkipCompressedInts(int count);
    virtual void SkipBytes(int count);
    virtual void SkipLinkOptions(std::uint32_t word);
    virtual int ReadPart2();
    // Reads an OSMX section marker: 0 and the content length, -1001 when the
    // number differs (the marker still consumed) or no marker stands at the
    // cursor (nothing consumed, length 0).
    virtual int CheckSectionMarker(int number, std::int32_t& length);
    virtual int ReadStreamHeader(g5r_ContainerStream* stream);

    // --- body (g5r_spec_body.cpp) ---
    int ReadPart1();
    int ReadPart3();
    // Kind byte, block header, attribute records and their closing 254.
    void ReadBlockStart(g5r_SpecObject& object);
    void ReadObjectBlock(g5r_SpecObject& object);
    void ReadLiteralBlock(g5r_SpecObject& object);
    void ReadDataBlock(g5r_SpecObject& object);
    void ReadCompactBlock(g5r_SpecObject& object);
    void MarkSection(int number);

    // --- attributes (g5r_spec_attributes.cpp) ---
    std::unique_ptr<g5r_SpecAttribute> lire_attribut();
    int ReadCompactAttribute(std::unique_ptr<g5r_SpecAttribute>& out);
    void ReadFileNumberValue(g5r_SpecValue& out);

    // --- data attributes (g5r_spec_data_attributes.cpp) ---
    // Throws g5r_SpecClassError for a class without layout.
    void ReadDataAttribute(g5r_SpecAttribute& attribute, g5r_SpecObject& owner);
    // The StrongEarly byte and the marker integer of the external forms; a
    // marker of 0 makes the attribute empty (kind 1).
    std::int32_t ReadExternalMarker(g5r_SpecAttribute& attribute);
    void ReadLinkTriple(g5r_SpecAttribute& attribute);
    void ReadExternalValue(g5r_SpecAttribute& attribute);
    void ReadEarlyBloc(std::size_t entry, int blocKind, g5r_SpecObject& owner,
                       g5r_SpecAttribute& attribute);
    void ReadLayout(const g5r_DataLayout& layout, g5r_SpecAttribute& attribute,
                    g5r_SpecObject& owner);
    // One item of the reference blocks O, O', X, X', X* and Y.
    void ReadReferenceItem(g5r_LayoutOp op, std::vector<g5r_SpecValue>& values);
    // The data attributes of a block (g5r_spec_data_resume.cpp). In a framed
    // block, one that does not read in its class's layout is left out with a
    // report and the others read on from where the next one starts; without
    // framing, or when no next start is found, the failure stands.
    void ReadDataAttributes(g5r_SpecObject& object, std::int32_t count);
    // The first offset from `from` on, inside the block, where the next of
    // `left` attributes starts (a name and a class with a layout) and all
    // `left` read within the block; the block's end when none is left; -1.
    std::int64_t FindNextDataAttribute(std::int64_t from, std::int32_t left);

    // --- Part 2 and Part 3 records (g5r_spec_records.cpp) ---
    void ReadObjectLines(std::int32_t id);
    // The object's numbered attribute lines up to their closing byte 254.
    void ReadLines(std::int32_t id);
    void ReadAttributeLine(std::int32_t id);
    void ReadDataObjectRecord(std::int32_t id);
    int ProbeAttributeGroup(std::int32_t id, std::int32_t previous);
    int ReadPart3Object(std::int32_t id);

    // --- encodings bound to this reader ---
    // One spec string, not entered in the table: its text (zero bytes
    // dropped) with reference 0, or the index it names.
    g5r_RawSpecString ReadRawString();
    // Appends a new text to the string table; its index.
    std::int32_t AddString(std::string text);
    int ReadStringIndex();
    g5r_SpecStringPtr ReadStringRef(int& status);
    g5r_SpecStringPtr ReadNonEmptyStringRef(int& status);
    int LoadString();
    g5r_SpecStringPtr StringAt(std::int32_t index) const;
    int ReadReference(int& tag, std::int32_t& length, g5r_SpecReference& reference);
    int ReadUuidRecord(g5r_SpecReference& reference, std::int32_t& length);
    int ReadLinkTarget(g5r_SpecReference& reference);
    int ReadLateTypeRef(g5r_LateTypePtr& out, bool keep, int mode);
    void ReadObjectId(g5r_SpecObject& object);
    // The end of an id list: 254, or a reference and the reference tail number.
    void ReadIdListReference(g5r_SpecObject& object);
    void SkipCompressedIntsIf(std::uint16_t mask, int count);
    // The block id: the first 234 followed by a positive little-endian
    // integer (with check) or simply the first 234 (without).
    std::int32_t ScanBlockId(bool positiveOnly);

    // Checks a list count against the bytes left and charges it to the item
    // budget: however the counts of a damaged stream are arranged, the items
    // read in all stay within a multiple of the stream length.
    void CheckListCount(std::int64_t count, const char* what);

    // --- tables ---
    void PrepareObjectTables();
    g5r_SpecObject* GetObject(std::int32_t id) const;
    int NextObjectId(std::int32_t from, std::int32_t& id) const;
    void SetObject(std::unique_ptr<g5r_SpecObject> object);
    g5r_LateTypePtr NewLateTypeRef();
    int FindObjectByName(g5r_SpecObject*& out, const char* text, std::int32_t& index) const;
    int FindObjectByTypeName(g5r_SpecObject*& out, const char* text, std::int32_t& index) const;
    int IsDataAttribute(std::int32_t id, const char* name, int& result) const;
    void ResolveLateTypeRefs();
    // Streams from OSMX version 24 on give most objects their type by name
    // only (the early type name); the feature catalogues that the document
    // references give that name its catalogue and number.
    void InferLateTypes();
    void ResolveTypeNames();

    // Copies the bytes read into the reader itself, so that it outlives the
    // container it was opened on.
    void OwnBytes();

    // --- state ---
    BaseReader& Cursor() { return *base_; }
    const SpecBaseReader& Base() const { return *base_; }
    std::uint16_t HeaderFlags() const { return headerFlags_; }
    std::int32_t StreamKind() const { return streamKind_; }
    std::int32_t Version() const { return version_; }
    std::int32_t RawVersion() const { return rawVersion_; }
    std::int32_t ObjectCount() const { return objectCount_; }
    std::int32_t StringCount() const { return static_cast<std::int32_t>(strings_.size()); }
    std::int32_t Document() const { return document_; }
    void SetDocument(std::int32_t id) { document_ = id; }
    std::int64_t BodyStart() const { return bodyStart_; }
    std::int64_t Part1End() const { return part1End_; }
    std::int64_t Part2End() const { return part2End_; }
    // Where the string table section starts (OSMX), -1 for other kinds.
    std::int64_t StringTableOffset() const { return stringTableOffset_; }
    // Where Part 3 ended (before the clearing of the Part 2 end).
    std::int64_t Part3End() const { return part3End_; }
    g5r_SpecDiagnostics& Diagnostics() { return diagnostics_; }
    const g5r_SpecDiagnostics& Diagnostics() const { return diagnostics_; }
    const g5r_SpecReadStats& Stats() const { return stats_; }

protected:
    // Runs a framed record: reads it, reports a failure or a record that does
    // not end at its section end, and leaves the cursor at the section end.
    // Without framing (end < 0) a failure is rethrown.
    bool ReadFramed(std::int64_t start, std::int64_t end, bool part1,
                    const std::function<void()>& read);
    // The identity field: 254, one byte and a 16-byte UUID, or a compressed
    // integer and one byte.
    void SkipIdentity();
    // Blocks of kinds 0, 2, 7 and 8 end with an identity field (OSMX from
    // version 24 on).
    bool HasBlockTrailer() const;
    std::int64_t FramedEnd(std::int64_t markerAt, int status, std::int32_t length);
    // Whether an OSMX record's section marker is missing at markerAt (the
    // cursor still there): the bytes are not where the stream puts records.
    bool MissingMarker(std::int64_t markerAt) const;
    // Reports a Part 1 block or Part 2 record read without its marker as not
    // read; false.
    bool ReportUnframed(std::int64_t at, bool part1, std::int32_t id);
    // After the last object's Part 2 record of an OSMX stream: records left
    // over (Part 1 lost blocks) are stepped over, reported, and the objects
    // from the first damaged block on are marked as not read.
    void SkipRecordsBeyondObjects();
    // The object count that ends the header: the table gets count + 1 slots.
    void ReadObjectCount();
    // The end of the record being read: its section end or the stream end.
    std::int64_t Limit() const;

    std::unique_ptr<SpecBaseReader> base_;
    std::vector<std::uint8_t> ownBytes_;  // the bytes when OwnBytes copied them
    std::uint16_t headerFlags_ = 0;
    std::int32_t streamKind_ = 0;
    std::int32_t version_ = -1;
    std::int32_t rawVersion_ = 0;
    std::vector<g5r_SpecStringPtr> strings_;  // 0..51 never hold a text
    std::int32_t objectCount_ = -1;
    std::vector<std::unique_ptr<g5r_SpecObject>> objects_;
    std::vector<g5r_LateTypePtr> lateTypes_;
    std::int32_t nextLateType_ = 1;
    std::uint8_t compactThreshold_ = 16, compactMask_ = 15, compactShift_ = 4;
    std::int32_t document_ = -1;
    std::int64_t bodyStart_ = 0, part1End_ = 0, part2End_ = 0, part3End_ = 0;
    std::int64_t stringTableOffset_ = -1;
    std::int64_t recordEnd_ = -1;  // section end of the record being read
    // The id of the last object before the first Part 1 block that did not
    // read; -1 when all read.
    std::int32_t damagedAfter_ = -1;
    std::int64_t itemBudget_ = 0;
    g5r_SpecDiagnostics diagnostics_;
    g5r_SpecReadStats stats_;
};

// Raised by a data attribute whose class has no layout: the attribute is
// lost, the block goes on at its end.
class g5r_SpecClassError : public Pcatiav5r::Binary::g5r_ReadError {
public:
    using g5r_ReadError::g5r_ReadError;
};

// Throws g5r_ReadError with the spec stream's offset in the message.
[[noreturn]] void g5r_spec_fail(const BaseReader& reader, const char* what);

// The late-type dictionary: codes 1-153 of data-block class names.
const char* g5r_spec_name_of_type(int code);
int g5r_spec_type_of_name(const char* text);
std::uint32_t g5r_spec_type_hash(const char* text, int length);

// A UUID record (tag 229, its length, sub-tag 17, the identifier, an optional
// object number and text) into a reference: 0 with the cursor at the record's
// end; -1001 with nothing consumed when no 229 stands at the cursor, or at
// the record's end when the sub-tag is not 17. A length past the window throws.
int g5r_spec_read_uuid_block(BaseReader& reader, g5r_SpecReference& reference,
                             std::int32_t& length);
