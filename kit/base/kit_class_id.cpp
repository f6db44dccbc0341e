/*
 * Answers type tests by class name from a constant table instead of from the C++ class hierarchy.
 * Each entry names the class to ask next, and Kit_ClassAnswers follows those names through
 * Kit_FindClassIdEntry until an id matches or the chain ends. The links are strings, so a class is
 * added by a new row whose next name matches an existing row exactly. Nothing here changes at run
 * time, so the functions share no mutable state.
 */
#include "kit/base/kit_class_id.h"

#include <cstring>

namespace {

// A null link ends the chain, so such a class answers its own id and 1000 but nothing else.
constexpr const char* kRoot = nullptr;

// Ids need not be unique: several foundation classes share kitClassObject, and
// Kit_GeometricalTolerance and Kit_ToleranceSpecificationContainer both have 906. An id therefore
// cannot always be turned back into one class, while a name can be looked up. The next column
// decides what a class answers, whatever its name suggests: Kit_CylindricalSurface passes through
// Kit_RevolutionSurface and answers 4007, but Kit_StandardRevolutionSurface links straight to
// Kit_Surface and does not. A next name without a row would silently cut the chain short, because
// its lookup returns null.
constexpr Kit_ClassIdEntry kTable[] = {
    {"Kit_Object", kitClassObject, kRoot},
    {"Kit_transfo", kitClassObject, kRoot},
    {"Kit_Properties", kitClassObject, kRoot},
    {"Kit_AxisSystem", kitClassObject, kRoot},
    {"Kit_Val", kitClassVal, kRoot},
    {"Kit_Entity", kitClassEntity, kRoot},
    {"Kit_Info", kitClassInfo, kRoot},
    {"Kit_matrix", kitClassMatrix, kRoot},
    {"Kit_LayerInfosSet", kitClassLayerInfosSet, kRoot},
    {"Kit_LayerFilterInfos", kitClassLayerFilterInfos, kRoot},
    {"Kit_Preview", kitClassPreview, kRoot},

    {"Kit_Point", kitClassPoint, "Kit_Entity"},
    {"Kit_Curve", kitClassCurve, "Kit_Entity"},
    {"Kit_Line", kitClassLine, "Kit_Curve"},
    {"Kit_Polyline", kitClassPolyline, "Kit_Curve"},
    {"Kit_Conic", kitClassConic, "Kit_Curve"},
    {"Kit_Helix", kitClassHelix, "Kit_Curve"},
    {"Kit_PCurveEquation", kitClassPCurveEquation, "Kit_Curve"},
    {"Kit_ParametricCurve", kitClassParametricCurve, "Kit_Curve"},
    {"Kit_OffsetCurve", kitClassOffsetCurve, "Kit_Curve"},
    {"Kit_NurbsCurve", kitClassNurbsCurve, "Kit_Curve"},
    {"Kit_Ellipse", kitClassEllipse, "Kit_Conic"},
    {"Kit_Hyperbola", kitClassHyperbola, "Kit_Conic"},
    {"Kit_Parabola", kitClassParabola, "Kit_Conic"},

    {"Kit_Surface", kitClassSurface, "Kit_Entity"},
    {"Kit_PlaneSurface", kitClassPlaneSurface, "Kit_Surface"},
    {"Kit_RuledSurface", kitClassRuledSurface, "Kit_Surface"},
    {"Kit_OffsetSurface", kitClassOffsetSurface, "Kit_Surface"},
    {"Kit_FilletSurface", kitClassFilletSurface, "Kit_Surface"},
    {"Kit_NurbsSurface", kitClassNurbsSurface, "Kit_Surface"},
    {"Kit_RevolutionSurface", kitClassRevolutionSurface, "Kit_Surface"},
    {"Kit_StandardRevolutionSurface", kitClassStandardRevolutionSurface, "Kit_Surface"},
    {"Kit_LinearExtrusionSurface", kitClassLinearExtrusionSurface, "Kit_Surface"},
    {"Kit_TransformedSurface", kitClassTransformedSurface, "Kit_Surface"},
    {"Kit_CylindricalSurface", kitClassCylindricalSurface, "Kit_RevolutionSurface"},
    {"Kit_ConicalSurface", kitClassConicalSurface, "Kit_RevolutionSurface"},
    {"Kit_SphericalSurface", kitClassSphericalSurface, "Kit_RevolutionSurface"},
    {"Kit_ToroidalSurface", kitClassToroidalSurface, "Kit_RevolutionSurface"},

    {"Kit_Body", kitClassBody, "Kit_Entity"},
    {"Kit_TopologicalEntity", kitClassTopologicalEntity, "Kit_Entity"},
    {"Kit_Vertex", kitClassVertex, "Kit_TopologicalEntity"},
    {"Kit_Edge", kitClassEdge, "Kit_TopologicalEntity"},
    {"Kit_Loop", kitClassLoop, "Kit_TopologicalEntity"},
    {"Kit_Face", kitClassFace, "Kit_TopologicalEntity"},
    {"Kit_Shell", kitClassShell, "Kit_TopologicalEntity"},
    {"Kit_Lump", kitClassLump, "Kit_TopologicalEntity"},
    {"Kit_Volume", kitClassVolume, "Kit_TopologicalEntity"},
    {"Kit_Coedge", kitClassCoedge, "Kit_TopologicalEntity"},

    {"Kit_MainDoc", kitClassMainDoc, kRoot},
    {"Kit_DocElement", kitClassDocElement, kRoot},
    {"Kit_Node", kitClassNode, "Kit_DocElement"},
    {"Kit_Component", kitClassComponent, "Kit_DocElement"},
    {"Kit_MetaData", kitClassMetaData, kRoot},

    {"Kit_mesh", kitClassMesh, "Kit_Entity"},
    {"Kit_mesh_face", kitClassMeshFace, kRoot},

    {"Kit_2dEntity", kitClass2dEntity, "Kit_Entity"},
    {"Kit_Annotation", kitClassAnnotation, "Kit_2dEntity"},
    {"Kit_Dimension", kitClassDimension, "Kit_2dEntity"},
    {"Kit_Symbol", kitClassSymbol, "Kit_Annotation"},
    {"Kit_DatumTarget", kitClassDatumTarget, "Kit_Annotation"},
    {"Kit_GeometricalTolerance", kitClassGeometricalTolerance, "Kit_Annotation"},
    {"Kit_Roughness", kitClassRoughness, "Kit_Annotation"},
    {"Kit_Welding", kitClassWelding, "Kit_Annotation"},
    {"Kit_Table", kitClassTable, "Kit_Annotation"},
    {"Kit_Fdt", kitClassFdt, "Kit_Entity"},
    {"Kit_View", kitClassView, "Kit_Entity"},
    {"Kit_Drawing", kitClassDrawing, "Kit_Entity"},
    {"Kit_FdtAnnotationSet", kitClassFdtAnnotationSet, "Kit_Entity"},
    {"Kit_FdtView", kitClassFdtView, "Kit_Entity"},
    {"Kit_FdtCapture", kitClassFdtCapture, "Kit_Entity"},
    {"Kit_Camera", kitClassCamera, "Kit_Entity"},
    {"Kit_ToleranceSpecificationContainer", kitClassToleranceSpecificationContainer, kRoot},
    {"Kit_GlobalDataSet", kitClassGlobalDataSet, kRoot},
    {"Kit_SelectionDataSet", kitClassSelectionDataSet, kRoot},
    {"Kit_PublicationDataSet", kitClassPublicationDataSet, kRoot},
    {"Kit_FdtDataSet", kitClassFdtDataSet, kRoot},
    {"Kit_FdtSetPackage::Kit_FdtSet", kitClassFdtSet, kRoot},
    {"Kit_FdtSetPackage::View", kitClassFdtSetView, kRoot},
    {"Kit_FdtSetPackage::Capture", kitClassFdtSetCapture, kRoot},
    {"Kit_FdtSetPackage::FdtInfos", kitClassFdtSetFdtInfos, kRoot},
    {"Kit_Leader", kitClassLeader, kRoot},
    {"Kit_ReferenceBlock", kitClassReferenceBlock, kRoot},
    {"Kit_ReferenceFrame", kitClassReferenceFrame, kRoot},
    {"Kit_ToleranceSpecification", kitClassToleranceSpecification, kRoot},

    {"Kit_Connector", kitClassConnector, kRoot},
    {"Kit_ConnectorPart", kitClassConnectorPart, kRoot},
    {"Kit_NodeConnector", kitClassNodeConnector, "Kit_Entity"},
    {"Con_AdditionalEntity", kitClassConAdditionalEntity, kRoot},

    {"Kit_feat", kitClassFeat, "Kit_Entity"},
    {"Kit_Kinematic", kitClassKinematic, "Kit_Entity"},
    {"Kit_KinNamedValue", kitClassKinNamedValue, kRoot},
    {"Kit_KinConstraint", kitClassKinConstraint, kRoot},
    {"Kit_KinMechanism", kitClassKinMechanism, kRoot},
    {"Kit_KinParameter", kitClassKinParameter, kRoot},
    {"Kit_KinCommand", kitClassKinCommand, kRoot},
    {"Kit_KinJoint", kitClassKinJoint, kRoot},
    {"Kit_KinLaw", kitClassKinLaw, kRoot},
    {"Kit_KinSpeedAcceleration", kitClassKinSpeedAcceleration, kRoot},
    {"Kit_KinFixPart", kitClassKinFixPart, kRoot},
    {"Kit_KinCurve", kitClassKinCurve, kRoot},
    {"Kit_KinProduct", kitClassKinProduct, kRoot},
    {"Kit_KinFormula", kitClassKinFormula, kRoot},
    {"Kit_SelectionSet", kitClassSelectionSet, kRoot},
    {"Kit_Publication", kitClassPublication, kRoot},

    {"Kit_material", kitClassMaterial, kRoot},
    {"Kit_MaterialLibrary", kitClassMaterialLibrary, kRoot},
    {"Kit_Measure", kitClassMeasure, kRoot},
};

}  // namespace

