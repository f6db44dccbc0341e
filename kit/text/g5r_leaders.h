#pragma once
// Leaders of annotations: a leader spec object read into a record, its
// terminator and size by the drafting standard, the point where it meets
// the annotation by the annotation's kind, and the leaders that branch off
// it. Also the arrow leaders of drawings.

#include <cstdint>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

struct g5r_SpecObject;
struct g5r_V4Annotation;
class Kit_transfo;
class Kit_Symbol;
class Kit_DatumTarget;
class Kit_GeometricalTolerance;
class Kit_Roughness;
class Kit_Welding;

// Annotation kinds given with each leader.
enum : int {
    kAnnotationKindText = 7,
    kAnnotationKindDatumTarget = 8,
    kAnnotationKindDatum = 9,
    kAnnotationKindDrawingTolerance = 10,
    kAnnotationKindTolerance = 11,
    kAnnotationKindBalloon = 12,
    kAnnotationKindCoordDimension = 13,
    kAnnotationKindNone = 14,
    kAnnotationKindWelding = 15,
    kAnnotationKindRoughnessSymbol = 16,
    kAnnotationKindRoughness = 17,
};

// What the leaders ask of the drafting standards above this folder; the
// reader registers it. Without it no standard anchors roughness leaders.
struct g5r_LeaderServices {
    int (*roughnessLeaderAnchor)(const Kit_string& standard, bool& anchored) = nullptr;
};
g5r_LeaderServices& g5r_leader_services();

struct g5r_LeaderDelta {
    std::int32_t anchor = 0;  // 1-based annotation anchor
    double length = 0.0;      // at the view scale of the read
};

class g5r_LeaderRecord {
public:
    explicit g5r_LeaderRecord(const int& annotationKind);
    void Reset();

    // A missing symbol from the kind and the standard.
    void ApplyDefaultSymbol();
    void SelectDelta(const int& anchor);

    // The leader meets the annotation; 0 and the leader in out, or -1001
    // when there is no point to attach to (out unchanged).
    int AttachText(const Kit_SmartPtr<Kit_Symbol>& symbol, Kit_SmartPtr<Kit_Leader>& out);
    int AttachDatumTarget(const Kit_SmartPtr<Kit_DatumTarget>& target,
                          Kit_SmartPtr<Kit_Leader>& out);
    int AttachDatum(const Kit_SmartPtr<Kit_Symbol>& symbol, Kit_SmartPtr<Kit_Leader>& out);
    int AttachTolerance(const Kit_SmartPtr<Kit_GeometricalTolerance>& tolerance,
                        Kit_SmartPtr<Kit_Leader>& out);
    int AttachBalloon(const Kit_SmartPtr<Kit_Symbol>& symbol, Kit_SmartPtr<Kit_Leader>& out);
    int AttachCoordDimension(const Kit_SmartPtr<Kit_Symbol>& symbol,
                             Kit_SmartPtr<Kit_Leader>& out);
    int AttachWelding(const Kit_SmartPtr<Kit_Welding>& welding, Kit_SmartPtr<Kit_Leader>& out);
    int AttachRoughness(const Kit_SmartPtr<Kit_Roughness>& roughness,
                        Kit_SmartPtr<Kit_Leader>& out);

    // A branch meets the leader it branches off at one of its points.
    void AttachToParent(Kit_SmartPtr<Kit_Leader>& out, const Kit_tab<Kit_pnt>& candidates);
    // 0, or -1003 for a branch that cannot be read (or one too many).
    int ReadNestedLeader(const g5r_SpecObject* branch, Kit_SmartPtr<Kit_Annotation>& annotation,
                         const Kit_tab<Kit_pnt>& candidates);
    void ReadNestedLeaders(const g5r_SpecObject* leader, Kit_SmartPtr<Kit_Annotation>& annotation);

    // Branches deeper than this, or more leaders than kMaxLeaders under one
    // read, are not read: "LeaderList" links may lead back to a leader.
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxLeaders = 4096;

