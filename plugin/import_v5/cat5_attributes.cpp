/*
 * Decides the colour, level and hidden flag of imported V5 entities and keeps track of the
 * entities made. Callers holding kit attributes go through cat5_GetEntAttributesFromInfo, which
 * unpacks them for cat5_GetEntAttributes. The settings and the shared import state steer each
 * choice. Colours mapped on the way gather in the state's colour map, so cat5_WriteColorTable has
 * to run after the entities are converted. Recording needs the state's id map and collector to be
 * in place.
 */
#include "plugin/import_v5/cat5_attributes.h"

#include <string>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_colors.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

// Layers count from 0 and levels from 1: layer 0 gives level 1, layer 5 gives level 6. A negative
// layer, the default of Cat5CatiaAttributes, shares level 1 with layer 0.
int cat5_LayerToLevel(int layer) { return layer < 0 ? 1 : layer + 1; }

unsigned char cat5_MapColor(int catia_index, int kind)
{
    int r = 0, g = 0, b = 0, a = 0;
    if (kit_color_get_rgba(catia_index, r, g, b, a) == 0) {
        CatiaColorRecord record;
        record.index = catia_index;
        record.red = r;
        record.green = g;
        record.blue = b;
        record.host = mc_Rgb2MsColor(r, g, b);
        // The host colour is read from the record AddColor returns, not from the local one.
        return cat5_import_state().color_map.AddColor(record).host;
    }
    // Without an RGB for the index the kind decides, and nothing enters the colour map. Kinds not
    // listed here, such as the 10 passed for solid faces, get the main colour.
    const ReadV5Settings& s = cat5_Settings();
    if (kind >= 0 && kind <= 2) return s.color_solid;
    if (kind == CAT5_ENT_CURVE) return s.color_curve;
    if (kind == CAT5_ENT_POINT) return s.color_point;
    return host_state().main_color;
}

void cat5_GetEntAttributes(int kind, const Cat5CatiaAttributes* catia, unsigned char* colour,
                           int* level, bool* hidden)
{
    const ReadV5Settings& s = cat5_Settings();
    const Cat5ImportState& state = cat5_import_state();
    bool take_default = true;
    if (catia != nullptr) {
        const unsigned char mapped = cat5_MapColor(catia->color_index, kind);
        // A colour equal to the background would make the entity invisible, so the default for its
        // kind is used. The mapping has run by then, so the colour table lists the CATIA colour
        // even when it is not used.
        if (s.use_user_colors == 0 && mapped != host_state().gr_back_color) {
            *colour = mapped;
            take_default = false;
        }
    }
    if (take_default) {
        switch (kind) {
            case 0:
            case 1:
            case 2:
                *colour = s.color_solid;
                break;
            case 3:
                *colour = s.color_curve;
                break;
            case 4:
                *colour = s.color_point;
                break;
            case 5:
                *colour = s.color_axis;
                break;
            case 6:
                *colour = s.color_plane;
                break;
            case 7:
                *colour = 7;
                break;
            case 8:
                *colour = s.color_mbd;
                break;
            case 9:
                *colour = s.color_feature;
                break;
            default:
                // An unknown kind leaves *colour as the caller set it; level and hidden are still
                // assigned below.
                cat5_LogWarning("cat5_GetEntAttributes - Unknown ent type %d", kind);
                break;
        }
    }

    // The first matching rule wins. The levels by kind apply only without CATIA attributes: an
    // axis on layer 3 goes to level 4, not to axis_level.
    if (state.part_in_assembly && s.load_parts_in_separate_levels != 0) {
        *level = state.part_level;
    } else if (state.new_level_mode) {
        *level = state.import_level;
    } else if (s.load_in_main_level != 0) {
        *level = host_state().main_level;
    } else if (catia != nullptr) {
        *level = cat5_LayerToLevel(catia->layer);
    } else {
        switch (kind) {
            case 5:
                *level = s.axis_level;
                break;
            case 6:
                *level = s.planes_level;
                break;
            case 7:
            case 8:
                *level = s.mbd_level;
                break;
            case 9:
                *level = s.features_level;
                break;
            default:
                *level = host_state().main_level;
                break;
        }
    }

    // Inside a visibility scope the scope's flag replaces the entity's own, so a blanked entity is
    // shown when the scope is not blanked.
    if (state.whole_part_hidden) {
        *hidden = true;
    } else if (state.visibility_scope) {
        *hidden = state.scope_blanked;
    } else if (catia != nullptr) {
        *hidden = catia->blanked != 0;
    } else {
        *hidden = false;
    }
}

