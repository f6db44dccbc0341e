// Builds spec streams for tests and fuzz seeds: the small encodings
// (compressed integers and reals, spec strings, UUID and reference records,
// section markers), block headers, data attributes following the reader's
// own layout table, and whole SPEC, OSMN, OSMB and OSMX streams.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rivu_test {

using SpecUuid = std::array<std::uint8_t, 16>;
SpecUuid MakeSpecUuid(std::uint8_t seed);

struct SpecUuidRecord {
    SpecUuid uuid{};
    std::optional<std::int32_t> objectNumber;
    std::optional<std::string> text;
    std::uint8_t subTag = 17;
};

// A byte buffer written in one stream byte order.
class SpecBytes {
public:
    explicit SpecBytes(bool littleEndian = true) : little_(littleEndian) {}

    SpecBytes& Byte(std::uint8_t b);
    SpecBytes& Bytes(const std::vector<std::uint8_t>& bytes);
    SpecBytes& Text(const std::string& text);
    SpecBytes& U32(std::uint32_t v);  // stream order
    SpecBytes& U32LE(std::uint32_t v);
    SpecBytes& Double(double v);  // stream order
    // Compressed integer in its shortest form (5-byte form for v < 0 or v > 5119).
    SpecBytes& Int(std::int32_t v);
    // Compressed integer always in the 5-byte form.
    SpecBytes& Int5(std::int32_t v);
    // Compressed real: 231/232/233 for 1, 0, -1, else 230 and the double.
    SpecBytes& Real(double v);
    // A new text: short form below 49 bytes, else long form.
    SpecBytes& NewString(const std::string& text);
    // A reference to a string-table index: one byte for 51..255, else 50 and index - 51.
    SpecBytes& StringRef(std::int32_t index);
    SpecBytes& UuidRecord(const SpecUuidRecord& record);
    SpecBytes& ShortReference(const SpecUuid& uuid, std::int32_t objectNumber);
    // 124, number, length (6 + content) in stream order, content.
    SpecBytes& Section(std::uint8_t number, const std::vector<std::uint8_t>& content);
    // The identity field: 254, a byte and 16 bytes.
    SpecBytes& Identity();

    bool Little() const { return little_; }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    bool little_;
    std::vector<std::uint8_t> bytes_;
};

// The string table as the reader builds it: indexes from 52 in the order
// texts are first met.
class SpecStrings {
public:
    // The index of a text, entered at the next index when new.
    std::int32_t Intern(const std::string& text);
    // OSMX: a reference to the interned text. Other kinds: the text itself.
    void Write(SpecBytes& out, const std::string& text, bool preloaded);
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::map<std::string, std::int32_t> index_;
    std::vector<std::string> texts_;
};

enum class SpecKind { SPEC, OSMN, OSMB, OSMX };

// The value kinds an attribute of the writers' records takes
// (SpecStreamWriter::Attribute): a list of, a text, a link, an integer, a real.
namespace spec_value {
inline constexpr std::uint8_t kReal = 7, kText = 18, kLink = 24, kInteger = 28, kList = 0x20;
}

// One stream under construction. Blocks, records and strings are written in
// stream order through its helpers.
class SpecStreamWriter {
public:
    // OSMN and OSMB streams enter their header words in the string table
    // first, so they are given here.
    SpecStreamWriter(SpecKind kind, int version, bool littleEndian = true,
                     std::string words = "StrongEarly");

    SpecKind Kind() const { return kind_; }
    int Version() const { return version_; }
    int RawVersion() const;
    bool Little() const { return little_; }
    SpecBytes NewBytes() const { return SpecBytes(little_); }
    SpecStrings& Strings() { return strings_; }
    // A name (string-table string) at the end of out.
    void Name(SpecBytes& out, const std::string& text);

    std::string headerWords;
    std::int32_t objectCount = 0;  // the header count (ids 1..count)

