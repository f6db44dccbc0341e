// The collectors of the seven vehicle-architecture catalogues: per feature
// type, the attributes whose linked objects the tree shows under the
// feature (a leading '*' marks an attribute whose every value counts). The
// catalogues are not in the start-up dictionary: their types are known by
// catalogue name and type number only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "kit/features/g5r_input_collect_support.h"
#include "kit/features/g5r_input_collectors.h"
#include "kit/spec/g5r_spec_registry.h"

using namespace g5r_collect;

namespace {

// Decides, for features of seven catalogues, which attributes supply the objects added to the
// feature's own list. Each catalogue has a collector that hands a table of Rows to Collect, which
// checks the catalogue name, finds the row holding the feature's type number and runs one step per
// attribute name. The function at the end reads the catalogue name and forwards to the matching
// collector, so callers need not know which catalogue a feature comes from. The tables are the
// only part that differs between collectors.
struct Row {
    // Several numbers may share one row when their attributes are the same, as types 2 and 4 do in
    // the OVA catalogue.
    std::initializer_list<int> types;
    // Read from left to right, so the order of the names is the order of the steps. The list does
    // not own its elements: rows are good only during the call and must not be kept.
    std::initializer_list<const char*> names;
};

// Attribute names are spelled as the catalogues spell them.
int Collect(g5r_SpecObject* feature, const char* catalogue, std::initializer_list<Row> rows)
{
    // Checked before the type is read, and the only case in which Collect reports an error.
    if (feature == nullptr) return -1001;
    std::string name;
    std::int32_t type = -1;
    // The type number means nothing without the catalogue, as numbers repeat: type 4 has a row in
    // the Base, OVA, Vision and Vision2 tables, each with different attributes. A feature that
    // cannot be typed or comes from another catalogue is left alone and gives 0, so calling the
    // wrong collector is not an error. The comparison is on the text, since name is a std::string.
    if (g5r_spec_object_get_type(feature, name, type) != 0 || name != catalogue) return 0;
    for (const Row& row : rows) {
        bool selected = false;
        // True as soon as one number of the row equals the type; a row with a single number goes
        // through the same loop.
        for (const int t : row.types) selected = selected || t == type;
        if (!selected) continue;
        for (const char* attribute : row.names) {
            // The star is a mark for this loop and not part of the attribute name, hence the + 1:
            // "*SeatList" reads every value of SeatList through AllStep, while "SeatData" goes to
            // LinkStep as it stands. The feature is passed twice because it is both the list to
            // fill and the holder of the attributes.
            if (attribute[0] == '*')
                AllStep(feature, feature, attribute + 1);
            else
                LinkStep(feature, feature, attribute);
        }
        // The first row that lists the type ends the search. A number entered in a second row of
        // the same table would never reach it, so new attributes for a known type belong in its
        // existing row.
        break;
    }
    // Also reached when no row lists the type, so 0 does not mean that something was added.
    return 0;
}

}  // namespace

// Rows exist for types 4 and 6 to 10. Another number, such as 5, runs through the table without a
// match and adds nothing.
int g5r_collect_inputs_TCACAVABaseFeatureCatalog(g5r_SpecObject* feature)
{
    // Only types 7 and 8 read whole lists, SeatList and LoadingList. The wheels and circles of
    // type 6 are separate attributes, each with its own step.
    return Collect(
        feature, "TCACAVABaseFeatureCatalog.CATfct",
        {
            {{4}, {"SeatData", "OverallData", "WheelData", "LoadingData"}},
            {{7}, {"*SeatList"}},
            {{9}, {"SeatRefPoint", "HeelRefPoint", "PedalRefPoint", "SteerRefPoint"}},
            {{6},
             {"FrontRightWheel", "BackLeftCircle", "FrontLeftCircle", "BackRightCircle",
              "FrontRightCircle", "BackLeftWheel", "BackRightWheel", "FrontLeftWheel"}},
            {{8}, {"*LoadingList"}},
            {{10},
             {"BackCircle", "FrontLeftWheelCenter", "RoadPlane", "FrontCircle",
              "FrontRightWheelCenter", "RoadLine", "BackRightWheelCenter", "BackLeftWheelCenter"}},
        });
}

