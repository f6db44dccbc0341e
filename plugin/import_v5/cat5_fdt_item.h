// The import's working object for one FDT of an annotation set: what it is,
// the chain of FDTs it belongs to (one chain becomes one model-based-
// definition item), its view and placement in the host, its text position
// and attachment point, its leader lines as host leader entities, and the
// host entities of the geometry it refers to (host points and circles made
// where needed). Nothing here talks to the add-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/annotations/kit_fdt.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "platform/host/host_records.h"
#include "plugin/import_v5/cat5_import_state.h"

class Kit_Annotation;
class Kit_AnnotationTextList;
class Kit_DatumTarget;
class Kit_Dimension;
class Kit_Entity;
class Kit_GeometricalTolerance;
class Kit_Leader;
class Kit_Roughness;
class Kit_Symbol;
struct St_polyline;

// FDT type codes: the annotation's class id, symbols by their kind.
enum CFdtType : int {
    kFdtUnsupported = -1,
    kFdtNote = 901,
    kFdtDatumTarget = 904,
    kFdtTolerance = 906,
    kFdtDimension = 907,
    kFdtRoughness = 909,
    kFdtDatumLabel = 1009,
};

// The last segment of a leader line, in the FDT's own coordinates.
struct CFdtLeaderEnd {
    Kit_pnt from;
    Kit_pnt to;
};

class CFdt {
public:
    explicit CFdt(const Kit_SmartPtr<Kit_Fdt>& fdt);
    ~CFdt();
    CFdt(const CFdt&) = delete;
    CFdt& operator=(const CFdt&) = delete;

    const Kit_SmartPtr<Kit_Fdt>& GetFdt() const { return m_fdt; }
    // The FDT's identifier (its attributes' id), -1 without one.
    int GetId() const;

    // The annotation cast to its class; empty when the class does not match.
    Kit_SmartPtr<Kit_Annotation> GetAnnotation() const;
    Kit_SmartPtr<Kit_Dimension> GetDimension() const;
    Kit_SmartPtr<Kit_GeometricalTolerance> GetGeometricalTolerance() const;
    Kit_SmartPtr<Kit_Symbol> GetSymbol() const;
    Kit_SmartPtr<Kit_DatumTarget> GetDatumTarget() const;
    Kit_SmartPtr<Kit_Roughness> GetRoughness() const;

    // CFdtType code, or the annotation's class id for other kinds; -1 for a
    // symbol of another kind or an FDT without annotation.
    int GetType();
    // 907 10, 906 20, 1009 30, 904 40, 909 50, 901 60, others 100.
    int GetSortRank();
    bool IsDimension() { return GetType() == kFdtDimension; }
    bool IsTolerance() { return GetType() == kFdtTolerance; }
    bool IsNote() { return GetType() == kFdtNote; }
    bool IsSupported();
    // Datum targets and roughness symbols stand alone.
    bool IsGroupable();
    bool IsChainHead() { return IsSupported() && m_previous == nullptr; }

    // Chains: doubly linked through next and previous.
    CFdt* GetNext() const { return m_next; }
    CFdt* GetPrevious() const { return m_previous; }
    CFdt* GetChainHead();
    // Links the other's chain (from its head) after this chain's tail;
    // nothing when both are in one chain already.
    void AppendChain(CFdt* other);
    // Joins the neighbours; this object becomes a chain of its own.
    void Unlink();
    void SwapWithPrevious();
    // On a head: unlinks every unsupported member, every member when the
    // head is a datum target or a roughness, and every datum label and note
    // of a chain that holds a dimension.
    void PruneChain();
    // On a head: stable sort by rank; returns the new head.
    CFdt* SortChain();
    // The name of the chain's first geometrical tolerance, else the head's.
    std::string GetChainName();

    // The name of the FDT's attributes ("Kit_Name"), empty without one.
    const std::string& GetName();
    // Roughness only: texts 1-3 and 4-6, each joined by "\r\n" without the
    // empty ones. False (both cleared) for another kind.
    bool GetRoughnessTexts(std::string& first, std::string& second);
    // Datum labels, notes and roughness: the strings of the symbol's texts.
    const std::vector<std::string>& GetSymbolTexts();
    // Datum targets: the strings of the target's texts.
    const std::vector<std::string>& GetDatumTargetTexts();
    static std::vector<std::string> GetTextStrings(const Kit_AnnotationTextList& texts);

