// TEMP: the write state of the V4 service until branch v4read lands it.
#include "plugin/catia_v4/cat4_exports.h"
#include "plugin/shell/settings.h"

WriteV4Settings* cat4_WriteSettings() { return GetWriteV4Settings(); }
const Cat4WriteCallbacks& cat4_WriteCallbacks()
{
    static const Cat4WriteCallbacks none;
    return none;
}
