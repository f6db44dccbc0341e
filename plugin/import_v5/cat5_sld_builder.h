// Around the host's solid import: the repair every face and edge record
// passes through before it is handed over, the diagnostic builder used when
// solids are debugged (report file, records shown as host entities, the
// host's error and faults as readable lines), and the names of the host's
// error and fault codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_solids.h"

// "Uknown solid import error" / "Uknown solid fault" outside the tables.
const char* sld_GeomErrorName(int code);
const char* sld_FaultName(int code);

// What the host's import said: "sld_import error: <name> (c=<code>,
// geom=<index>)" when nothing was made, then "sld_import fault: <name>
// (c=<code>,i1=<entity>,i2=<entity>)" per fault.
std::vector<std::string> sld_ResultLines(uint8_t made, int32_t error, int index,
                                         const int32_t* faults, int n_faults);

// Duplicated first knots of a B-spline curve record: the second knot and as
// many leading vertices as its multiplicity go (the arrays are edited in
// place); later duplicates are only reported. True when a knot was removed.
bool repairBCurveKnotDuplication(sld_geom_struct& record);
void repairBCurve(sld_geom_struct& record);
// A B-spline surface at most size_limit wide in one direction and flat
// within tolerance: true and the plane record filled (location, axis,
// ref_direction, sense).
bool repairBSurfToPlane(const sld_geom_struct& bsurf, sld_geom_struct* plane, double tolerance,
                        double size_limit);
void repairGeometry(sld_geom_struct* record, double tolerance, double size_limit);

// One record as text ("{", the type, one line per field, "}"), with the
// arrays of B-spline records when verbose.
void sld_DumpGeometry(std::string* text, const sld_geom_struct& record, bool verbose);
void sld_DumpBasisSet(std::string* text, const double location[3], const double axis[3],
                      const double ref_direction[3]);

// The diagnostic builder: the lists of one shell, the host's import of them,
// and the lines that say what the host reported.
class SldSolidBuilder {
public:
    // Stores the addresses; without colours every colour flag is 0 (a list
    // owned here) and no colours go to the host. The number of entities.
    int sld_SetSolidData(int n_ents, const int32_t* classes, int n_rels, const int32_t* parents,
                         const int32_t* children, const int32_t* senses,
                         const sld_geom_struct* geom, const uint8_t* colours,
                         const uint8_t* colour_flags);
    // The host's result (non-zero: a solid was stored); the lines stay here.
    uint8_t sld_BuildSolid(int32_t* nb_faults, int auto_repair);
    const std::string& sld_GetMessages() const { return m_messages; }

    // True when every edge is used twice with opposite senses; the problems
    // are appended to text.
    bool sld_CheckFaceEdgeRelations(std::string* text) const;
    // The report file: entities, relations, the relation check, the tree and
    // the records. False (why set) when it cannot be written.
    bool sld_DumpTopology(const std::string& path, std::string* why) const;
    void sld_DumpTopologyTree(std::string* text) const;

    // Records as plain host entities.
    void sld_ShowAllGeometry() const;
    void sld_ShowGeometry(int index) const;

private:
    void DumpTree(std::string* text, int entity, const std::string& indent, int depth) const;

    int m_n_ents = 0;
    const int32_t* m_classes = nullptr;
    const uint8_t* m_colours = nullptr;
    const uint8_t* m_colour_flags = nullptr;
    int m_n_rels = 0;
    const int32_t* m_parents = nullptr;
    const int32_t* m_children = nullptr;
    const int32_t* m_senses = nullptr;
    const sld_geom_struct* m_geom = nullptr;
    std::vector<uint8_t> m_own_flags;
    std::string m_messages;
};

// The report files of the diagnostic builder: a folder of the plug-in's data
// folder (made when missing) and a process-wide counter.
struct SldBuilderState {
    int report_counter = 0;
    void reset() { *this = SldBuilderState(); }
};
SldBuilderState& sld_builder_state();
std::string sld_ReportFolder();
