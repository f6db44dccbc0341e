// A spec stream holding an annotation set, for tests and fuzz seeds: the set
// (object 1) links its text (2) and capture (6) through Part 2 groups, the
// text links its block (3), which sits below object 4 and the 2D view 5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class G5r_SpecReader;

namespace rivu_test {

// The set's "SetBloc" is a data attribute of that class, written with the
// writer's sample values.
std::vector<std::uint8_t> WriteAnnotationSetStream(const std::string& setClass = "CATTPSSetData",
                                                   bool littleEndian = true);

// Reads a written stream and makes it the current spec data of document 1
// (the spec state owns it; reset the state to drop it). Null, with the
// reader's message, when it does not read.
G5r_SpecReader* ReadAnnotationStream(const std::vector<std::uint8_t>& bytes,
                                     std::string& message);

// A set whose entries are a datum target, a geometrical tolerance of each
// form and a roughness of each form, each with its presentation object in
// the one 2D view (the early type names, in entry order, are in
// kAnnotationKindsStreamEntries).
std::vector<std::uint8_t> WriteAnnotationKindsStream(bool littleEndian = true);
inline constexpr const char* kAnnotationKindsStreamEntries[] = {
    "CATTPSTarget", "CATTPSToleranceWithDRF", "CATTPSNonSemanticGDT", "CATTPSRoughness",
    "CATTPSRoughness"};

// The same set with its entry of another early type, whose attribute of
// that name links the object 3 of the target early type: a note with
// object attributes or a dimension with its block, or an annotation whose
// "TTRSBloc" leads to a TTRS.
std::vector<std::uint8_t> WriteLinkedAnnotationSetStream(const char* entryEarly,
                                                         const char* entryAttribute,
                                                         const char* targetEarly);

}  // namespace rivu_test

namespace rivu_test {

// A set (object 1) whose "SetBloc" links a construction point (2) with its
// "Position" (a list of three reals, in metres) and a construction curve (3),
// which no builder takes.
std::vector<std::uint8_t> WriteConstructionSetStream(bool littleEndian = true);

}  // namespace rivu_test

namespace rivu_test {

// The objects of WriteProductAnnotationStream, by id.
struct ProductAnnotationIds {
    static constexpr std::int32_t root = 1;        // the product, "_Component" -> instance
    static constexpr std::int32_t instance = 2;    // "Bolt.1"
    static constexpr std::int32_t set = 3;         // "SetBloc" -> annotation
    static constexpr std::int32_t annotation = 4;  // "AnnotBloc" -> block, "TTRSBloc" -> top
    static constexpr std::int32_t top = 5;         // TTRS, "Components" -> leaf
    static constexpr std::int32_t leaf = 6;        // TTRS naming the connection
    static constexpr std::int32_t connection = 7;  // "_ToConnectorsFamily" -> family
    static constexpr std::int32_t family = 8;      // "_ToConnectors" -> both connectors
    static constexpr std::int32_t face = 9;        // connectors below the instance,
    static constexpr std::int32_t edge = 10;       //   shapes 41 and 42
    static constexpr std::int32_t block = 11;      // the text's block, two levels below
    static constexpr std::int32_t parent = 12;     //   the 2D view
    static constexpr std::int32_t view = 13;
};

// A product's spec stream in the form whose objects all carry named link
// attributes: the product and its instance, an annotation set whose text
// reaches, through its TTRS, a connection whose family names two connector
// objects owned by the instance, each with its shape and techno-link path.
std::vector<std::uint8_t> WriteProductAnnotationStream(bool littleEndian = true);
// The techno-link path both connectors carry.
inline constexpr const char* kProductConnectorPath = "Top/Bolt.1/!Face.1";

}  // namespace rivu_test
