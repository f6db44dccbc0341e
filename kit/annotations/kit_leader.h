#pragma once
// Kit_Leader: one leader line of an annotation, or one dimension or
// extension line of a dimension: the anchor where the terminator sits, the
// line (a polyline or an arc record, owned), further points drawn as one
// more polyline, and a terminator of a type and size.
//
// Terminator types and the records they draw (d the leader direction at the
// anchor, n = (0,0,1) x d, w the width along the leader, h the height
// across it):
//   0, 16-19, 21 and any other: nothing
//   1 open arrow (2)                 2, 4 closed arrow (3)
//   3 filled arrow (32)              5, 10 circle of radius w/2 at z = 0 (1)
//   6 filled circle (31)             7 rectangle (4)
//   8 filled rectangle (34)          9 slash (1)
//   11 crossed circle (3)            12 reversed closed arrow (3)
//   13 reversed filled arrow (32)    14 plus cross on the world axes (2)
//   15 diagonal cross on the world axes (2)
//   20 two filled arrows of length w/2 one behind the other (64)
// Filled shapes are hatched by 30 lines.

#include <cstdint>
#include <memory>

#include "kit/base/kit_info.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/records/st_curve_records.h"

class Kit_transfo;
struct St_kind816;

enum Kit_LeaderKind : int { kitLeaderPoints = 0, kitLeaderPolyline = 1, kitLeaderArc = 2 };

class Kit_Leader : public Kit_Object {
public:
    static constexpr int kClassId = 1008;
    static constexpr int kHatchLines = 30;

    Kit_Leader();
    ~Kit_Leader() override;
    Kit_Leader(const Kit_Leader&) = delete;
    Kit_Leader& operator=(const Kit_Leader&) = delete;

    static Kit_Leader* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Kind 0, type 1, no geometry.
    static Kit_SmartPtr<Kit_Leader> CreateSimple();
    // A polyline leader through the anchor and then the points; the first
    // stores the type unchanged, the second maps a terminator code.
    static Kit_SmartPtr<Kit_Leader> CreateFromPoints(double width, double height,
                                                     const Kit_pnt& anchor, int terminatorType,
                                                     const Kit_tab<Kit_pnt>& points);
    static Kit_SmartPtr<Kit_Leader> Create(double width, double height, const Kit_pnt& anchor,
                                           int terminatorCode, const Kit_tab<Kit_pnt>& points);
    // An arc leader from the anchor to the end on the circle of the radius
    // about the centre, in the plane z = const with normal (0,0,1).
    static Kit_SmartPtr<Kit_Leader> CreateWithTerminator(double width, double height,
                                                         const Kit_pnt& anchor, double radius,
                                                         int terminatorType, const Kit_pnt& end,
                                                         const Kit_pnt& centre, int sense);
    static Kit_SmartPtr<Kit_Leader> CreateWithArrow(double width, double height,
                                                    const Kit_pnt& anchor, double radius,
                                                    int terminatorCode, const Kit_pnt& end,
                                                    const Kit_pnt& centre, int sense);
    // A leader from a neutral leader record (an annotation record with a
    // symbol at the anchor and a styled leader curve).
    static Kit_SmartPtr<Kit_Leader> CreateCopy(const St_kind816* record);

    // Codes 1-18, 20 and 21 keep their value, 19 becomes 2, others 0.
    static int TerminatorTypeFromCode(int code);
    // The number of records a terminator type draws.
    static int GetTerminatorRecordCount(int terminatorType);

    int GetKind() const;
    Kit_pnt& GetAnchorPoint();
    int GetTerminatorInfo(double& width, double& height, Kit_pnt& anchor, int& type) const;
    int GetTerminatorType() const;
    void SetTerminatorSize(double width, double height);
    void SetTerminatorType(int type);
    void SetTerminatorCode(int code);
    void SetFlag(std::uint8_t flag);
    std::uint8_t GetFlag() const;
    void SetLength(double length);
    double GetLength() const;
    void GetPoints(Kit_tab<Kit_pnt>& points) const;
    void SetPoints(const Kit_tab<Kit_pnt>& points);
    // The extension line that goes with the leader (empty when none).
    void SetSecondPoints(const Kit_tab<Kit_pnt>& points);
    const Kit_tab<Kit_pnt>& GetSecondPoints() const;
    Kit_SmartPtr<Kit_Info>& GetInfo();
    // Owned by the leader: never released by the caller.
    const St_polyline* GetPolylineRecord() const;
    const St_trimmed_curve* GetArcRecord() const;
    int GetTerminatorRecordCount() const;

    // With null, the number of records the leader draws; otherwise fills the
    // caller's array (sized by a first call with null) with new records the
    // caller owns and returns their number.
    int BuildGeometry(St_curve_entity** records) const;
    // The terminator records for a unit direction; returns their number (with
    // null, only the number).
    int BuildTerminator(St_curve_entity** records, const Kit_vec& direction) const;
    // Anchor, line records, points and terminator size follow the transfo.
    int Transform(const Kit_transfo& transfo);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
