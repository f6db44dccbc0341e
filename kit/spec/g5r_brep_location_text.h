// The location text of a short B-rep location: its "_Label" characters
// with the ids of its "_SpecList" links put in after each feature mark
// ("(E," id ...). The product reader turns such a text into B-rep ids.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct g5r_SpecObject;

// 0 and the text; -1 when the label names more links than there are, the
// text then being the error ("Erreur readShortBRepLocation 1" for ',', 2
// for ')', 3 for '(' and 4 for '#').
int g5r_short_brep_location_text(const std::u16string& label,
                                 const std::vector<std::int32_t>& links, std::u16string& text);

// The same from a location object's "_Label" (one character per value) and
// "_SpecList" (object links): 0, or -1 when either attribute is missing or
// the text cannot be built (its error text is then in text).
int g5r_short_brep_location_of(const g5r_SpecObject* location, std::u16string& text);