    // The host view of the FDT's plane, its placement (model space, origin
    // in host units) and that origin in view coordinates.
    std::int16_t GetView() const { return m_view; }
    const St_transformation* GetPlacement() const { return m_placement.get(); }
    const double* GetViewOrigin() const { return m_viewOrigin; }

    // The text position and attachment point in model space (host units)
    // and the view; with leaders, the leader lines are drawn on the way.
    // Converts the references too (datum targets excepted).
    void GetPositions(double text[3], double attach[3], std::int16_t* view, bool leaders);
    // Dimensions only, once.
    void CreateDimensionLeaderLines();
    void CreateSolidLeaderLines(const Kit_SmartPtr<Kit_Leader>& leader);
    void CreateGeometryLeaderLine(const St_polyline* polyline);
    // A host leader line of up to 4 points (FDT coordinates); nothing for
    // fewer than 2. The stored entity, null when none.
    db_list_ent_type* CreateLeaderLine(const std::vector<Kit_pnt>& points);
    // Dimensions whose leaders were drawn: the leader end nearest to an
    // anchor of the text box (FDT coordinates).
    bool GetDimensionLeaderEnd(Kit_pnt& end);
    const std::vector<CFdtLeaderEnd>& GetLeaderEnds() const { return m_leaderEnds; }
    // The host leader entities drawn for this FDT.
    const std::vector<db_list_ent_type*>& GetLeaderEntities() const { return m_leaderEntities; }

    // The host entities of the referenced geometry, once; false when a
    // reference was not found (the found ones are kept).
    bool ConvertToMCEntId();
    bool IsConverted() const { return m_converted; }
    bool ConversionOk() const { return m_conversionOk; }
    // Sorted by persistent host id, without duplicates.
    const std::vector<db_list_ent_type*>& GetEntities() const { return m_entities; }
    // Set when an entity is a face recorded with a circle: its centre.
    bool TargetFound() const { return m_targetFound; }
    const double* GetTargetPoint() const { return m_targetPoint; }

private:
    friend std::vector<CFdt*> cat5_GroupFdts(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities,
                                             std::vector<std::unique_ptr<CFdt>>& pool);
    void Init();
    const Kit_SmartPtr<Kit_Symbol>& RoughnessSymbol();
    void ToModel(const Kit_pnt& p, double out[3]) const;
    void ToView(const Kit_pnt& p, double out[3]) const;
    db_list_ent_type* StoreLeader(ent& e);

    Kit_SmartPtr<Kit_Fdt> m_fdt;
    CFdt* m_next = nullptr;
    CFdt* m_previous = nullptr;
    int m_type = 0;
    int m_sortRank = -1;
    bool m_nameRead = false;
    std::string m_name;
    std::int16_t m_view = 0;
    Cat5TransformationRecord m_placement;
    double m_viewOrigin[3] = {0, 0, 0};
    bool m_symbolTextsRead = false;
    std::vector<std::string> m_symbolTexts;
    bool m_targetTextsRead = false;
    std::vector<std::string> m_targetTexts;
    Kit_SmartPtr<Kit_Symbol> m_roughnessSymbol;
    bool m_converted = false;
    bool m_conversionOk = false;
    std::vector<db_list_ent_type*> m_entities;
    bool m_targetFound = false;
    double m_targetPoint[3] = {0, 0, 0};
    bool m_leadersDone = false;
    bool m_annotationLeadersDone = false;
    std::vector<CFdtLeaderEnd> m_leaderEnds;
    std::vector<db_list_ent_type*> m_leaderEntities;
};

// The objects of one group; freed together when the group is done.
using CFdtPool = std::vector<std::unique_ptr<CFdt>>;

// One CFdt per FDT of the group (other entities are passed over), linked
// into one chain in group order, pruned and sorted; the supported chain
// heads in group order.
std::vector<CFdt*> cat5_GroupFdts(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities,
                                  CFdtPool& pool);
