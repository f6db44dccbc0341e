#pragma once
// The presentation builder of a dimension that carries the V4 element it
// was migrated from: from the element alone it builds the value texts, the
// dimension-line branches, the extension lines, the cuts behind the text and
// finally the Kit_Dimension with its texts, leaders and attribute keys.
// One builder lives on the stack for one call of g5r_dim_build_presentation;
// it changes the element's layout fields in place.
//
// The members are defined in several files: g5r_dim_presentation.cpp (the
// run and the creation of the dimension), g5r_dim_presentation_text.cpp
// (text reference and direction rules, text placement and fit),
// g5r_dim_present_lines.cpp (extension lines, terminators, branches, output)
// and g5r_dim_present_layouts.cpp (the layouts by kind).

#include <cstdint>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/kit_gr_dim_text.h"

class g5r_V4Element;
class Kit_Dimension;

// One dimension-line branch: a polyline or an arc whose first point (arrow
// point) carries a terminator, optionally drawn with an extension line.
struct g5r_DimPresElement {
    std::int32_t kind = 0;  // 0 polyline, 1 arc
    // Polyline points; the first is where the terminator sits, the second
    // gives its direction.
    Kit_tab<Kit_pnt> points;
    Kit_pnt center;           // arc centre
    Kit_pnt farPoint;         // arc end away from the terminator (towards the text)
    Kit_pnt arrowPoint;       // arc end where the terminator sits
    std::int32_t sense = -1;  // arcs: orientation handed to the arc leader; polylines -1
    // Terminator of the element: 0 first end, 1 second end, 2 text leader, -1 none.
    std::int32_t side = -1;
    // Index in extensionLines of the extension line drawn with it, or -1.
    std::int32_t group = -1;

    g5r_DimPresElement() = default;
    g5r_DimPresElement(const g5r_DimPresElement& other) = default;
    g5r_DimPresElement& operator=(const g5r_DimPresElement& other) = default;
};

// Placement flags of Finish.
enum g5r_DimPlacementFlag : int {
    kDimPlaceExtendToText = 1,
    kDimPlaceCutBehindText = 2,
    kDimPlaceAlignOnBranch = 4,
    kDimPlaceAlignOnBranchRaised = 8,
    kDimPlaceKeepGrownCut = 16,
    kDimPlaceKeepTreePosition = 32,
};

class g5r_DimPresentationBuilder {
public:
    g5r_DimPresentationBuilder(g5r_DimV4Fields* element, Kit_SmartPtr<Kit_Entity>* result,
                               const Kit_string& fontName);
    ~g5r_DimPresentationBuilder();
    g5r_DimPresentationBuilder(const g5r_DimPresentationBuilder&) = delete;
    g5r_DimPresentationBuilder& operator=(const g5r_DimPresentationBuilder&) = delete;

    // Scales the element, builds the value texts and runs the layout of the
    // element's kind: 0, -1 for a kind other than 1 to 6, else the layout's
    // result.
    int Run();

    // ---- Layouts by kind; each ends in Finish. 0.
    int BuildLinear();
    int BuildAngular();
    int BuildRadius();
    int BuildDiameter();
    int BuildChamfer();
    int BuildCumulated();
    int BuildCurveDistance();
    int BuildHalfLinear();
    int BuildHalfRadius();
    int BuildHalfAngular();

    // ---- Text endings of the layouts; they end in Finish. 0.
    // Side mode m: 1 Z x V, 0 its opposite, -1 lineEnd1 - attachPoint1.
    int AddLeaderText(const Kit_pnt& P, const Kit_vec& V, int m, double angle, double length);
    int AddTwoSegmentLeaderText(const Kit_pnt& P, const Kit_vec& V, int m, double angle,
                                double length1, double length2);
    int AddTextBranch(const Kit_pnt& S, const Kit_vec& V, double length, int index, int flags);

