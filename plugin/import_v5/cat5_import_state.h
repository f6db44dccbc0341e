// The process-wide state of one V5 import: the questions the import may
// put, the unit scale, the levels, the placement of the part being
// imported, and the maps and collector that every translator writes into.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_transfo.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_entity_maps.h"
#include "plugin/import_v5/cat5_face_reference.h"

class CProgressIntf;
struct St_transformation;
struct ReadV5Settings;

// The questions of an import; a null slot asks nothing and takes the default.
struct Cat5ImportCallbacks {
    void (*ask_level)(int& level, std::string& name) = nullptr;
    void (*ask_parts)(std::vector<std::string>& names, bool& abort,
                      const std::vector<std::uint8_t>& readable) = nullptr;
    void (*ask_scaling)(bool& scale) = nullptr;
    void (*reserved)() = nullptr;
    void (*ask_degraded_mode)() = nullptr;
    void (*ask_axes)(int& level, unsigned char& colour, double& size) = nullptr;
};

constexpr double kInchPerMillimetre = 1.0 / 25.4;

// Releases a transformation record (kind 22) through the record layer.
struct Cat5TransformationRelease {
    void operator()(St_transformation* record) const;
};
using Cat5TransformationRecord = std::unique_ptr<St_transformation, Cat5TransformationRelease>;

struct Cat5ImportState {
    Cat5ImportCallbacks callbacks;
    double unit_scale = 1.0;
    bool scaling_applied = false;
    int import_level = 1;
    std::string document_name;
    bool new_level_mode = false;
    CProgressIntf* progress = nullptr;
    bool ask_degraded_once = true;

    // The part being imported.
    bool whole_part_hidden = false;
    bool part_in_assembly = false;
    int part_level = 0;
    Kit_transfo placement;
    // The same placement as a transformation record, which places the
    // records translated one by one; null between parts.
    Cat5TransformationRecord transformation;
    // Its axes times its scale, then its origin times the unit scale.
    double placement_matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    // The geometry key of the body being imported (where the part's
    // tessellation keeps its triangles), 0 between bodies.
    std::uint32_t body_key = 0;
    // Open while one body node is imported: whether it is blanked.
    bool visibility_scope = false;
    bool scope_blanked = false;

    std::shared_ptr<CCatiaIdMap> id_map = std::make_shared<CCatiaIdMap>();
    std::shared_ptr<CEntityInfoCollector> collector = std::make_shared<CEntityInfoCollector>();
    CCatiaColorMap color_map;
    // The face reference of every host surface made for a cylindrical face.
    Cat5FaceReferenceTables face_references;

    void reset() { *this = Cat5ImportState(); }
};

Cat5ImportState& cat5_import_state();

// The placement of the part about to be imported: kept as it is, as a new
// transformation record and as the placement matrix.
void cat5_SetPartPlacement(const Kit_transfo& placement);
// The part's transformation record is released when the part ends.
void cat5_EndPartPlacement();

// The V5 read settings the import works with: the block given to the logs
// at start-up, else the process's block.
ReadV5Settings& cat5_Settings();

// Forwards to the progress target when one is set.
void cat5_ProgressStart(int single_bar);
void cat5_ProgressStop();
void cat5_ProgressUpperText(const std::string& text);
void cat5_ProgressUpperRange(int range);
void cat5_ProgressUpperPos(int pos);
void cat5_ProgressLowerText(const std::string& text);
void cat5_ProgressLowerRange(int range);
void cat5_ProgressLowerPos(int pos);
