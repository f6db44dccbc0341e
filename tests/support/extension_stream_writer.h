// Extension containers' spec streams for tests and fuzz seeds: one
// "CATSpecXMan" object per extended object, listing its extensions and
// pointing at the object in the product container; piping and tubing
// extensions hold plain text and real attributes, electrical ones point
// at parameters (a text, or a length) from their named attributes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rivu_test {

struct ExtensionSpec {
    std::string type;  // the extension's late type, e.g. "PipElbowExt"
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::vector<double>>> reals;
    // Electrical attributes pointing at text parameters and length
    // parameters (written after the plain ones).
    std::vector<std::pair<std::string, std::string>> textParameters;
    std::vector<std::pair<std::string, double>> lengthParameters;
};

struct ExtendedObjectSpec {
    std::vector<ExtensionSpec> extensions;
    std::int32_t target = -1;  // the object in the product container; no link when -1
};

struct ExtensionStreamSpec {
    int version = 25;
    std::array<std::uint8_t, 16> productKey{};  // the product container's identifier
    std::vector<ExtendedObjectSpec> objects;
};

std::vector<std::uint8_t> WriteExtensionStream(const ExtensionStreamSpec& spec);

// A product container's spec stream whose objects 1, 2 ... have these
// late types: what the extensions point at.
std::vector<std::uint8_t> WriteExtendedObjectsStream(const std::vector<std::string>& lateTypes);

// A piping stream (an elbow with a text and a real attribute, a straight
// pipe) and an electrical stream (a connector with its reference
// designator, sub-type and length), their objects pointing at objects 2
// and 3 of the product container of that key.
ExtensionStreamSpec PipingExtensions(const std::array<std::uint8_t, 16>& productKey);
ExtensionStreamSpec ElectricalExtensions(const std::array<std::uint8_t, 16>& productKey);

}  // namespace rivu_test
