// Building a body: lumps, the shell adders that find or make the first
// volume, surfaces added as faces, and the geometry fix-up of a built body.

#include <string>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_failure_report.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_volume.h"

Kit_ErrorStatus Kit_Body::AddLump(const Kit_SmartPtr<Kit_Lump>& lump)
{
    if (!IsMember(lump.get())) return kitTopoNotMember;
    m_lumpIds.push_back(lump->GetId());
    return kitNoError;
}

Kit_SmartPtr<Kit_Volume> Kit_Body::FirstVolume()
{
    Kit_SmartPtr<Kit_Lump> lump;
    if (m_lumpIds.size() != 0) {
        // Read through the list, not GetLump: a sheet body hides its lumps.
        lump = Kit_SmartPtr<Kit_Lump>::CheckedCast(FindEntity(m_lumpIds[0]));
    }
    if (!lump) {
        lump = Kit_Lump::Create(this);
        AddLump(lump);
    }
    Kit_SmartPtr<Kit_Volume> volume;
    lump->GetVolume(0, volume);
    if (!volume) {
        volume = Kit_Volume::Create(this);
        lump->AddVolume(volume);
    }
    return volume;
}

Kit_ErrorStatus Kit_Body::AddShell(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                                   std::uint8_t closed)
{
    if (!IsMember(shell.get())) return kitTopoNotMember;
    return FirstVolume()->AddShell(shell, outer, closed);
}

Kit_ErrorStatus Kit_Body::AddOpenShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    if (!IsMember(shell.get())) return kitTopoNotMember;
    return FirstVolume()->AddOpenShell(shell);
}

Kit_ErrorStatus Kit_Body::AddWireShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    if (!IsMember(shell.get())) return kitTopoNotMember;
    return FirstVolume()->AddWireShell(shell);
}

Kit_ErrorStatus Kit_Body::AddSurfaceAsFace(const Kit_SmartPtr<Kit_Surface>& surface)
{
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(this);
    face->SetSurface(surface);
    if (surface && surface->info()) face->GetRecord()->info = surface->info();
    face->BuildBoundaryFromDomain();
    Kit_SmartPtr<Kit_Shell> shell;
    GetShell(0, shell);
    if (shell) return shell->AddFace(face, 1, kitShellBoundedFaces);
    shell = Kit_Shell::Create(this);
    shell->AddFace(face, 1, kitShellBoundedFaces);
    shell->SetClosed(0);
    return AddOpenShell(shell);
}

namespace {

// An offset curve's NURBS form, the edge's or fin's own copy (an offset
// may be shared, and its form is cached in it). A form whose control points
// are not all usable gives no curve, so that nothing unusable reaches a host;
// that is said, with the key of the edge or fin.
Kit_SmartPtr<Kit_Curve> OffsetAsNurbs(Kit_Curve& offset, const Kit_Entity& owner, const char* what)
{
    const Kit_SmartPtr<Kit_NurbsCurve> form = offset.ToNurbs();
    if (form && Kit_NurbsCurveControlPointsValid(*form)) {
        return Kit_SmartPtr<Kit_Curve>(form->Clone());
    }
    const Kit_SmartPtr<Kit_Info> info = owner.info();
    const Kit_FailureSubject subject(info ? info->GetId() : -1);
    const std::string why = form ? "its NURBS form has a pole no host can take"
                                 : "it has no NURBS form";
    kit_report_failure("offset curve", why + ": the " + what + " is left without one");
    return {};
}

}  // namespace

Kit_ErrorStatus Kit_Body::ResolveGeometry()
{
    for (std::uint32_t i = 1; i < m_entities.size(); ++i) {
        Kit_TopologicalEntity* entity = m_entities[i].get();
        if (entity == nullptr) continue;
        if (Kit_Face* face = Kit_CheckedCastTo<Kit_Face>(entity)) {
            face->ResolveSurface();
        } else if (Kit_Edge* edge = Kit_CheckedCastTo<Kit_Edge>(entity)) {
            const Kit_SmartPtr<Kit_Curve> stored = edge->GetCurve(false);
            if (!stored || stored->GetType() == kitClassNurbsCurve) continue;
            if (stored->GetType() == kitClassOffsetCurve) {
                edge->SetCurve(OffsetAsNurbs(*stored, *edge, "edge's curve"));
                continue;
            }
            // The edge takes its own trimmed copy: its stored curve may be
            // shared with edges that have other vertices.
            Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true);
            if (curve == stored) curve = Kit_SmartPtr<Kit_Curve>(curve->Clone());
            curve->Normalize();
            edge->SetCurve(curve);
        } else if (Kit_Coedge* coedge = Kit_CheckedCastTo<Kit_Coedge>(entity)) {
            const Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
            if (pcurve && pcurve->GetType() == kitClassOffsetCurve) {
                coedge->SetPCurve(OffsetAsNurbs(*pcurve, *coedge, "fin's p-curve"));
            }
        }
    }
    return kitNoError;
}
