// Colours put on single faces in CATIA: a FeatureRSUR feature names its
// faces through a B-rep location ("Label" -> BrpRsur -> "_Support"), the
// location text is resolved to CGM cell keys, the Corresp stream widens each
// key to the cells of its number group, and every cell gets the feature's
// colour in the face colour map (g5r_spec_link_state().faceColours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"

struct g5r_SpecObject;

// Reads the face colours of the current part: status 0, or -1 when the
// document carries tessellated data (its own colours) or no main spec
// reader can be selected. Ends with the Corresp colours.
void g5r_face_colours_read(int& status);

// The cells a label target names, coloured when noColour is 0. Status 0, or
// -1 when the target's location is neither a short location nor one of the
// long location types.
void g5r_face_colour_resolve_label(int& status, const g5r_SpecObject* target, std::uint8_t noColour,
                                   const Kit_RGB& colour, std::vector<std::uint32_t>& ids,
                                   int passed, const std::u16string& passedText);

// Gives every Corresp cell of each id the colour (when the passed text is
// empty and the colour's red or alpha is set). Status 0.
void g5r_face_colour_apply_to_cells(int& status, const std::vector<std::u16string>& texts,
                                    int passed, const std::u16string& passedText,
                                    std::int32_t targetId, std::int32_t locationId,
                                    const Kit_RGB& colour, const std::vector<std::uint32_t>& ids,
                                    std::vector<std::uint32_t>& scratch);

// A short B-rep location ("_Label" characters, "_SpecList" links): its text
// and, when the text holds neither '#' nor 'T', the cells it names. Status 0,
// or -1 when the object is not a short location, lacks an attribute, or the
// label names more links than there are (the error text is then the text).
void readShortBRepLocation(int& status, const g5r_SpecObject* location,
                           std::vector<std::uint32_t>& ids, std::vector<std::u16string>& texts);

// A long B-rep location (nested objects of kind 3): its texts and the cells
// they name. Status 0, -1 when the text cannot be built.
void g5r_brep_location_read_long(int& status, const g5r_SpecObject* location,
                                 std::vector<std::uint32_t>& ids,
                                 std::vector<std::u16string>& texts);

// The location text of a long location object, appended to texts; featureId
// becomes the id of the feature the head names. Status 0, -1 when a nested
// location gives no text (or nesting is too deep or loops).
void g5r_brep_location_build_text(int& status, const g5r_SpecObject* location,
                                  std::int32_t& featureId, std::vector<std::u16string>& texts);

// Nested long locations deeper than this, or visiting more locations than
// this in all, give no text.
inline constexpr int g5r_kBrepLocationMaxDepth = 64;
inline constexpr int g5r_kBrepLocationMaxVisits = 10000;