    // ---- Branch builders of the layouts.
    // Q1 the origin end, Q2 the measured end. 0.
    int AddCumulatedLines(const Kit_pnt& P, const Kit_pnt& R, const Kit_pnt& Q1, const Kit_pnt& Q2,
                          int f);
    // 1 when the jogged line was drawn, else 0.
    int AddRadiusLines(const Kit_pnt& A1, const Kit_pnt& A2, int senseFlag, int modeFlag,
                       int outsideFlag, const Kit_pnt& X, double x);
    // 1.
    int AddJoggedRadiusLine(const Kit_pnt& A1, const Kit_pnt& A2, int group, int side);
    // The index of the last element added on a side the anchor lies beyond
    // when wantIndex is set, else -1. s: -1, 0 or 1.
    int AddAngularLines(int s, const Kit_pnt& Q, int wantIndex);
    // Fills and returns Q.
    Kit_pnt& AddHalfAngularLines(Kit_pnt& Q, double arcLength, int stopEarly);

    // ---- Presentation elements. 0 unless said.
    int AddArc(int side, int group, const Kit_pnt& centre, const Kit_pnt& farPoint,
               const Kit_pnt& arrowPoint, int sense);
    // direct 0: a two-point stub from the first point 0.0001 towards the second.
    int AddPolyline(int side, int group, const Kit_tab<Kit_pnt>& points, int direct);
    // The points in reverse order of the arguments (P2, P1 ...).
    int AddPolyline2(int side, int group, const Kit_pnt& P1, const Kit_pnt& P2, int direct);
    int AddPolyline3(int side, int group, const Kit_pnt& P1, const Kit_pnt& P2, const Kit_pnt& P3,
                     int direct);
    int AddPolyline4(int side, int group, const Kit_pnt& P1, const Kit_pnt& P2, const Kit_pnt& P3,
                     const Kit_pnt& P4, int direct);
    // Branches of a straight dimension line; returns the anchor side (0
    // between the ends, 1 beyond lineEnd1, 2 beyond lineEnd2).
    int AddDimensionLines(const Kit_pnt& T);
    // Branches along leaderCurve; returns the anchor side.
    int AddCurveDimensionLines(const Kit_pnt& T, int curveIndex);
    int AddCurveBranch(int side, int group, const Kit_pnt& P, const Kit_pnt& Q, int curveIndex,
                       int reverse, int mode);
    int AddRadialLine(const Kit_pnt& T);
    // One leader through S; fills the text anchor T.
    int AddExtentLeader(Kit_pnt& T, const Kit_pnt& S, const Kit_vec& D, double a, double b,
                        int shortFlag);
    int AddLeaderLine(const Kit_pnt& S, const Kit_pnt& E);
    int CutLinesBehindText(int keepCut);
    // -1 for index -1.
    int ExtendElementToText(int index);

    // ---- Extension lines, terminators and output.
    // Terminator type of a side (0, 1, 2 or -1) with its length and width.
    int TerminatorOf(int side, double& length, double& width) const;
    int BuildExtensionLines();
    // A jogged line moves E (the dimension-line end) to the jog.
    void BuildExtensionLine(int side, Kit_tab<Kit_pnt>& points, const Kit_pnt& P, Kit_pnt& E,
                            const Kit_pnt& O, double gap, double overrun, int jogged, double depth,
                            double angle, double shift);
    int BuildExtensionLinesFirstFilled();
    int BuildArcExtensionLine(int side, const Kit_pnt* centre = nullptr);
    int RadiusExtensionLines();
    int DiameterExtensionLines(const Kit_pnt* centre);
    Kit_pnt& CumulateOrigin(Kit_pnt& X, int side, Kit_vec& N);
    // index -1 for all vertices.
    int CurveVertices(int index, int reverse, Kit_tab<Kit_pnt>& out) const;
    Kit_vec& CurveEndTangent(Kit_vec& out, const Kit_pnt& P) const;
    Kit_vec& SlideBoxOntoLine(Kit_vec& out, const Kit_pnt& L, const Kit_vec& D,
                              const Kit_OrientedBox& B, const Kit_vec& V) const;
    int AddPolylineAsLines(const Kit_tab<Kit_pnt>& points);
    // -1 for a polyline element of fewer than 2 points.
    int AddElementToDimension(int index);

