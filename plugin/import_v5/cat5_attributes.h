// The one rule that gives every host entity of the V5 import its colour,
// level and hidden flag, and the recording of created entities.
#pragma once

#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "platform/host/host_records.h"

class Kit_Info;
class Kit_Entity;

// Entity kinds of the attribute rule.
enum Cat5EntKind : int {
    CAT5_ENT_TRIMMED_SURFACE = 0,
    CAT5_ENT_BASE_SURFACE = 1,
    CAT5_ENT_SOLID = 2,
    CAT5_ENT_CURVE = 3,
    CAT5_ENT_POINT = 4,
    CAT5_ENT_AXIS = 5,
    CAT5_ENT_PLANE = 6,
    CAT5_ENT_FDT_NOTE = 7,
    CAT5_ENT_FDT_REFERENCE = 8,
    CAT5_ENT_FEATURE = 9,
};

struct Cat5CatiaAttributes {
    int color_index = -1;
    int layer = -1;
    int blanked = 0;
};

int cat5_LayerToLevel(int layer);
unsigned char cat5_MapColor(int catia_index, int kind);
void cat5_GetEntAttributes(int kind, const Cat5CatiaAttributes* catia, unsigned char* colour,
                           int* level, bool* hidden);
void cat5_GetEntAttributesFromInfo(int kind, const Kit_SmartPtr<Kit_Info>& info,
                                   unsigned char* colour, int* level, bool* hidden);
// The identifier an entity's attributes carry, -1 without attributes.
int cat5_EntityId(const Kit_Entity* entity);

// Records the entity with its CATIA identifier in the current map and
// appends its host identifier to the current collector.
void cat5_RecordEntity(int catia_id, db_list_ent_type* handle);
void cat5_RecordEntities(const std::vector<db_list_ent_type*>& handles);
// The text "Catia Id: <n>" when the current map knows the entity.
bool cat5_GetEntityImportInfo(const db_list_ent_type* handle, std::string* text);
// The colour table as a note, when any colour was mapped.
void cat5_WriteColorTable();
