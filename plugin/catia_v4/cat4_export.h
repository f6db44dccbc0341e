// The V4 model export: the whole host database written as one CATIA V4
// model through the outside plug-in's writers. The plug-in builds the model
// in its memory while the database is walked (behind a waiting bar), then
// writes the file once and frees the model. Solids are written as their
// faces, made as host surfaces for the length of the walk and dropped again.
// An entity that cannot be written is skipped; the host program is told
// how many, and of which kinds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/host/host_records.h"

// Host entity kinds the walk visits.
inline constexpr std::int32_t kCat4ExportKinds = 0x1F1FFF;
// What cat4_WriteEntity returns for a kind that is not exported (not an id:
// no attribute follows).
inline constexpr int kCat4NotExported = 0;

// What the last export did, for the host program.
struct Cat4ExportState {
    std::string last_name;  // the name handed to the plug-in
    int entities_written = 0;
    // Refused by the plug-in or of a kind that is not exported (data
    // entities, which hold byte streams, and solids written as their faces
    // are not counted).
    int entities_skipped = 0;
    // Of those, the ones whose kind the export does not write, by host kind;
    // the rest were refused by the plug-in or failed in their conversion.
    std::map<int, int> not_exported_kinds;
    int model_result = 0;  // what wrV4mdl returned
    bool model_written = false;

    void reset() { *this = Cat4ExportState(); }
};
Cat4ExportState& cat4_export_state();

extern "C" {
// What the last export wrote: the entities written and those left out
// (refused by the plug-in or of a kind that is not exported); 1 when the
// plug-in wrote the model file, 0 otherwise.
int cat_GetLastExportCounts(int* written, int* skipped);
// Why the last export left entities out, e.g. "1 note (not written to V4
// models), 2 refused by the plug-in"; the length of the text (0 when
// nothing was left out), cut to fit size bytes with its terminator.
int cat_GetLastExportShortfall(char* text, int size);
}

// The text cat_GetLastExportShortfall gives.
std::string cat4_ExportShortfallText(const Cat4ExportState& state);

// The settings and the comment reader come from the V4 service
// (plugin/catia_v4/cat4_exports.h: cat4_WriteSettings, cat4_WriteCallbacks).

// Body of Write: builds the model from the host database, hands the plug-in
// the file name and frees the model. 1 when the plug-in wrote the file, 0
// when it lacks the writers or refused the model or the file (entities it
// refused are skipped and do not make the write fail).
int cat4_WriteModelFile(const char* path);
// The name handed to the plug-in for a path: the path without its extension
// when that is ".model" in any case, the path as it stands otherwise (the
// plug-in adds ".model").
std::string cat4_ModelFileName(const std::string& path);
// Builds the V4 model in the plug-in from the whole host database; false
// when the plug-in lacks the writers or refuses the model.
bool cat4_BuildV4Model();
// Has the host make the faces of every solid (but those without faces) as
// host surfaces.
void cat4_ConvertSolidsToSurfaces();

// Writes one host entity with its attributes: the last plug-in result, a
// negative value when its conversion failed, kCat4NotExported when its kind
// is not exported.
int cat4_WriteEntity(const ent& e);

// The V4 colour of a host colour, the V4 line style of a host line style.
int cat4_MapColor(std::uint8_t colour);
int cat4_MapLineStyle(int style);

// The id of the V4 entity written, or a negative value.
int cat4_WritePoint(const ent& e);
int cat4_WriteLine(const ent& e);
int cat4_WriteArc(const ent& e);

// The records handed to the plug-in.
using Cat4LineRecord = std::array<double, 8>;
using Cat4ConicRecord = std::array<double, 15>;
// Start parameter 0, end parameter the length, unit direction (zero for a
// line of length 0), first end point.
Cat4LineRecord cat4_LineRecord(const line_type& line);
// The circle or arc in world coordinates; false when its view is unknown.
bool cat4_ArcRecord(const arc_type& arc, Cat4ConicRecord* record);
