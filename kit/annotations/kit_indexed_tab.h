#pragma once
// Kit_IndexedTab: the entity list of an annotation text, a dimension or a
// symbol: an integer the builders attach and a table of shared entities.

#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/records/st_curve_records.h"

class Kit_transfo;

class Kit_IndexedTab {
public:
    Kit_IndexedTab() = default;

    int kind = 0;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;

    // The entities' own Transform on every entity. Returns 0.
    int Transform(const Kit_transfo& transfo);
    // A pure translation by the vector on every entity. Returns 0.
    int Translate(const Kit_vec& vector);
    // Copies the entity table into the caller's. Returns 0.
    int CopyTo(Kit_tab<Kit_SmartPtr<Kit_Entity>>& table) const;
    // Appends one polyline select (kind 101) per curve entity: a polyline is
    // taken as it is, any other curve by its approximation (tolerance 0.2).
    // Each record carries the line type, colour and thickness of its entity.
    // Entities that are not curves give nothing. Returns the number appended.
    int ToPolylineRecords(Kit_tab<St_curve_entity*>& records) const;
};
