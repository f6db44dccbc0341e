// Drafting-standard streams (container stream 18) for tests and fuzz seeds:
// records of named parameters with their values, written as the reader
// expects them, each record's offset noted so that a test can cut a stream
// inside a chosen field.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rivu_test {

// One value list: integers, doubles, texts, text-and-integer pairs, or a raw
// value type with raw value bytes (for types the reader skips or does not
// know).
struct StdRaw {
    std::uint16_t type = 0;
    std::int32_t count = 0;
    std::vector<std::uint8_t> bytes;
};
struct StdTableValue;
using StdValues = std::variant<std::vector<std::int32_t>, std::vector<double>,
                               std::vector<std::string>,
                               std::vector<std::pair<std::string, std::int32_t>>,
                               std::vector<StdTableValue>, StdRaw>;

struct StdEntryValue {
    std::string name;
    StdValues values;
};
struct StdTableValue {
    std::string name;
    std::vector<StdEntryValue> entries;
};

struct StdRecord {
    std::string name;      // dotted path
    std::string typeText;  // written when not empty
    StdValues values;
};

// The layout of a written stream: where the value section and each record
// start.
struct StdStreamLayout {
    std::size_t valueSection = 0;
    std::vector<std::size_t> records;
};

// Bytes before "_VAL" (a defaults section the reader passes over), "_VAL",
// the record count, the records and the closing "_END".
std::vector<std::uint8_t> WriteStdStream(const std::vector<StdRecord>& records,
                                         StdStreamLayout* layout = nullptr);

// One layer row and one filter row as the standard writes them.
StdTableValue StdLayerRow(std::int32_t number, const std::string& name);
StdTableValue StdFilterRow(const std::string& name, const std::string& value);
// A standard declaring layers, filters, the current layer and filter.
std::vector<StdRecord> StdLayersRecords(
    const std::vector<std::pair<std::int32_t, std::string>>& layers,
    const std::vector<std::pair<std::string, std::string>>& filters, std::int32_t currentLayer,
    const std::string& currentFilter);

}  // namespace rivu_test
