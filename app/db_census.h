// Counts of the host database's top-level entities, by the kinds the import
// reports (the data entities that carry byte streams are not counted).
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct DbCensus {
    int total = 0;
    int surfaces = 0;
    int curves = 0;
    int points = 0;
    int solids = 0;
    int meshes = 0;
    long mesh_triangles = 0;
    int notes = 0;
    int note_strokes = 0;  // curves of notes' drawn text, not counted elsewhere
    int other = 0;
    std::map<int, int> by_level;
    std::map<int, int> by_colour;
};

// Every top-level entity, or only those without the marker bit.
DbCensus TakeCensus(bool only_unmarked);
// Puts the marker bit on every entity (before an import) or takes it off.
void MarkAllEntities(bool on);
// "<s> surfaces, <c> curves, <p> points, <o> solids, <m> meshes, <n> notes"
std::string KindsText(const DbCensus& census);
