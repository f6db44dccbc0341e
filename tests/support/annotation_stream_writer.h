// A spec stream holding an annotation set, for tests and fuzz seeds: the set
// (object 1) links its text (2) and capture (6) through Part 2 groups, the
// text links its block (3), which sits below object 4 and the 2D view 5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rivu_test {

// The set's "SetBloc" is a data attribute of that class, written with the
// writer's sample values.
std::vector<std::uint8_t> WriteAnnotationSetStream(const std::string& setClass = "CATTPSSetData",
                                                   bool littleEndian = true);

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