// Covers types 2 to 24 with gaps: 1, 10, 17, 20 and 22 have no row and add nothing. VisuRep is
// named in each row except those of types 13 and 18.
int g5r_collect_inputs_TCACAVAOVAFeatureCatalog(g5r_SpecObject* feature)
{
    // Stars occur in the rows of types 12, 13, 23 and 24. In type 13 the three starred area lists
    // stand first, so their objects are handled before the single boundary lines.
    return Collect(
        feature, "TCACAVAOVAFeatureCatalog.CATfct",
        {
            {{23}, {"VisuRep", "*CrashBarriers"}},
            {{9},
             {"ComplSlopeAngle", "ComplOilTub", "VisuRep", "ComplDynCurb", "ComplSpaceToRoad",
              "ComplReqCurve", "ComplCurb", "ComplReqSurface", "ComplInnerAngle"}},
            {{3}, {"VisuRep", "InnerReqCurve", "InnerReqSurface"}},
            {{24}, {"CBRoadPlaneGeometry", "VisuRep", "*CBGeometry"}},
            {{21}, {"VisuRep", "FSElement"}},
            {{16},
             {"FrontRight", "BackLeftLine", "BackRight", "BackRightLine", "VisuRep", "FrontLeft",
              "BackLeft"}},
            {{14},
             {"VisuRep", "BumperShifted1", "BumperShifted2", "BumperShifted3", "BumperShifted4",
              "Bumper1", "Bumper2", "Bumper3", "Bumper4", "BumperRotated1", "BumperRotated2",
              "BumperRotated3", "BumperRotated4"}},
            {{15}, {"VisuRep", "BumperWire", "BumperSurface", "CenterLine"}},
            {{11}, {"BackUpperLine", "VisuRep", "BackLowerLine"}},
            {{2, 4}, {"VisuRep", "FrontReqLine", "FrontReqFace", "BackReqLine", "BackReqFace"}},
            {{6},
             {"VisuRep", "ReqLine", "ReqFace", "FrontReqAxisCurve", "FrontReqAxisFace",
              "BackReqAxisCurve", "BackReqAxisFace"}},
            {{7},
             {"VisuRep", "OilTubInReqFace", "OilTubInReqLine", "OilTubOutToInReqFace",
              "OilTubOutToInReqLine", "OilTubOutReqFace", "OilTubOutReqLine", "ReqLineMid",
              "ReqFaceMid"}},
            {{8},
             {"VisuRep", "FrontRightWheelFixingF", "FrontRightWheelFixingB",
              "FrontLeftWheelFixingF", "FrontLeftWheelFixingB", "BackRightWheelFixingF",
              "BackRightWheelFixingB", "BackLeftWheelFixingF", "BackLeftWheelFixingB"}},
            {{12}, {"VisuRep", "*LampPosition"}},
            {{13}, {"*BackAllowedAreas",   "*SideAllowedAreas",   "*FrontAllowedAreas",
                    "LeftSideTopLine",     "LeftSideFrontLine",   "LeftSideBackLine",
                    "RightSideBottomLine", "RightSideTopLine",    "RightSideFrontLine",
                    "RightSideBackLine",   "LeftSideBottomLine",  "FrontTopLine",
                    "FrontBottomLine",     "FrontLeftOuterLine",  "FrontRightOuterLine",
                    "FrontLeftInnerLine",  "FrontRightInnerLine", "BackTopLine",
                    "BackRightOuterLine",  "BackBottomLine",      "BackLeftOuterLine",
                    "BackLeftInnerLine",   "BackRightInnerLine"}},
            {{5},
             {"VisuRep", "FrontOutReqLine", "FrontOutReqFace", "FrontInReqLine", "FrontInReqFace",
              "BackOutReqLine", "BackOutReqFace", "BackInReqLine", "BackInReqFace"}},
            {{18}, {"PAnchorArea", "RAnchorArea", "QAnchorArea"}},
            {{19}, {"VisuRep", "CPElement"}},
        });
}

