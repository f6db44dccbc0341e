// TEMP: stand-ins for the curve, surface and trimmed-surface writers of the
// export until branch v4exsurf lands them; whoever merges that branch
// deletes this file. Each refuses, so the export skips those entities.
#include "plugin/catia_v4/cat4_export_curves.h"
#include "plugin/catia_v4/cat4_export_trimmed.h"

int cat4_WriteSpline(const ent&) { return -1; }
int cat4_WriteNurbsCurve(const ent&) { return -1; }
int cat4_WritePatchSurface(const ent&) { return -1; }
int cat4_WriteNurbsSurface(const ent&) { return -1; }
int cat4_WriteConvertedSurface(const ent&) { return -1; }
int cat4_WriteOffsetSurface(const ent&) { return -1; }
int cat4_WriteTrimmedEntity(const ent&) { return -1; }

// TEMP: the write state of the V4 service until branch v4read lands it.
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/shell/settings.h"

WriteV4Settings* cat4_WriteSettings() { return GetWriteV4Settings(); }
const Cat4WriteCallbacks& cat4_WriteCallbacks()
{
    static const Cat4WriteCallbacks none;
    return none;
}
