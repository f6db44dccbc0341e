// The host tool library: entities, visibility, identifiers, levels, undo,
// knots, surfaces, selection, lengths in host units, the data folder and a
// few file utilities, over the host's database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_records.h"

// Entity creation; points in world coordinates, the host's current line
// attributes. A level of -1 means the host's current level.
db_list_ent_type* mc_CreatePoint(const double p[3], char color, int level, bool hidden);
// Null when the points are closer than the host's tolerance.
db_list_ent_type* mc_CreateLine(const double a[3], const double b[3], char color, int level,
                                bool hidden);
// A full circle; null when the host has no view for the normal.
db_list_ent_type* mc_CreateCircle(const double centre[3], const double normal[3], double radius,
                                  char color, int level, bool hidden);
// The circle through three points. False (outputs untouched) when the points
// are collinear or coincident.
bool mc_3PtsToCircle(const double p1[3], const double p2[3], const double p3[3], double centre[3],
                     double normal[3], double* radius);
// A note in a view; 0 once handed to the host, -1 when the text cannot be
// allocated (or the host refuses the note).
int mc_CreateNote(const char* text, const double pos[3], short view, int color, int level,
                  int visible, double height);

// Visibility.
void mc_UpdateEntityVisibility(ent* e, char hidden);
void mc_ChangeEntityScreenVisibility(ent* e, bool show);
bool mc_GetEntityScreenVisibility(const ent* e);

// Identifiers.
int mc_GetEntityId(const db_list_ent_type* p);
db_list_ent_type* mc_FindEntityById(int id, bool no_retry);
void mc_RebuildEntityIdIndex();

// Levels and the database.
void mc_SetLevelVisible(int level, char visible);
int mc_FindNextEmptyLevel(int first);
bool mc_IsDataBaseEmpty();
void mc_UpdateSolidInfos(db_list_ent_type* solid, unsigned char color, int level, bool hidden,
                         const char* name);

// Undo.
char mc_UndoTransStart();
void mc_UndoTransCommit();
void mc_UndoTransTerminate();

// Knots: the domain of a knot vector of `count` knots, and a clamped uniform
// knot vector of order k for n control points appended to `knots`.
void mc_GetKnotsDomain(double* start, double* end, const double* knots, int count, int order);
void mc_GetUniformKnots(std::vector<double>& knots, int* count, int order, int n);

// Surfaces.
bool mc_CheckMicroSurface(const surf_type* s, double* area, double* width);
bool mc_AllocSurfDataPtr(surf_type* s, bool warn);
// A record of nu x nv polynomial patches of the given orders in 3D, over
// the parameter box (0, nu) x (0, nv); no flags, no coefficients yet.
surf_type mc_PatchSurfaceRecord(int nu, int nv, int u_order, int v_order);
// problem, when given, receives why surfaces were left out of the stitch or
// nothing was made (empty when every surface went in).
void sld_StitchSurfaces(db_list_ent_type* const* ents, int count,
                        std::vector<db_list_ent_type*>& result, double tol, bool mode,
                        std::string* problem = nullptr);

// Selection.
void mc_ClearSelection();
void mc_GetSelection(std::vector<db_list_ent_type*>& out);

// A cursor over the database in database order.
class CEntityCursor {
public:
    CEntityCursor(uint16_t sel_mask = 1, int32_t kind_mask = ALL_ENTITY_KINDS);
    void Reset();
    // The next entity (its record into `e` when given); false at the end.
    bool Next(ent* e = nullptr);
    // The same, visiting the entities that are part of others too.
    bool NextRaw(ent* e = nullptr);
    db_list_ent_type* current() const { return current_; }

private:
    db_list_ent_type* pos_ = nullptr;
    db_list_ent_type* current_ = nullptr;
    uint16_t sel_mask_;
    int32_t kind_mask_;
};

// A length kept in millimetres, read and written in host units.
class CLengthMM {
public:
    explicit CLengthMM(double mm = 0.0) : mm_(mm) {}
    double GetHostUnits() const;
    void SetHostUnits(double value);
    double mm() const { return mm_; }

private:
    double mm_;
};

// The per-user data folder, ending in a separator ("Quilvane" under the
// host application's folder of kind 3, or of kind 4 when the settings file
// there cannot be written).
std::string GetQuilvaneAppDataPath();
// True when the folder exists or was made (one level).
bool CreateDirectoryIfDoesNotExist(const std::string& path);
// Fills appPath and appDataPath and makes the data folder with every
// missing parent. False when the folder is not there afterwards; why, when
// given, then names it and the reason.
bool mc_tools_Init(std::string* why = nullptr);
const char* mc_AppPath();
const char* mc_AppDataPath();

// result (first when null) becomes first followed by second; 0 or -1.
int mc_ConcatenateFiles(const char* first, const char* second, const char* result);
// Puts text in front of a file's content; 0 or -1.
int mc_InsertAtBeginningOfFile(const char* path, const char* text);
// Adds text at the end of a file (made when missing) in one write; 0 or -1.
int mc_AppendToFile(const char* path, const std::string& text);
// path (made with mode when missing) holds text and nothing else afterwards;
// written over in place, the room taken first. 0 or -1.
int mc_OverwriteFile(const char* path, const std::string& text, int mode);
// path becomes text followed by as much of its earlier content, from the
// start and up to a line end, as keeps the whole within limit bytes (text
// is kept whole), as mc_OverwriteFile writes it. 0 or -1.
int mc_PrependToFileWithin(const char* path, const std::string& text, std::size_t limit,
                           int mode);
// The whole content of a regular file; false when it cannot be read.
bool mc_ReadWholeFile(const char* path, std::string* text);
// Size of a file, 0 when it cannot be opened.
long GetFileLength(const char* path);
// True when path names a regular file this process can open for reading;
// otherwise why says what the system says of it. A named pipe or a device
// is never opened in a way that could wait.
bool mc_CheckInputFile(const char* path, std::string* why);
// The last failure of the library to write a file, with the file's name and
// the system's reason; empty when none. Taken (and cleared) by the call.
std::string mc_TakeWriteFailure();