// Types 19 and 20 share a row, as do 29 and 30; a change to such a row affects both types. The
// other rows serve one type each.
int g5r_collect_inputs_TCACAVAVisionFeatureCatalog(g5r_SpecObject* feature)
{
    // The star alone selects the reading of every value, not the wording of a name: SRPLCShapes is
    // the only starred entry here, and CRV_DemoCylindersList goes through LinkStep. Names are used
    // for the lookup exactly as written, so altering a spelling such as AnklePointOutpt or
    // CircletEllipse would ask for a different attribute.
    return Collect(
        feature, "TCACAVAVisionFeatureCatalog.CATfct",
        {
            {{24},
             {"ShoeLine", "SRPOutput", "LegElem", "LegLine", "VisuRep", "RumpElem", "RumpLine",
              "BallOfFootOutput", "HeelPointOutput", "TorsoElem", "TorsoLine", "FrontElem",
              "BarFootLine", "FootElem", "AnkleLine", "PerpLineY", "KneePointOutput",
              "AnklePointOutpt", "PerpLine"}},
            {{25}, {"VisuRep", "*SRPLCShapes"}},
            {{31}, {"CRV_DemoCylindersList", "CRV_CylinderPath", "VisuRep", "EyesCompT"}},
            {{27}, {"VisuRep", "EyesCompT", "ERFOVs_ReducedBField", "ERFOVs_ExtendedAField"}},
            {{35}, {"CRVDemoCylinder_CylinderBody", "CRVDemoCylinder_VisibleRaysBody"}},
            {{17},
             {"MELeftOnWallGeometryDirect", "MELeft", "MERightOnWallGeometryDirect", "MERight"}},
            {{36}, {"CRVCylinderPath_BottomBody", "CRVCylinderPath_TopBody"}},
            {{23},
             {"AxisX", "AxisY", "AxisZ", "SideEllipse", "AxisCenter", "SectionTop", "VisuRep",
              "SurfaceEllipsoid", "CircletEllipse", "FacialEllipse"}},
            {{8},
             {"E1", "E2", "PLine", "VisuRep", "PillarTopLeftSection", "BottomLeftCut", "TopLeftCut",
              "TopLeftFMPoint", "EyesCompT", "TriangleSidesLeft", "ParLineLeft",
              "BottomLeftFMPoint", "PillarTopRightSection"}},
            {{19, 20},
             {"VisuRep", "ISOPicture", "GridPicture", "ColorMapSurface", "GridOrigin",
              "WOffsetSurface2"}},
            {{10},
             {"VisuRep", "EyesCompT", "VPRay1", "VPRay2", "VPRay3", "VPRay4", "VPRay5", "VPRay6",
              "VPPoint1", "VPPoint2", "VPPoint3", "VPPoint4", "VPPoint5", "VPPoint6"}},
            {{6},
             {"TCACAVAFieldOfViewBFilled_Out", "TCACAVAFieldOfViewAPyramid_Out", "VisuRep",
              "TCACAVAFieldOfViewA_Out", "TCACAVAFieldOfViewB_Out", "EyesCompT",
              "TCACAVAFieldOfViewAFilled_Out", "TCACAVAFieldOfViewBPyramid_Out"}},
            {{3},
             {"VisuRep", "BottomVEyePoint", "RightPEyePoint", "BottomVEyePointPicture",
              "RightPEyePointPicture", "LeftPEyePoint", "LeftEyePointPicture", "VerticalLine",
              "TopVEyePointPicture", "MiddlePEyePointPicture", "RightEyePointPicture", "BackLine",
              "MiddlePEyePoint", "TopVEyePoint", "LeftEyePoint", "LeftPEyePointPicture",
              "RightEyePoint"}},
            {{16},
             {"MirrorLeftPict",
              "VisibleConeLeftContourTarget",
              "InstructionFieldOnMirrorLeft",
              "VisibleConeLeftEyeContour",
              "VisibleConeRightEyeContour",
              "VisuRep",
              "MirrorContourGeometry",
              "MirrorTopExtremeLine",
              "MirrorRightVisibleArea",
              "InstructionField",
              "MirrorBottomExtremeLine",
              "MirrorCommonPict",
              "MirrorRotPt",
              "MirrorRightPict",
              "VisibleConeRightContourTarget",
              "ContourElement",
              "EyesCompT",
              "MirrorLeftVisibleArea",
              "MirrorLeftExtremeLine",
              "MirrorRightExtremeLine",
              "InstructionFieldOnMirrorRight"}},
            {{4},
             {"VisuRep", "RightEllipsoid", "LeftEllipsoid", "LeftEllipseCenter",
              "RightEllipseCenter", "MidEllipseCenter", "LeftEllipse", "LeftEllipseMajor",
              "LeftEllipseMinor", "RightEllipse", "RightEllipseMajor", "RightEllipseMinor",
              "MidEllipse", "MidEllipseMajor", "MidEllipseMinor"}},
            {{14}, {"VisuRep", "EyesCompT", "VCSection1"}},
            {{12},
             {"PyramidElement", "PyramidMiddlePlaneElement", "EyesCompT", "PyramidTopElement"}},
            {{21},
             {"TopLine", "VisuRep", "EyesCompT", "BottomLine", "DirectViewSection0",
              "ClosestVisibleRoadPt", "ReqBottomLine", "ReqTopLine"}},
            {{29, 30},
             {"EAFOV_Face", "EAFOV_Wire", "RBFOV_FaceList", "RBFOV_WireList",
              "ERFOVs_ExtendedAField"}},
            {{32},
             {"EEP_LeftPointBody", "EEP_LeftMovementBody", "EEP_LeftPointTextPict",
              "EEP_MiddlePointBody", "EEP_RightMovementBody", "VisuRep",
              "EEP_TorsoVerticalLineBody", "EEP_MovementBody", "EEP_RightPointTextPict",
              "EEP_TorsoBackLineBody", "EEP_RightPointBody"}},
        });
}

