/*
 * Chooses which colour table is in use and turns colours into ids and back through it. A session's
 * table, while set, hides the process-wide one, which stays allocated and is current again once
 * the session pointer is cleared. Asking for a colour's id may create the process-wide table;
 * looking up an id does not. An id has meaning only in the table that issued it, so ids must not
 * be carried from one table to another.
 */
#include "kit/base/kit_color_services.h"

namespace {

Kit_ColorServicesState g_colorState;

// The table in use without creating one.
Kit_ColorTable* ExistingTable()
{
    if (g_colorState.sessionTable != nullptr) return g_colorState.sessionTable;
    return g_colorState.processTable.get();
}

}  // namespace

void Kit_ColorServicesState::reset()
{
    sessionTable = nullptr;
    processTable.reset();
}

Kit_ColorServicesState& Kit_GetColorServicesState() { return g_colorState; }

void kit_color_table_set_session_table(Kit_ColorTable* table) { g_colorState.sessionTable = table; }

void kit_color_table_create()
{
    if (g_colorState.sessionTable == nullptr && !g_colorState.processTable) {
        g_colorState.processTable = std::make_unique<Kit_ColorTable>();
    }
}

// Pointers to this table obtained earlier from kit_color_table_current dangle afterwards; the
// session pointer is left as it is.
void kit_color_table_destroy() { g_colorState.processTable.reset(); }

Kit_ColorTable* kit_color_table_current()
{
    if (g_colorState.sessionTable != nullptr) return g_colorState.sessionTable;
    if (!g_colorState.processTable) g_colorState.processTable = std::make_unique<Kit_ColorTable>();
    return g_colorState.processTable.get();
}

int kit_color_table_get_id(const Kit_RGB& colour)
{
    // Tested before the table is fetched, so an unset colour does not cause a table to be created.
    if (colour.IsUnset()) return -1;
    return kit_color_table_current()->AddRGB(colour);
}

int kit_color_table_get_id_rgba(int red, int green, int blue, int alpha)
{
    return kit_color_table_get_id(Kit_RGB(red, green, blue, alpha));
}

int kit_color_table_get_rgb(int id, int& red, int& green, int& blue, int& alpha)
{
    Kit_ColorTable* table = ExistingTable();
    Kit_RGB colour;
    if (table == nullptr || table->GetRGB(id, colour) != kitNoError) return 1;
    red = colour.red();
    green = colour.green();
    blue = colour.blue();
    alpha = colour.alpha();
    return 0;
}

int kit_color_get_rgba(int id, int& red, int& green, int& blue, int& alpha)
{
    return kit_color_table_get_rgb(id, red, green, blue, alpha);
}
