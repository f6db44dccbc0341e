// TEMP: stand-in for the V4 export until its branch lands; the export
// helper deletes this file when merging.
#include "plugin/catia_v4/cat4_exports.h"

int cat4_WriteModelFile(const char*) { return 0; }