// The smallest table: type 2 with one attribute. It still goes through Collect, so it treats null,
// foreign catalogues and unlisted types as the other collectors do.
int g5r_collect_inputs_TCACAVAToolsFeatureCatalog(g5r_SpecObject* feature)
{
    return Collect(feature, "TCACAVAToolsFeatureCatalog.CATfct",
                   {
                       {{2}, {"TCACAVASilhouetteGeom"}},
                   });
}

// Whole catalogue names are compared, so this catalogue and the Vision one stay apart although
// their names differ by one digit. Types 3 and 4 have rows in both tables, with different
// attributes.
int g5r_collect_inputs_TCACAVAVision2FeatureCatalog(g5r_SpecObject* feature)
{
    // No name is starred here, so each attribute goes through LinkStep, the contour lists of type
    // 3 included.
    return Collect(feature, "TCACAVAVision2FeatureCatalog.CATfct",
                   {
                       {{5}, {"DV3D_InvisibleArea", "DV3D_Boundary"}},
                       {{4}, {"DV3D_OnInput", "DV3D_OnTarget"}},
                       {{3},
                        {"DV3D_CommonCarContourList", "VisuRep", "EyesCompT",
                         "DV3D_LeftCarContourList", "DV3D_RightCarContourList"}},
                   });
}

// Stars belong to the pair of type and attribute, not to the attribute alone.
// PPOneOutputCurveGeometry is read with all its values for type 7 but without the star for type 6,
// so copying names from one row to another can change what is collected.
int g5r_collect_inputs_TCACAVASafetyFeatureCatalog(g5r_SpecObject* feature)
{
    // Types 6, 7 and 8 have the starred intersection, section plane and reference geometry in
    // common and differ in their output curves. Type 2 mixes three starred plane lists with single
    // points and curves, and type 11 stars all its names except VisuRep.
    return Collect(
        feature, "TCACAVASafetyFeatureCatalog.CATfct",
        {
            {{29}, {"*HGC_PointList"}},
            {{32}, {"VisuRep", "DistancesColorMapSurface", "InnerSurfaces"}},
            {{33},
             {"VisuRep", "BumperVisuPicture", "BumperCurvatureColorMapsContainer", "VisuPicture",
              "RearBumperVisuPicture", "RearBumperCurvatureColorMapsContainer",
              "CurvatureColorMapsContainer"}},
            {{2},
             {"PPWrapAround1",
              "PPWrapAround2",
              "PPWrapAround3",
              "BumperLeadBonnetLeadingPoint",
              "VisuRep",
              "*PlanesXList",
              "*PlanesYList",
              "*PlanesZList",
              "UpperBumperHeightPoint",
              "PPBonnetRear",
              "PPBonnetSide",
              "PPBonnetTop1",
              "PPBonnetTop2",
              "BumperLeadUpperBumperPoint",
              "PPLowerBumper",
              "LowerBumperHeightPoint",
              "PPUpperBumper",
              "PPBonnetLeading",
              "BonnetLeadingHeightPoint",
              "PPCornerOfBumper"}},
            {{6},
             {"*PPCurveIntersectionsGeometry", "*PPCurveSectionPlanesGeometry",
              "*PPOneOutputCurveReferenceGeometry", "PPOneOutputCurveGeometry"}},
            {{8},
             {"*PPCurveIntersectionsGeometry", "PPTwoOutputsCurveRightGeometry",
              "PPTwoOutputsCurveLeftExtrudeGeometry", "*PPOneOutputCurveRightReferenceGeometry",
              "*PPOneOutputCurveReferenceGeometry", "*PPOneOutputCurveLeftReferenceGeometry",
              "PPTwoOutputsCurveRightExtrudeGeometry", "PPTwoOutputsCurveLeftGeometry",
              "*PPCurveSectionPlanesGeometry"}},
            {{7},
             {"*PPCurveIntersectionsGeometry", "*PPCurveSectionPlanesGeometry",
              "*PPOneOutputCurveReferenceGeometry", "*PPOneOutputCurveGeometry",
              "*PPOneOutputCurveExtrudeGeometry"}},
            {{11},
             {"*SlidingDoorTargets", "*RearMostPillarTargets", "VisuRep", "*HGCData",
              "*APillarTargets", "*BPillarTargets", "*BraceTargets", "*RollBarTargets",
              "*CarSegments", "*FrontHeaderTargets", "*SideRailTargets", "*StiffenerTargets",
              "*RearHeaderTargets", "*OtherSideRailTargets", "*UpperRoofTargets"}},
            {{15}, {"EdgeLeft", "EdgeRear", "EdgeFront", "EdgeRight"}},
        });
}

