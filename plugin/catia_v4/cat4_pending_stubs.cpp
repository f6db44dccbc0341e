// TEMP: stand-ins for the V4 solid import and the V4 export until their
// branches land; the family helpers delete this file when merging.
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/catia_v4/cat4_read.h"
#include "plugin/catia_v4/cat4_solid.h"

int cat4_ImportExactSolid(int entity, std::uint8_t, int, double, double)
{
    cat4_ReportLoss("solid", "solids are not imported yet", entity);
    return -1;
}

void cat4_ImportSolidFaces(int entity, std::uint8_t, int, int)
{
    cat4_ReportLoss("solid", "solids are not imported yet", entity);
}

void cat4_ImportSolidEdges(int entity, std::uint8_t, int, int)
{
    cat4_ReportLoss("solid", "solids are not imported yet", entity);
}

bool cat4_ImportSolid(int entity, std::uint8_t, int, int, double, double,
                      const ReadV4Settings& settings)
{
    if (settings.load_solids == 0) return false;
    cat4_ReportLoss("solid", "solids are not imported yet", entity);
    return false;
}

int cat4_WriteModelFile(const char*) { return 0; }