    // Object block of kind 0 or 7 (and 2 without its literal): kind byte,
    // block header, attribute records, 254, trailer (OSMX from version 24).
    struct Block {
        std::uint8_t kind = 0;
        std::string earlyType = "TypeA";
        std::string lateType = "Feature";
        std::int32_t id = 1;
        std::optional<std::int32_t> instance;
        std::int32_t headerNumber = 3;
        std::vector<std::string> names;
        std::vector<std::vector<std::uint8_t>> attributes;
        std::vector<std::uint8_t> literal;  // kind 2: after the 254
        // The late type: none (254), a record, or the late type of another object.
        std::optional<std::pair<std::int32_t, std::int32_t>> lateTypeRecord;  // catalogue, type
        std::optional<std::int32_t> lateTypeObject;
    };
    // A late-type record: 229, its length, the UUID payload carrying the type
    // number, then the catalogue number.
    void LateTypeRecord(SpecBytes& out, std::int32_t catalogue, std::int32_t type);
    std::vector<std::uint8_t> ObjectBlock(const Block& block);
    // The block id field: 234 and the id (little-endian).
    void BlockId(SpecBytes& out, std::int32_t id);

    // Ordinary attribute record: name, number, header length h, F1, F2
    // [, F3], type name (or byte 1), the values bytes, type trailer (254).
    std::vector<std::uint8_t> Attribute(const std::string& name, std::int32_t number,
                                        std::uint8_t f1, std::uint8_t f2,
                                        const std::vector<std::uint8_t>& values,
                                        std::optional<std::uint8_t> f3 = std::nullopt);

    // Data block: kind 3, name, type, block id, two numbers, StrongEarly byte,
    // count, identity (raw version > 32), the attribute records.
    std::vector<std::uint8_t> DataBlock(const std::string& name, const std::string& type,
                                        std::int32_t id,
                                        const std::vector<std::vector<std::uint8_t>>& attributes);
    // A data attribute of a class, its content written by the reader's
    // layout table with sample values (see the .cpp).
    std::vector<std::uint8_t> DataAttribute(const std::string& name, const std::string& className);

    // Compact block: kind 8, name, type, number, header number, id, 254,
    // compact attributes (name, number, bytes), 254, trailer.
    struct CompactAttribute {
        std::string name;
        std::int32_t number = -1;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> CompactBlock(const std::string& name, const std::string& type,
                                           std::int32_t id,
                                           const std::vector<CompactAttribute>& attributes);

    // Part 2 record of an object of kind 0, 2, 7 or 254 with no late type:
    // flag byte, owner ids, the line marker, lines, 254.
    // lateType: bytes written in place of "no late type" (OSMX above version 17).
    std::vector<std::uint8_t> ObjectLines(const std::vector<std::int32_t>& owners,
                                          const std::vector<std::vector<std::uint8_t>>& lines,
                                          const std::vector<std::uint8_t>& lateType = {});

    // Part 2 record of a data object with no reference and no link groups.
    std::vector<std::uint8_t> DataObjectRecord();

    // Part 3 record: item count and items as given.
    struct Part3Item {
        std::string name;
        std::int32_t type = 0;
        std::vector<std::uint8_t> value;
    };
    std::vector<std::uint8_t> Part3Record(const std::vector<Part3Item>& items);

    // The whole stream. Part 1 blocks, Part 2 records (one per object in id
    // order) and Part 3 records are framed as the kind needs.
    std::vector<std::uint8_t> Build(const std::vector<std::vector<std::uint8_t>>& blocks,
                                    const std::vector<std::vector<std::uint8_t>>& part2,
                                    const std::vector<std::vector<std::uint8_t>>& part3);

    // Where the last Build put things.
    std::size_t stringTableOffset = 0;
    std::size_t bodyStart = 0;
    std::vector<std::size_t> blockOffsets;  // each block's section marker (OSMX)

private:
    SpecKind kind_;
    int version_;
    bool little_;
    SpecStrings strings_;
};

}  // namespace rivu_test
