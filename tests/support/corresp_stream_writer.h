// Builds Corresp streams for tests: the 7-byte header (11 from release 16), Part 1 feature
// records, Part 2 naming records with their release-dependent bodies,
// Part 2 Bis items (nested streams or sub-parts), Part 3 attribute records
// and the trailer newer releases add. Fields that the reader checks can be
// set to wrong values one at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivu_test {

using CorrespBytes = std::vector<std::uint8_t>;

struct CorrespPart1 {
    std::uint32_t id = 0;
    std::int32_t specId = -1;
    std::uint8_t doNotReadLink = 0;
    std::vector<std::uint32_t> children;
    std::vector<std::uint32_t> second;      // written from release 10 on
    std::vector<std::int32_t> geometryIds;  // 0: an entry without id
    std::vector<std::uint32_t> reserved;    // written when the outer release is 12 or more
};

struct CorrespPart2 {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    std::vector<std::uint32_t> children;
    std::uint8_t flag0 = 0;  // releases 10-18
    std::uint8_t flag3 = 0;
    CorrespBytes text1;  // constraint texts as written by the helpers below; empty: length 0
    CorrespBytes text2;
    std::vector<std::uint32_t> attributeIds;  // releases 10-18
    std::vector<std::int32_t> geometryIds;
    std::size_t padding = 0;            // bytes after the body, inside the size
    std::optional<std::uint32_t> size;  // the size field, when not the true one
};

struct CorrespPart3 {
    std::int16_t type = 5;
    std::uint32_t id = 0;
    std::int32_t size = 0;
    std::uint16_t short1 = 0;
    std::uint16_t short2 = 0;
    std::int32_t value0 = 0;  // written for short2 4
    std::int32_t value1 = 0;  // written for short2 0 and 4
    std::string text;
};

// Records with the fields most tests set; the others keep their defaults.
CorrespPart1 Part1(std::uint32_t id, std::int32_t specId = -1,
                   std::vector<std::uint32_t> children = {},
                   std::vector<std::int32_t> geometryIds = {});
CorrespPart2 Part2(std::uint32_t id, std::uint32_t parent = 0,
                   std::vector<std::uint32_t> children = {},
                   std::vector<std::int32_t> geometryIds = {}, std::uint8_t flag0 = 0);
CorrespPart3 Part3(std::uint32_t id, std::uint16_t short2 = 0, std::int32_t value1 = 0,
                   std::string text = {});

class CorrespStreamWriter {
public:
    explicit CorrespStreamWriter(int release, bool littleEndian = true)
        : release_(release), little_(littleEndian), outerRelease_(release)
    {
    }

    // The release that decides the reserved Part-1 fields (the outermost
    // stream's); for nested streams.
    void SetOuterRelease(int release) { outerRelease_ = release; }

    std::vector<CorrespPart1> part1;
    std::vector<CorrespPart2> part2;
    std::vector<CorrespBytes> bis;  // Part 2 Bis items from the helpers below
    bool bisPresent = false;
    std::optional<std::vector<CorrespPart3>> part3;
    CorrespBytes trailer;

    CorrespBytes Build() const;

    // Constraint texts: characters (L = N + 4), one value (L = 4), values
    // (L = 4N + 4), a length below 4, and lengths that fit neither form.
    CorrespBytes Chars(const std::string& text) const;
    CorrespBytes Value(std::uint32_t value) const;
    CorrespBytes Values(const std::vector<std::uint32_t>& values) const;
    CorrespBytes ShortText(std::uint16_t length) const;
    CorrespBytes OddText(std::uint16_t length, std::uint32_t n) const;
    // Part 2 Bis items: a nested stream, and sub-parts.
    CorrespBytes NestedItem(const CorrespBytes& stream) const;
    CorrespBytes SubPartsItem(int pairs1, int pairs2, const std::vector<std::string>& texts) const;
    // The trailer of newer releases: a 16-bit count and that many ids.
    CorrespBytes Trailer(const std::vector<std::uint32_t>& ids) const;

private:
    int release_;
    bool little_;
    int outerRelease_;
};

}  // namespace rivu_test
