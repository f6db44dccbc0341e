// The CATIA V4 plug-in's writing interface, model family: a model built in
// the library's memory, its points, lines and circles, the attributes of the
// entities written, the model comment, the file written and the model freed.
//
// Conventions (see v4p_api_core.h): the model exists from wrinimd2 (or
// wrinimod) until wrfremod; a writer that adds an entity returns its id
// (greater than 0), or a value below zero when it refuses; records of doubles
// are the caller's and may be freed after the call. The first argument of
// the entity writers names the workspace (0: the master workspace).
#pragma once

#include <stdint.h>

#include "platform/v4plugin/v4p_api_core.h"

// Number of doubles of the records of wrln3D and wrcon3D.
#define V4P_LINE_RECORD_SIZE 8
#define V4P_CONIC_RECORD_SIZE 15
// Type code of a circle or arc (wrcon3D).
#define V4P_TYPE_CIRCLE 20

#ifdef __cplusplus
extern "C" {
#endif

// --- the model -----------------------------------------------------------
// Starts the model: mode (4), its name, its unit in millimetres per model
// unit, and its first tolerance (0: the library's default). Refused while a
// model is being written.
V4P_EXPORT int wrinimd2(int mode, const char* name, double unit, double tolerance);
// The same with the library's default tolerance.
V4P_EXPORT int wrinimod(int mode, const char* name, double unit);
// Opens a new set in the master workspace; the entities written next go
// into it. Its number is left in *set.
V4P_EXPORT int wrset(int16_t* set);
// The master workspace of the model being written, in *workspace.
V4P_EXPORT int wrmwsp(int* workspace);

// --- entities ------------------------------------------------------------
// A point: three doubles x, y, z.
V4P_EXPORT int wrpt3D(int workspace, const double* point);
// A line: V4P_LINE_RECORD_SIZE doubles: start parameter, end parameter,
// direction (3), origin (3); the end points are origin + t x direction.
V4P_EXPORT int wrln3D(int workspace, const double* line);
// A circle or arc (type V4P_TYPE_CIRCLE): V4P_CONIC_RECORD_SIZE doubles: a 3 x
// 3 matrix by rows whose columns are the centre, the X axis and the Y axis of
// its plane, the centre (3), the radius, the start and the end angle in
// degrees (end above start).
V4P_EXPORT int wrcon3D(int workspace, int type, const double* conic);

// --- attributes of an entity written ---------------------------------------
// Colour index (0 to 255).
V4P_EXPORT int wrentcol(int entity, int colour);
// Layer (0 to 254).
V4P_EXPORT int wrentlay(int entity, int layer);
// Line style (1 to 6).
V4P_EXPORT int wrentlty(int entity, int style);
// Show flag: 0 hidden, 1 shown.
V4P_EXPORT int wrentsho(int entity, int show);

// --- comment, file -------------------------------------------------------
// The model comment (lines of 80 characters, no line ends).
V4P_EXPORT int wrmodcom(const char* comment);
// Writes the model to name + ".model" with the code page (1 ASCII, 2 ISO),
// and the journal of the writer calls beside it (name + ".model.journal").
V4P_EXPORT int wrV4mdl(const char* name, int codepage);
// The same to a path taken as it stands (no extension added).
V4P_EXPORT int wrV4mdl2(const char* path, int codepage);
// Frees the model being written.
V4P_EXPORT int wrfremod(void);

#ifdef __cplusplus
}
#endif