// Types 2 and 3 both name WpArea. Each feature reads its own attribute of that name, so the two
// rows do not affect each other.
int g5r_collect_inputs_TCACAVAToolboxFeatureCatalog(g5r_SpecObject* feature)
{
    // Type 3 takes its curves and planes from starred lists and the remaining four names without a
    // star; type 2 reads every value of Wipers and then WpArea.
    return Collect(feature, "TCACAVAToolboxFeatureCatalog.CATfct",
                   {
                       {{3},
                        {"VisuRep", "BladeCurve", "*HTrCrv", "*VTrCrv", "WpArea", "WpBody",
                         "*DevicePlanes", "*FoldingPlanes"}},
                       {{2}, {"*Wipers", "WpArea"}},
                   });
}

// Entry point for callers that do not know the catalogue. The type is read here to choose the
// collector, and read again by Collect inside it, so each collector can also be called on its own.
int g5r_collect_inputs_vehicle(g5r_SpecObject* feature)
{
    using Collector = int (*)(g5r_SpecObject*);
    // Each name must be the same text as the one its collector passes to Collect. If the two
    // differed, the feature would be forwarded, then turned away by the name check there, and the
    // result would be 0 with nothing added. A new catalogue needs an entry here besides its own
    // collector, or its features fall through to the end. The table is static, so it is set up
    // once and not on each call.
    static const std::pair<const char*, Collector> table[] = {
        {"TCACAVABaseFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVABaseFeatureCatalog},
        {"TCACAVAOVAFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVAOVAFeatureCatalog},
        {"TCACAVAVisionFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVAVisionFeatureCatalog},
        {"TCACAVAToolsFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVAToolsFeatureCatalog},
        {"TCACAVAVision2FeatureCatalog.CATfct", g5r_collect_inputs_TCACAVAVision2FeatureCatalog},
        {"TCACAVASafetyFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVASafetyFeatureCatalog},
        {"TCACAVAToolboxFeatureCatalog.CATfct", g5r_collect_inputs_TCACAVAToolboxFeatureCatalog},
    };
    // Same code as in Collect, returned before the type is read.
    if (feature == nullptr) return -1001;
    std::string name;
    std::int32_t type = -1;
    // A feature whose type cannot be read counts as having nothing to collect, not as a failure.
    if (g5r_spec_object_get_type(feature, name, type) != 0) return 0;
    // The type number plays no part in this choice; only the collector's table looks at it. The
    // names in the table are distinct, so one entry at most matches and the order of the entries
    // does not matter.
    for (const auto& [catalogue, collector] : table)
        if (name == catalogue) return collector(feature);
    // A catalogue that is not in the table is no error: the feature is left as it was and the
    // caller gets 0, the same value as after a successful collection.
    return 0;
}
