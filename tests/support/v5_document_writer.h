// Builds whole V5 documents for tests: the directory of a part or product
// as CATIA lays it out, with its summary information, its stored type name,
// its V4 index streams and the data containers they name.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/v4_streams_writer.h"
#include "tests/support/v5_container_writer.h"

namespace rivu_test {

struct SummarySpec {
    int release = 21;
    int servicePack = 3;
    std::string buildDate = "04-14-2011.20.00";
    int firstStreamedRelease = 0;  // 0: no first-streamed record
    bool littleEndian = true;
};

// A property-set payload holding the summary information.
std::vector<std::uint8_t> WriteSummaryInformation(const SummarySpec& spec);

// A storage-property payload naming the document type ("CATPart").
std::vector<std::uint8_t> WriteStorageProperty(const std::string& typeName);

struct V5DocumentSpec {
    int version = 2;
    std::string typeName = "CATPart";
    SummarySpec summary;
    bool withSummary = true;
    // The V4 entities; data containers named by their links are added as
    // "Cont_" streams holding containerBytes, embedded ones come from Data.
    std::vector<V4TestEntity> entities;
    bool v4LittleEndian = true;
    std::vector<std::uint8_t> containerBytes = {1, 2, 3, 4};
    // The bytes of the data containers of some classes, in place of
    // containerBytes (class name -> bytes).
    std::map<std::string, std::vector<std::uint8_t>> containerBytesByClass;
    // Classes whose entities keep their links but whose containers are not
    // written (a part saved without a feature tree has no spec container).
    std::set<std::string> unwrittenClasses;
    // A PLM complementary data stream, when not empty.
    std::vector<std::uint8_t> plmData;
};

std::vector<V5TestEntry> V5DocumentEntries(const V5DocumentSpec& spec);
std::vector<std::uint8_t> WriteV5Document(const V5DocumentSpec& spec);

// A part whose containers are linked "Cont_" streams: product container,
// spec container, geometry and Corresp under a compound container.
V5DocumentSpec TypicalPart();
// A product whose product container is embedded in the data stream.
V5DocumentSpec TypicalProduct();

}  // namespace rivu_test