    // ---- Text reference and direction rules.
    // Text direction X, text origin O and anchor code (0 to 8) for anchor P
    // on a line of direction V. 0.
    int TextReference(const Kit_pnt& P, const Kit_vec& V, Kit_vec& X, Kit_pnt& O, int& code);
    Kit_vec& OffsetDirection(Kit_vec& N, const Kit_vec& V, int mode) const;
    // 1, or 0 when skipped.
    int OrientOffsetUp(Kit_vec& N) const;
    int TextAnchor(const Kit_pnt& origin, const Kit_vec& V, const Kit_vec& N, int alignment,
                   int positionKind) const;
    Kit_vec& TextDirection(Kit_vec& X, const Kit_vec& V, const Kit_vec& Q, int ref, int mode,
                           double angle, int perpendicularMode) const;
    int MirrorAnchor(const Kit_vec& W, int& code, Kit_vec& X) const;
    int TurnToViewReading(Kit_vec& X) const;
    int PlacementFlags(int flags) const;
    Kit_vec& DimensionDirection(Kit_vec& D, int* reversed = nullptr) const;
    int NearerAttachSide(const Kit_pnt& P) const;
    Kit_pnt& ShiftedTextPoint(Kit_pnt& out, const Kit_vec& V, double& distance) const;
    int SideCodeIs2(double x) const;
    // 1 when A was moved, else 0.
    int SeparateCollinear(Kit_pnt& A, const Kit_pnt& B, const Kit_pnt& K) const;
    Kit_pnt& OverrunEnd(Kit_pnt& out, const Kit_pnt& B, const Kit_pnt& E, double overrun,
                        std::uint8_t& flag) const;
    // P and Q optional (null when not given).
    int NoTerminator(const Kit_pnt* P, int side, const Kit_pnt* Q) const;
    void ScaleElement();
    int ApplySubKind();
    int DimensionKindCode() const;
    // 1 when tested, else 0.
    int ArrowFitTest(int& mode) const;
    int SetDualDisplay();
    // 1 when found, else 0.
    int PieceBox(Kit_GrDimTextTree* tree, int kind, double& x, double& y, double& width,
                 double& height) const;

    // ---- Text placement and fit.
    int Finish(const Kit_pnt& P, const Kit_vec& V, int index, int flags);
    int PlaceTextRoot(int code);
    Kit_vec& AlignTextToBranch(Kit_vec& offset, int index);
    Kit_vec& AlignTextToBranchOffset(Kit_vec& offset, int index, const Kit_pnt& O, double h);
    int GrowBoxByKind(Kit_GrDimTextTree* tree, int kind, Kit_OrientedBox& box) const;
    // 1 when the text was moved, else 0.
    int FitTextLinear(Kit_pnt& P, const Kit_vec& V, double a, double b, double c);
    int FitTextAngular(Kit_pnt& P, const Kit_pnt& Q, double a, double b, double c);

    // ---- Creation of the dimension. 0.
    int CreateDimension();
    int CopyEntityList();

    // The created dimension; null before CreateDimension.
    Kit_Dimension* Dimension() const;

    // ---- Data.
    Kit_SmartPtr<Kit_Entity>* result = nullptr;  // the caller's slot
    g5r_DimV4Fields* element = nullptr;          // not owned; changed in place
    g5r_DimValueFormatter formatter;             // owns the text tree
    Kit_string fontName;
    // Entry 0 the first side's extension line, entry 1 the second's.
    Kit_tab<Kit_tab<Kit_pnt>> extensionLines;
    Kit_tab<g5r_DimPresElement> elements;
    Kit_pnt centerPoint;  // written as "SemanticCenterPoint"
    // The radius text stands on the negative side of its branch end.
    std::int32_t textOnOtherSide = 0;
};

// Text anchor code by the direction of the line: 4 centred; otherwise 1, 3,
// 5 or 7 by the polar angle of V.
int g5r_dim_anchor_of_direction(const Kit_pnt& origin, const Kit_vec& V, const Kit_vec& N,
                                int alignment);

// Grows box (keeping its axes) over the second box's corners.
int g5r_dim_box_union_with(Kit_OrientedBox& box, const Kit_OrientedBox& second);

// Builds the dimension of a V4 element into result: 0; -1 when the element
// is not valid (result untouched) or of a kind other than 1 to 6; else the
// layout's result.
int g5r_dim_build_presentation(g5r_DimV4Fields& element, Kit_SmartPtr<Kit_Entity>& result,
                               const Kit_string& fontName);
// The same from the decoded element (its layout fields taken first).
int g5r_dim_build_presentation(const g5r_V4Element& element, Kit_SmartPtr<Kit_Entity>& result,
                               const Kit_string& fontName);