void cat5_GetEntAttributesFromInfo(int kind, const Kit_SmartPtr<Kit_Info>& info,
                                   unsigned char* colour, int* level, bool* hidden)
{
    // Null differs from default attributes: it selects the level by kind, where layer -1 would
    // give level 1.
    if (!info) {
        cat5_GetEntAttributes(kind, nullptr, colour, level, hidden);
        return;
    }
    Cat5CatiaAttributes catia;
    catia.color_index = info->GetColorId();
    catia.layer = info->GetLayer();
    catia.blanked = info->GetBlankedStatus();
    cat5_GetEntAttributes(kind, &catia, colour, level, hidden);
}

int cat5_EntityId(const Kit_Entity* entity)
{
    if (entity == nullptr) return -1;
    const Kit_SmartPtr<Kit_Info> info = entity->info();
    return info ? info->GetId() : -1;
}

void cat5_RecordEntity(int catia_id, db_list_ent_type* handle)
{
    if (handle == nullptr) return;
    ent e;
    zero_ent(e);
    // An entity the host cannot read back enters neither the map nor the collector, which keeps
    // the two in step.
    if (get_ent_from_eptr(handle, &e) != 0) return;
    Cat5ImportState& state = cat5_import_state();
    state.id_map->Add(catia_id, handle, (e.status & STATUS_BLANKED) != 0);
    state.collector->Append(mc_GetEntityId(handle));
}

void cat5_RecordEntities(const std::vector<db_list_ent_type*>& handles)
{
    // No identifiers are given here, so these entities reach the collector but not the id map.
    for (db_list_ent_type* handle : handles) {
        if (handle == nullptr) continue;
        ent e;
        zero_ent(e);
        if (get_ent_from_eptr(handle, &e) != 0) continue;
        cat5_import_state().collector->Append(mc_GetEntityId(handle));
    }
}

bool cat5_GetEntityImportInfo(const db_list_ent_type* handle, std::string* text)
{
    int id = 0;
    if (!cat5_import_state().id_map->FindId(handle, &id)) return false;
    *text = "Catia Id: " + std::to_string(id);
    return true;
}

void cat5_WriteColorTable()
{
    const auto& colors = cat5_import_state().color_map.Colors();
    if (colors.empty()) return;
    std::string text = "---CATIA Color Table---\n# <CATIA-index> <CATIA-RGB> <RIdu-index>\n";
    for (const auto& [index, c] : colors) {
        char line[96];
        // Index 12 with RGB 255, 0, 128 and host colour 5 prints as "12 255-000-128 5".
        std::snprintf(line, sizeof line, "%d %03d-%03d-%03d %d\n", c.index, c.red, c.green, c.blue,
                      c.host);
        text += line;
    }
    const double normal[3] = {0, 0, 1};
    int16_t view = 1;
    bool found = false;
    find_view_k(normal, &view, 0, &found);
    const double origin[3] = {0, 0, 0};
    const ReadV5Settings& s = cat5_Settings();
    // The note is created whatever show_color_table says; the setting is only passed on as an
    // argument.
    mc_CreateNote(text.c_str(), origin, view, 7, s.color_table_level, s.show_color_table != 0, 0.0);
}