// The span refers to static storage, so callers may keep it, and pointers to its entries, for the
// life of the program.
std::span<const Kit_ClassIdEntry> Kit_ClassIdTable() { return kTable; }

// Scans the rows in order with an exact, case-sensitive comparison, so the first of two equal
// names would win. The name must not be null, since strcmp reads it. The returned pointer refers
// to the table itself and must not be freed.
const Kit_ClassIdEntry* Kit_FindClassIdEntry(const char* name)
{
    for (const Kit_ClassIdEntry& entry : kTable) {
        if (std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

// Walks from the named class along its next links, comparing one id per step. For Kit_Ellipse and
// 120, it compares 112, then 110 for Kit_Conic, then 120 for Kit_Curve, and returns true. The walk
// goes only upwards: Kit_Curve asked for 112 compares 120 and 1002 and returns false.
bool Kit_ClassAnswers(const char* className, int classId)
{
    // This is decided before any lookup, so 1000 is answered with true even for a name that has no
    // row. Chains need no final link to Kit_Object for the same reason.
    if (classId == kitClassObject) return true;
    // The chains are at most five classes long; the bound guards a mistyped
    // table against looping.
    const Kit_ClassIdEntry* entry = Kit_FindClassIdEntry(className);
    // An unknown class name gives a null entry, so the loop body never runs. A cycle in the links
    // would end after 16 entries and give false.
    for (int depth = 0; entry != nullptr && depth < 16; ++depth) {
        // Only the number counts, so Kit_GeometricalTolerance also answers true when asked for
        // kitClassToleranceSpecificationContainer, as both are 906.
        if (entry->id == classId) return true;
        // The null link is caught here because the lookup needs a real string. Each step scans the
        // table again, so the cost grows with both chain length and table size.
        entry = entry->next == nullptr ? nullptr : Kit_FindClassIdEntry(entry->next);
    }
    // Reached when the chain ends without a match, as for kitClassUnansweredCurve, whose id 191 is
    // in no row.
    return false;
}
