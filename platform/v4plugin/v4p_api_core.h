// The CATIA V4 plug-in's reading interface, core family: files, sessions and
// export files, models, the walk of workspaces, sets and entities, entity
// attributes, colours, identifiers, dittos, the comment, matrix blocks,
// composite curve elements, 3D texts and the release of library blocks.
//
// Conventions shared by every family header (v4p_api_*.h):
// - status results are ints, below zero on failure;
// - handles of workspaces, sets and entities are ints greater than 0; 0 asks
//   for the first element of a walk and ends it when it comes back;
// - texts are narrow, zero-terminated; out-parameters are pointers to the
//   caller's variables;
// - a block the library allocates and returns is released with odxfree, one
//   call per block.
//
// The host side includes these headers for the types only and calls through
// the table bound from the loaded library (plugin/catia_v4/cat4_plugin.h).
#pragma once

#if defined(__GNUC__)
#define V4P_EXPORT __attribute__((visibility("default")))
#else
#define V4P_EXPORT
#endif

// Size of the caller's name buffer of rdinimdl (text and its terminator).
#define V4P_MODEL_NAME_SIZE 64
// Size of one slot of the model list of exp_model_list.
#define V4P_MODEL_SLOT_SIZE 81
// Size of the caller's identifier buffer of rdidentf (text and terminator).
#define V4P_IDENTIFIER_SIZE 81

#ifdef __cplusplus
extern "C" {
#endif

// --- files ---------------------------------------------------------------
// 0 when the file is a model file the library reads.
V4P_EXPORT int ckV4mdl(const char* path);
// 0 when the file is a session or export file (one or more models).
V4P_EXPORT int exp_chk_file(const char* path);
// Opens a session or export file; *count receives the number of its models.
V4P_EXPORT int exp_open_file(const char* path, int* count);
// Fills count slots of V4P_MODEL_SLOT_SIZE bytes with the model names.
V4P_EXPORT int exp_model_list(char* buffer);
// Makes the named model of the open file the current one.
V4P_EXPORT int exp_cur_model(const char* name);
// Reads the current model of the open file; the rd* functions then serve it.
V4P_EXPORT int exp_read_model(void);
// Frees the model read by exp_read_model.
V4P_EXPORT int exp_free_model(void);
// Closes the open session or export file.
V4P_EXPORT int exp_cln_env(void);
// Opens a model file; its name goes into a buffer of V4P_MODEL_NAME_SIZE bytes.
V4P_EXPORT int rdinimdl(const char* path, char* name);
// Frees the model opened by rdinimdl.
V4P_EXPORT int freemod(void);

// --- model ---------------------------------------------------------------
// Millimetres per model unit.
V4P_EXPORT int rdmoduni(double* unit);
// The five model tolerances.
V4P_EXPORT int rdmodtol(double* t1, double* t2, double* t3, double* t4, double* t5);
// 1 when the layer (0 to 254) is visible, 0 when hidden, below 0 on failure.
V4P_EXPORT int rdlayvis(int layer);
// Length of the model's comment in bytes.
V4P_EXPORT int rdnumcom(int* length);
// Copies the comment (rdnumcom bytes, no terminator) into the buffer.
V4P_EXPORT int rdmodcom(char* buffer);
// Red, green and blue of a colour index, in percent.
V4P_EXPORT int rdcolrgb(int index, double* red, double* green, double* blue);

// --- walks ---------------------------------------------------------------
V4P_EXPORT int rdmstwsp(int* workspace);
// Next set of the workspace after previous (0: the first); 0 at the end.
V4P_EXPORT int rdwspset(int workspace, int previous, int* set);
// Next entity of the set after previous (0: the first); 0 at the end.
V4P_EXPORT int rdsetent(int set, int previous, int* entity);
// Next entity of the workspace after previous (0: the first); 0 at the end.
V4P_EXPORT int rdwspent(int workspace, int previous, int* entity);
// Next element of a composite curve after previous (0: the first); 0 at the end.
V4P_EXPORT int rdccvent(int curve, int previous, int* element);

// --- entities ------------------------------------------------------------
V4P_EXPORT int rdentype(int entity, int* type, int* subtype);
// Attributes of an entity as seen from a workspace and set; reserved is 0.
// unused1 receives the entity's type, unused2 its line thickness (0).
V4P_EXPORT int rdentatt(int workspace, int set, int reserved, int entity, int* show, int* unused1,
                        int* colour, int* unused2, int* line_style, int* layer);
// Show flag, colour index and layer of an entity.
V4P_EXPORT int rdentattr(int entity, int* show, int* colour, int* layer);
// The identifier (name) of an entity into a buffer of V4P_IDENTIFIER_SIZE
// bytes; *length its length, 0 when it has none.
V4P_EXPORT int rdidentf(int entity, int* length, char* name);
// Number of doubles of the entity's matrix block.
V4P_EXPORT int rdmatlen(int entity, int* count);
// Copies the entity's matrix block (rdmatlen doubles), placed by the current
// ditto.
V4P_EXPORT int rdmatblk(int entity, double* block);
// The 3D texts attached to an entity: count texts (an array of count
// pointers to texts, one block), count points (three doubles each) and two
// arrays of count doubles (height and angle). Each array is released with
// odxfree; none is returned when count is 0.
V4P_EXPORT int rden3Dtx(int entity, int* count, char*** texts, double** points, double** heights,
                        double** angles);

// --- dittos --------------------------------------------------------------
// The detail workspace of a ditto.
V4P_EXPORT int rdditpar(int workspace, int set, int ditto, int* detail);
// Makes the ditto current: its placement applies to the geometry returned
// until rdrm3Ddi. Dittos made current inside a ditto compose.
V4P_EXPORT int rdmkcurd(int workspace, int set, int ditto);
// Ends the innermost current ditto.
V4P_EXPORT int rdrm3Ddi(void);

// --- blocks --------------------------------------------------------------
// Releases a block the library allocated; null is ignored.
V4P_EXPORT int odxfree(void* block);

#ifdef __cplusplus
}
#endif
