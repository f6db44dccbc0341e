/*
 * Runs the kernel's validity check on a solid and turns what it finds into fault triples of a code
 * and two entity indices. SldCheck goes through the subshapes, AddStatuses and FaultOf translate
 * the statuses, SldShapeIndex supplies the indices, and SldFaults drops repeats and limits the
 * number. The index must be filled before the check runs, or the faults carry index 0.
 */
#include "platform/host/sld_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

namespace rivu::host {

namespace {

// The fault a finding of the kernel's check stands for; -1 for none.
int32_t FaultOf(BRepCheck_Status s, TopAbs_ShapeEnum on)
{
    // The kind of shape matters for two groups only. BRepCheck_NotClosed, for example, gives
    // kFaultLoops on a wire but kFaultShell on a shell.
    switch (s) {
    case BRepCheck_NoError:
        return -1;
    case BRepCheck_InvalidPointOnCurve:
    case BRepCheck_InvalidPointOnCurveOnSurface:
        return kFaultVertexNotOnCurve;
    case BRepCheck_InvalidPointOnSurface:
        return kFaultVertexNotOnSurface;
    case BRepCheck_No3DCurve:
    case BRepCheck_NoSurface:
    case BRepCheck_NoCurveOnSurface:
        return kFaultMissingGeometry;
    case BRepCheck_InvalidCurveOnSurface:
    case BRepCheck_InvalidCurveOnClosedSurface:
        return kFaultEdgeNotOnSurface;
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
    case BRepCheck_InvalidDegeneratedFlag:
        return kFaultSpCurves;
    case BRepCheck_Multiple3DCurve:
    case BRepCheck_Invalid3DCurve:
    case BRepCheck_InvalidRange:
        return kFaultInvalidGeometry;
    case BRepCheck_FreeEdge:
    case BRepCheck_NotClosed:
        // An open wire is a loop fault; an open shell one of the shell.
        return on == TopAbs_WIRE || on == TopAbs_FACE ? kFaultLoops : kFaultShell;
    case BRepCheck_UnorientableShape:
        return kFaultShell;
    case BRepCheck_EmptyWire:
    case BRepCheck_RedundantEdge:
    case BRepCheck_InvalidMultiConnexity:
    case BRepCheck_InvalidWire:
    case BRepCheck_RedundantWire:
    case BRepCheck_IntersectingWires:
    case BRepCheck_InvalidImbricationOfWires:
    case BRepCheck_BadOrientation:
        return kFaultLoops;
    case BRepCheck_SelfIntersectingWire:
        return kFaultSelfIntersectingTopology;
    case BRepCheck_BadOrientationOfSubshape:
        return on == TopAbs_SHELL || on == TopAbs_SOLID ? kFaultFaceFace : kFaultLoops;
    case BRepCheck_EmptyShell:
    case BRepCheck_RedundantFace:
    case BRepCheck_SubshapeNotInShape:
        return kFaultCorrupt;
    case BRepCheck_InvalidImbricationOfShells:
    case BRepCheck_NotConnected:
        return kFaultShells;
    case BRepCheck_CheckFail:
        return kFaultCheckFailed;
    default:
        return kFaultInconsistent;
    }
}

void AddStatuses(const BRepCheck_ListOfStatus& list, TopAbs_ShapeEnum on, int a, int b,
                 SldFaults* faults)
{
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
        const int32_t code = FaultOf(it.Value(), on);
        // Zero is a fault code of its own, so only negative values mean that there is nothing to
        // report.
        if (code >= 0) faults->Add(code, a, b);
    }
}

}  // namespace

void SldFaults::Add(int32_t code, int a, int b)
{
    // The limit is tested first, so the set of seen triples stops growing once the list is full. A
    // triple refused here does not count for Has either.
    if (size() >= kMax || !seen_.insert({code, a, b}).second) return;
    out_->insert(out_->end(), {code, a, b});
    codes_.insert(code);
}

int SldShapeIndex::Of(const TopoDS_Shape& s) const
{
    // The key is the underlying TShape, without orientation or location, so an edge met reversed
    // in a second face still finds its entity.
    auto it = map_.find(s.TShape().get());
    return it == map_.end() ? 0 : it->second;
}

bool SldCheck(const TopoDS_Shape& solid, const SldShapeIndex& index, SldFaults* faults)
{
    try {
        BRepCheck_Analyzer analyzer(solid);
        if (analyzer.IsValid()) return true;
        // The list may already hold faults from earlier steps, so only a comparison with this
        // count shows whether the loop added one.
        const size_t before = faults->size();
        // The map holds a shape once whatever its orientation, so an edge shared by two faces is
        // looked at once. Its indices start at 1.
        TopTools_IndexedMapOfShape all;
        for (TopAbs_ShapeEnum t : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_WIRE, TopAbs_FACE, TopAbs_SHELL,
                                   TopAbs_SOLID})
            TopExp::MapShapes(solid, t, all);
        for (int i = 1; i <= all.Extent(); ++i) {
            const TopoDS_Shape& s = all(i);
            const Handle(BRepCheck_Result)& r = analyzer.Result(s);
            if (r.IsNull()) continue;
            // Findings on the shape itself, then those in the context of a
            // shape that holds it (an edge on a face).
            AddStatuses(r->Status(), s.ShapeType(), index.Of(s), 0, faults);
            // A vertex is named after the edge it is off, as the import does.
            for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext()) {
                // An edge 7 at fault on face 3 gives (code, 7, 3), while a vertex 5 off edge 7
                // gives (code, 7, 5), the holder first.
                const int own = index.Of(s), holder = index.Of(r->ContextualShape());
                const bool vertex = s.ShapeType() == TopAbs_VERTEX;
                AddStatuses(r->StatusOnShape(), s.ShapeType(), vertex ? holder : own, vertex ? own : holder,
                            faults);
            }
        }
        // The kernel found a fault this table does not name.
        if (faults->size() == before) faults->Add(kFaultInconsistent, 0, 0);
        return false;
    } catch (const Standard_Failure&) {
        // A check that breaks off counts as a failed one; faults found before that stay in the
        // list.
        faults->Add(kFaultCheckFailed, 0, 0);
        return false;
    }
}

}  // namespace rivu::host