    Kit_tab<Kit_pnt> points;  // from the tip
    Kit_tab<g5r_LeaderDelta> deltas;
    int symbol_type = -1;
    double angle = 90.0;
    bool leader_std = true;
    bool symbol_tail = false;
    int anchor_point = 0;
    Kit_string standard;
    Kit_string reference_type;
    int text_parameters = -1;
    int kind = 0;
    bool scale_mode = false;
    double delta_length = 0.0;

private:
    // The leaders left to read under the top-level read (a branch counts
    // down its parent's).
    int& Budget() { return m_budget ? *m_budget : m_ownBudget; }

    int m_depth = 0;
    int m_ownBudget = kMaxLeaders;
    int* m_budget = nullptr;
};

// Fills the record from the leader object and its owner; the points follow
// the placement when one is given. 0, or -1001 for missing or malformed
// coordinate lists.
int g5r_ann_read_leader(g5r_LeaderRecord& record, const g5r_SpecObject* leader,
                        const Kit_transfo* placement);
// The Kit_Leader of a record that holds at least one point.
void g5r_ann_make_leader(const g5r_LeaderRecord& record, Kit_SmartPtr<Kit_Leader>& out);
// Terminator width (along the leader) and height (across) by the standard.
void g5r_ann_leader_symbol_size(const Kit_string& standard, const int& terminator, double& width,
                                double& height);
Kit_StatusValue g5r_terminator_type_from_symbol(int symbol, int& terminator);
int g5r_terminator_type_from_leader_symbol(const int& symbol);
int g5r_symbol_from_terminator_type(const int& terminator);

// One leader object and its branches added to the annotation. 0; -1001
// when the leader cannot be read; -1000 for kind 9 (datums read theirs
// elsewhere).
int g5r_ann_read_leaders(const g5r_SpecObject* leader, const int& kind,
                         const Kit_transfo* placement, Kit_SmartPtr<Kit_Annotation>& annotation);

// Leaders of annotations made from V4 elements: read and attached as for
// datum features (kind 9), datum targets (8) and coordinate dimensions
// (13), then every leader of the annotation takes the terminator of the
// V4 arrow nearest its tip. 0, or -1001 when the leader cannot be read.
int g5r_ann_read_datum_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                               const g5r_V4Annotation& arrows,
                               Kit_SmartPtr<Kit_Annotation>& annotation);
int g5r_ann_read_datum_target_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                                      const g5r_V4Annotation& arrows,
                                      Kit_SmartPtr<Kit_Annotation>& annotation);
int g5r_ann_read_coord_dim_leaders(const g5r_SpecObject* leader, const Kit_transfo* placement,
                                   const g5r_V4Annotation& arrows,
                                   Kit_SmartPtr<Kit_Annotation>& annotation);
int g5r_terminator_type_from_v4_arrow(const int& code);

// The arrow leaders of drawings: the arrow object's leader ending at the
// attachment point nearest its last stored point, with its branches. 0, or
// -1 (nothing added) for missing or non-real coordinates, an arrow without
// stored points or no attachment point.
Kit_StatusValue g5r_ann_read_arrow_leaders(const g5r_SpecObject* arrow,
                                           Kit_SmartPtr<Kit_Annotation>& annotation,
                                           const Kit_tab<Kit_pnt>& attachments);
// Inserts the segment by which the leader leaves its annotation, by the
// owner's delta and the arrow's anchor side. -1 for a null arrow, else 0.
Kit_StatusValue g5r_ann_arrow_delta_segment(const g5r_SpecObject* arrow, Kit_tab<Kit_pnt>& points,
                                            double& delta);
// The same with the owner already found (null: no owner).
Kit_StatusValue g5r_ann_arrow_owner_delta_segment(const g5r_SpecObject* arrow,
                                                  const g5r_SpecObject* owner,
                                                  Kit_tab<Kit_pnt>& points, double& delta);
