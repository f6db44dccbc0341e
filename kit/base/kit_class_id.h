#pragma once
// The class ids of the kit. Every class shared through Kit_SmartPtr answers
// its type test (Kit_Object::IsKindOf) with one of these numbers; for
// entities the same number is the entity type (Kit_Entity::GetType).

#include <span>

enum Kit_ClassId : int {
    // Foundation. Kit_transfo, Kit_Properties and Kit_AxisSystem have no id of
    // their own and answer only kitClassObject.
    kitClassObject = 1000,
    kitClassVal = 1001,
    kitClassEntity = 1002,
    kitClassInfo = 1003,
    kitClassMatrix = 1004,
    kitClassLayerInfosSet = 4012,
    kitClassLayerFilterInfos = 4013,
    kitClassPreview = 4014,
    // Points and curves.
    kitClassPoint = 2000,
    kitClassCurve = 120,
    kitClassLine = 100,
    kitClassPolyline = 101,
    kitClassConic = 110,
    kitClassEllipse = 112,
    kitClassHyperbola = 113,
    kitClassParabola = 114,
    kitClassHelix = 115,
    kitClassPCurveEquation = 140,
    kitClassParametricCurve = 151,
    kitClassOffsetCurve = 181,
    kitClassNurbsCurve = 4005,
    // Surfaces.
    kitClassSurface = 237,
    kitClassPlaneSurface = 201,
    kitClassCylindricalSurface = 202,
    kitClassConicalSurface = 203,
    kitClassSphericalSurface = 204,
    kitClassToroidalSurface = 205,
    kitClassRuledSurface = 213,
    kitClassOffsetSurface = 240,
    kitClassFilletSurface = 244,
    kitClassNurbsSurface = 4006,
    kitClassRevolutionSurface = 4007,
    kitClassStandardRevolutionSurface = 4008,
    kitClassLinearExtrusionSurface = 4009,
    kitClassTransformedSurface = 4010,
    // Topology.
    kitClassBody = 4001,
    kitClassTopologicalEntity = 374,
    kitClassVertex = 300,
    kitClassEdge = 312,
    kitClassLoop = 323,
    kitClassFace = 336,
    kitClassShell = 351,
    kitClassLump = 4002,
    kitClassVolume = 4003,
    kitClassCoedge = 4004,
    // Document tree.
    kitClassMainDoc = 4015,
    kitClassDocElement = 4016,
    kitClassNode = 4017,
    kitClassComponent = 4018,
    kitClassMetaData = 4022,
    // Meshes.
    kitClassMesh = 1013,
    kitClassMeshFace = 4029,
    // Annotations and drawings.
    kitClass2dEntity = 1007,
    kitClassAnnotation = 903,
    kitClassDimension = 907,
    kitClassSymbol = 870,
    kitClassDatumTarget = 904,
    kitClassGeometricalTolerance = 906,
    kitClassRoughness = 909,
    kitClassWelding = 912,
    kitClassTable = 4000,
    kitClassFdt = 900,
    kitClassView = 910,
    kitClassDrawing = 911,
    kitClassFdtAnnotationSet = 913,
    kitClassFdtView = 914,
    kitClassFdtCapture = 915,
    kitClassCamera = 1014,
    kitClassToleranceSpecificationContainer = 906,
    kitClassGlobalDataSet = 950,
    kitClassSelectionDataSet = 951,
    kitClassPublicationDataSet = 952,
    kitClassFdtDataSet = 953,
    kitClassFdtSet = 954,
    kitClassFdtSetView = 955,
    kitClassFdtSetCapture = 956,
    kitClassFdtSetFdtInfos = 957,
    kitClassLeader = 1008,
    kitClassReferenceBlock = 1009,
    kitClassReferenceFrame = 1010,
    kitClassToleranceSpecification = 1011,
    // Connectors.
    kitClassConnector = 1017,
    kitClassConnectorPart = 1018,
    kitClassNodeConnector = 1019,
    kitClassConAdditionalEntity = 1020,
    // Features, kinematics, sets.
    kitClassFeat = 10001,
    kitClassKinematic = 10002,
    kitClassKinNamedValue = 10003,
    kitClassKinConstraint = 10004,
    kitClassKinMechanism = 10005,
    kitClassKinParameter = 10006,
    kitClassKinCommand = 10007,
    kitClassKinJoint = 10008,
    kitClassKinLaw = 10009,
    kitClassKinSpeedAcceleration = 10010,
    kitClassKinFixPart = 10011,
    kitClassKinCurve = 10012,
    kitClassKinProduct = 10013,
    kitClassKinFormula = 10014,
    kitClassSelectionSet = 10018,
    kitClassPublication = 10019,
    // Materials and measures.
    kitClassMaterial = 4025,
    kitClassMaterialLibrary = 4026,
    kitClassMeasure = 4027,
    // Ids that casts ask for but that no class answers.
    kitClassUnansweredCurve = 191,
    kitClassUnansweredSurface = 214,
    kitClassUnansweredAnnotation = 905,
};

// One class of the table: its name, its id and the class whose test is asked
// next when an id differs (null for classes that answer only their own id or
// 1000).
struct Kit_ClassIdEntry {
    const char* name;
    int id;
    const char* next;
};

// Every class of the kit, in the order of the list above.
std::span<const Kit_ClassIdEntry> Kit_ClassIdTable();

// The entry of a class by name, or null.
const Kit_ClassIdEntry* Kit_FindClassIdEntry(const char* name);

// What the type test of the named class answers for classId: true for its own
// id, for the ids along its chain and for 1000.
bool Kit_ClassAnswers(const char* className, int classId);
