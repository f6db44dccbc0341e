// CGR readers for tests, fuzz targets and benchmarks: a cursor over a few
// bytes with the reader state a decoder expects, and a container of CGR
// streams by type read as a stand-alone tessellated document.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/cgr_writer.h"

namespace rivu_test {

// A reader (not the current one) whose cursor stands at the first of
// `bytes`, with a release, a byte order and a mode; `streams` become its
// container (stream 55 switches index arrays to bit fields).
struct CgrTestCursor {
    explicit CgrTestCursor(std::vector<std::uint8_t> data, std::int32_t release = 19,
                           bool littleEndian = true, int options = g5r_kCgrIndex,
                           std::map<std::int32_t, std::vector<std::uint8_t>> streams = {});
    CgrTestCursor(const CgrTestCursor&) = delete;
    CgrTestCursor& operator=(const CgrTestCursor&) = delete;

    std::vector<std::uint8_t> bytes;
    std::unique_ptr<g5r_Container> container;
    g5r_CgrReader reader;
};

// The streams of a CGR container by type, and the values of its release
// stamp.
struct CgrStreamSet {
    std::int32_t release = 19;
    bool littleEndian = true;
    std::int32_t servicePack = 10;
    std::map<std::int32_t, std::vector<std::uint8_t>> streams;
};

// A directory whose root holds one stream per entry of the map.
std::unique_ptr<g5r_Container> CgrTestContainer(
    const std::map<std::int32_t, std::vector<std::uint8_t>>& streams);

// Streams 51 (scene graph) and 53 (face and edge records) of a scene.
CgrStreamSet CgrStreamSetOf(const CgrTestScene& scene);

// Clears the V5 and CGR state, makes the streams the current container and
// reads them as a stand-alone tessellated document: the status of
// g5r_cgr_read. Damage leaves as g5r_ReadError; the reader stays current.
int ReadCgrStreamSet(const CgrStreamSet& set, char options = g5r_kCgrIndex);

// The message of the g5r_ReadError a call raises; empty when it raises none.
template <class Call>
std::string CgrReadErrorOf(Call&& call)
{
    try {
        call();
    } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
        return error.what();
    }
    return {};
}

}  // namespace rivu_test
