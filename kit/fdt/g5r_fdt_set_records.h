#pragma once
// The records the annotation engine keeps for one annotation set: its
// entries, its views and its captures. Plain values; the engine's readers
// fill them.

#include <cstdint>
#include <utility>

#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/features/g5r_camera.h"

struct g5r_SpecObject;

// One annotation of the set.
struct g5r_FdtSetEntry {
    std::int32_t specId = -1;
    // The annotation's first "AnnotBloc" object; -1 marks an entry not kept.
    std::int32_t blockId = -1;
    // The object two levels above the block (the 2D view that holds the
    // annotation's representation), or null. Not owned.
    g5r_SpecObject* host = nullptr;
    Kit_tab<std::int32_t> linkedIds;
    // Index of the entry whose "TargetsBloc" names this one, -1 when none.
    std::int32_t owner = -1;
};

// One view of the set.
struct g5r_FdtViewRecord {
    Kit_string name;
    std::int32_t hidden = 0;
    g5r_SpecObject* object = nullptr;
    Kit_transfo placement;
    Kit_tab<std::int32_t> entries;
    double scale = 1.0;

    // Back to an unused record; the name and placement stay.
    void Reset()
    {
        hidden = 0;
        object = nullptr;
        entries = Kit_tab<std::int32_t>();
        scale = 1.0;
    }
    bool contains(std::int32_t entryIndex) const
    {
        for (const std::int32_t e : entries)
            if (e == entryIndex) return true;
        return false;
    }
    // Takes the object and reads its axis system ("AbsoluteAxis").
    void read_placement(g5r_SpecObject* from);
    void set_entries(const Kit_tab<std::int32_t>& indexes) { entries = indexes; }
};

// The record's placement; always 0.
int g5r_fdt_get_entity_transform(const g5r_FdtViewRecord& view, Kit_transfo& out);

// One capture of the set.
struct g5r_FdtCaptureRecord {
    Kit_string name;
    std::int32_t shown = 1;
    std::int32_t specId = -1;
    Kit_tab<std::int32_t> annotations;
    Kit_tab<std::int32_t> constructionNumbers;
    std::int32_t carried[4] = {0, 0, 0, 0};
    std::int32_t viewMode = 0;
    Kit_tab<std::int32_t> treeNodes;
    std::int32_t carried2[2] = {0, 0};
    Kit_tab<std::int32_t> connectors;
    std::int32_t hasView = 0;
    std::int32_t viewIndex = -1;
    std::int32_t cameraRead = 0;
    g5r_CameraRecord camera;
    // The documents the capture names: name and object number.
    Kit_tab<std::pair<Kit_string, std::int32_t>> documents;
};

// What a note with object attributes says of itself.
struct g5r_NoaSettings {
    std::uint8_t enhanced = 0;
    std::uint8_t ditto = 0;
    Kit_string lateTypeName;
};
