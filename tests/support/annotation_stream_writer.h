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
