#include "plugin/import_v5/cat5_brep_solid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_loop_walk.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "plugin/import_v5/cat5_sld_builder.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

double Scale() { return cat5_import_state().unit_scale; }

sld_geom_struct Unused()
{
    sld_geom_struct record;
    std::memset(&record, 0, sizeof record);
    return record;
}

void Put(double out[3], const Kit_vec& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void PutScaled(double out[3], const Kit_pnt& p)
{
    out[0] = p.x * Scale();
    out[1] = p.y * Scale();
    out[2] = p.z * Scale();
}

Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

Kit_vec Cross(const Kit_vec& a, const Kit_vec& b)
{
    return Kit_vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Dot(const Kit_vec& a, const Kit_vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Sums of end gaps closer than this tell no sense apart (rounding).
constexpr double kSenseMargin = 1e-6;
// Curve ends and vertices farther apart than this are not coherent.
constexpr double kVertexGap = 0.01;
// A step between p-curves whose course on the surface stays within this
// share of the loop's size goes nowhere: the loop closes across it.
constexpr double kStillStep = 1e-2;

double Distance(const Kit_pnt& a, const Kit_pnt& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The face's orientation byte tells its side against the kit's normal (u
// derivative across v derivative). The host's plane, cylinder and cone take
// the normal of a right-handed frame (X, axis x X, axis): where the kit's
// frame is left-handed its normal is the other one, and the byte is turned
// for the record and for the face's loops, which the host reads round the
// record's normal.
// Whether the kit's normal (u derivative across v derivative) points away
// from the axis at the middle of the face: 1 away, 0 toward, -1 unknown.
// The host's cylinder and cone point away from it.
int KitNormalAwayFromAxis(Kit_Surface& surface, const Kit_SmartPtr<Kit_Face>& face,
                          const Kit_pnt& origin, const Kit_vec& axis)
{
    double box[4] = {0, 0, 0, 0};
    Kit_UVBox domain;
    if (face->GetDomain(domain) == kitNoError && domain.umax > domain.umin &&
        domain.vmax > domain.vmin) {
        box[0] = domain.umin;
        box[1] = domain.umax;
        box[2] = domain.vmin;
        box[3] = domain.vmax;
    } else if (!surface.IsTrimmed() || surface.GetTrimUVBox(box) != kitNoError) {
        return -1;
    }
    const double u = (box[0] + box[1]) / 2, v = (box[2] + box[3]) / 2;
    Kit_pnt p;
    Kit_vec su, sv;
    if (!std::isfinite(u) || !std::isfinite(v) || surface.EvaluatePoint(u, v, p) != kitNoError ||
        surface.EvaluatePartialDerivative(u, v, 1, 0, su, 0) != kitNoError ||
        surface.EvaluatePartialDerivative(u, v, 0, 1, sv, 0) != kitNoError) {
        return -1;
    }
    const Kit_vec d(p.x - origin.x, p.y - origin.y, p.z - origin.z);
    const double along = Dot(d, axis);
    const Kit_vec radial(d.x - along * axis.x, d.y - along * axis.y, d.z - along * axis.z);
    const double side = Dot(Cross(su, sv), radial);
    if (!std::isfinite(side) || side == 0) return -1;
    return side > 0 ? 1 : 0;
}

uint8_t Inverted(uint8_t b) { return b != 0 ? 0 : 1; }

// An edge curve that runs a little off its vertices (the image of one
// face's p-curve, the vertices where the other curves meet) is put on them
// when they lie within kVertexGap of it: a clamped B-spline has its end
// control points moved onto the vertices it fits best, a line is drawn
// through both vertices. Gaps beyond that are left to the coherence warning.
using BcurveBody = decltype(sld_geom_struct::bcurve);

void SnapEndsToVertices(BcurveBody* b, Kit_pnt first, Kit_pnt second)
{
    if (b->vertex == nullptr || b->n_vertices < 2 || b->vertex_dim != 4 || b->n_knots < 2 ||
        b->knots_mult == nullptr || b->knots_mult[0] != b->degree + 1 ||
        b->knots_mult[b->n_knots - 1] != b->degree + 1) {
        return;
    }
    double* poles[2] = {b->vertex, b->vertex + static_cast<size_t>(b->n_vertices - 1) * 4};
    Kit_pnt ends[2];
    for (int k = 0; k < 2; ++k) {
        const double w = poles[k][3];
        if (!(w > 0)) return;
        ends[k] = Kit_pnt(poles[k][0] / w / Scale(), poles[k][1] / w / Scale(),
                          poles[k][2] / w / Scale());
    }
    const double aligned = Distance(ends[0], first) + Distance(ends[1], second);
    const double crossed = Distance(ends[0], second) + Distance(ends[1], first);
    if (crossed < aligned - kSenseMargin) std::swap(first, second);
    const Kit_pnt* targets[2] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        const double gap = Distance(ends[k], *targets[k]);
        if (!(gap > 0) || gap > kVertexGap) continue;
        double* v = poles[k];
        const double w = v[3];
        v[0] = targets[k]->x * w * Scale();
        v[1] = targets[k]->y * w * Scale();
        v[2] = targets[k]->z * w * Scale();
    }
}

void SnapLineToVertices(sld_geom_struct* record, const Kit_pnt& first, const Kit_pnt& second)
{
    auto& l = record->line;
    const Kit_pnt a(first.x * Scale(), first.y * Scale(), first.z * Scale());
    const Kit_pnt z(second.x * Scale(), second.y * Scale(), second.z * Scale());
    const Kit_vec axis(l.axis[0], l.axis[1], l.axis[2]);
    auto off = [&](const Kit_pnt& p) {
        const Kit_vec d(p.x - l.location[0], p.y - l.location[1], p.z - l.location[2]);
        return Cross(d, axis).Norm();
    };
    Kit_vec along(z.x - a.x, z.y - a.y, z.z - a.z);
    const double length = along.Norm();
    if (!(length > 2 * kVertexGap * Scale()) || !(off(a) > 0 || off(z) > 0) ||
        off(a) > kVertexGap * Scale() || off(z) > kVertexGap * Scale()) {
        return;
    }
    along = Unit(along);
    if (Dot(along, axis) < 0) along = Kit_vec(-along.x, -along.y, -along.z);
    l.location[0] = a.x;
    l.location[1] = a.y;
    l.location[2] = a.z;
    Put(l.axis, along);
}

// The reference direction of a cylinder or cone record: the host's seam
// lies along it. A face over part of a turn that crosses the kit's own seam
// (a slot round the seam) would be cut there by the host's: the seam goes
// to the middle of the part of the turn the face leaves free.
Kit_vec SeamOutsideFace(const Kit_SmartPtr<Kit_Face>& face, const Kit_vec& x, const Kit_vec& y)
{
    constexpr double kTurn = 2 * M_PI;
    Kit_UVBox domain;
    if (face->GetDomain(domain) != kitNoError || !std::isfinite(domain.umin) ||
        !std::isfinite(domain.umax)) {
        return x;
    }
    const double width = domain.umax - domain.umin;
    if (!(width > 0) || !(width < kTurn - 1e-6)) return x;
    const double seam = domain.umax + (kTurn - width) / 2;
    if (std::fmod(std::fabs(seam), kTurn) < 1e-9) return x;
    return Unit(Kit_vec(x.x * std::cos(seam) + y.x * std::sin(seam),
                        x.y * std::cos(seam) + y.y * std::sin(seam),
                        x.z * std::cos(seam) + y.z * std::sin(seam)));
}

// Host lines along the first vertex's u and v directions and the normal.
void ShowBSurfNormals(const sld_geom_struct& g, uint8_t sense)
{
    const auto& b = g.bsurf;
    if (b.vertex == nullptr || b.n_u_vertices < 2 || b.n_v_vertices < 2) return;
    const int dim = b.vertex_dim;
    auto at = [&](int i, int j, double out[3]) {
        const double* v = b.vertex + (static_cast<size_t>(i) * b.n_v_vertices + j) * dim;
        const double w = dim == 4 && v[3] != 0 ? v[3] : 1.0;
        for (int c = 0; c < 3; ++c) out[c] = v[c] / w;
    };
    double p0[3], pu[3], pv[3];
    at(0, 0, p0);
    at(1, 0, pu);
    at(0, 1, pv);
    Kit_vec du = Unit(Kit_vec(pu[0] - p0[0], pu[1] - p0[1], pu[2] - p0[2]));
    Kit_vec dv = Unit(Kit_vec(pv[0] - p0[0], pv[1] - p0[1], pv[2] - p0[2]));
    Kit_vec n = Unit(Cross(du, dv));
    const int level = host_state().main_level;
    auto line = [&](const Kit_vec& d, char colour) {
        const double end[3] = {p0[0] + d.x, p0[1] + d.y, p0[2] + d.z};
        mc_CreateLine(p0, end, colour, level, false);
    };
    line(du, 9);
    line(dv, 10);
    line(n, 12);
    if (sense == 0) line(Kit_vec(-n.x, -n.y, -n.z), 14);
}

bool OnSurface(Kit_Surface& surface, const Cat5UV& uv, Kit_pnt& point)
{
    return surface.EvaluatePoint(uv.first, uv.second, point) == kitNoError;
}

// Twice the signed area the loop encloses in the face's parameters, walked
// in the order and senses the host is given: each p-curve is turned to start
// where the walk enters its edge. 0 when that says nothing: a p-curve or a
// point missing, or a loop that does not close in the parameters (one that
// runs round a closed surface). A step between two p-curves whose whole
// course stays at one point of the surface (a pole, or an edge too short for
// the file to keep) closes the loop as a straight step.
double LoopWinding(Kit_Surface& surface, const Kit_SmartPtr<Kit_Loop>& loop, bool forward)
{
    std::vector<Cat5WalkPiece> pieces;
    if (!cat5_WalkPieces(surface, loop, forward, &pieces)) return 0;
    std::vector<Cat5UV> uv;
    std::vector<size_t> starts;
    for (const Cat5WalkPiece& piece : pieces) {
        starts.push_back(uv.size());
        uv.insert(uv.end(), piece.uv.begin(), piece.uv.end());
    }
    if (uv.size() < 3) return 0;
    double umin = uv[0].first, umax = umin, vmin = uv[0].second, vmax = vmin;
    for (const auto& [u, v] : uv) {
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    const double gap = 1e-3 * std::hypot(umax - umin, vmax - vmin);
    // The loop's size on the surface, for telling a step that stays put.
    Kit_pnt low, high;
    for (size_t i = 0; i < uv.size(); ++i) {
        Kit_pnt p;
        if (!OnSurface(surface, uv[i], p)) return 0;
        low =
            i == 0 ? p : Kit_pnt(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = i == 0
                   ? p
                   : Kit_pnt(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const double still = kStillStep * Distance(low, high);
    auto apart = [&](const Cat5UV& a, const Cat5UV& z) {
        return std::hypot(a.first - z.first, a.second - z.second) > gap &&
               !cat5_StepStaysPut(surface, a, z, still);
    };
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t next = k + 1 < starts.size() ? starts[k + 1] : 0;
        const size_t last = (k + 1 < starts.size() ? starts[k + 1] : uv.size()) - 1;
        if (apart(uv[last], uv[next])) return 0;
    }
    const double area = cat5_TwiceSignedArea(uv);
    return std::isfinite(area) ? area : 0;
}

}  // namespace

void BREPSolid::Reset()
{
    m_classes.clear();
    m_colours.clear();
    m_colour_flags.clear();
    m_geometry.clear();
    m_parents.clear();
    m_children.clear();
    m_senses.clear();
    m_edge_vertex_ids.clear();
    m_blocks.clear();
    m_shell_index = m_face_index = m_loop_index = m_edge_index = m_vertex_index = 0;
}

void* BREPSolid::AllocBlock(size_t bytes)
{
    const size_t doubles = std::max<size_t>(1, (bytes + sizeof(double) - 1) / sizeof(double));
    m_blocks.push_back(std::make_unique<double[]>(doubles));
    return m_blocks.back().get();
}

void BREPSolid::RepairRecord(sld_geom_struct* record)
{
    const double tolerance = CLengthMM(cat5_Settings().trim_chordal_tol).GetHostUnits();
    repairGeometry(record, tolerance, 0.005 * Scale());
}

int BREPSolid::AddEntity(int32_t entity_class, uint8_t colour, uint8_t flag,
                         const sld_geom_struct& record)
{
    m_classes.push_back(entity_class);
    m_colours.push_back(colour);
    m_colour_flags.push_back(flag);
    m_geometry.push_back(record);
    return static_cast<int>(m_classes.size()) - 1;
}

void BREPSolid::AddRelation(int parent, int child, int32_t sense)
{
    m_parents.push_back(parent);
    m_children.push_back(child);
    m_senses.push_back(sense);
}

bool BREPSolid::IsNonManifold() const
{
    std::map<int, int> uses;
    for (size_t r = 0; r < m_children.size(); ++r) {
        const int child = m_children[r];
        if (m_classes[static_cast<size_t>(child)] == SLD_EDGE && ++uses[child] > 2) return true;
    }
    return false;
}

void BREPSolid::TranslateFaces(const Kit_SmartPtr<Kit_Shell>& shell)
{
    const int faces = shell->GetNumFaces(kitShellBoundedFaces);
    for (int i = 0; i < faces; ++i) {
        Kit_SmartPtr<Kit_Face> face;
        uint8_t orientation = 1;
        if (shell->GetFace(i, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
            throw BREPException("BREPSolid::translateKitShell - Error NULL face");
        }
        translateKitFace(face, &orientation);
        for (int j = 0; j < face->GetNumChildren(); ++j) {
            Kit_SmartPtr<Kit_Loop> loop;
            if (face->GetLoop(j, loop) != kitNoError || !loop) {
                throw BREPException("BREPSolid::translateKitShell - Error NULL loop");
            }
            translateKitLoop(loop, m_loops_forward ? 1 : 0);
        }
    }
}

int BREPSolid::translateKitShell(const Kit_SmartPtr<Kit_Shell>& shell, int32_t* nb_faults,
                                 int auto_repair, const std::vector<Kit_SmartPtr<Kit_Shell>>& voids)
{
    Reset();
    sld_import_error_messages(0);
    m_edge_index_by_id.clear();
    m_vertex_index_by_id.clear();
    *nb_faults = 0;
    m_shell_index = 0;
    const uint8_t main_colour = host_state().main_color;
    AddEntity(SLD_SHELL, main_colour, 0, Unused());
    try {
        TranslateFaces(shell);
        // Each void is a shell of the same solid: the host takes its faces
        // as bounding the void, not a body of their own.
        for (const Kit_SmartPtr<Kit_Shell>& inner : voids) {
            m_shell_index = AddEntity(SLD_SHELL, main_colour, 0, Unused());
            TranslateFaces(inner);
        }
    } catch (const BREPException& e) {
        cat5_LogError("%s", e.what());
        return kSolidFailed;
    }
    if (IsNonManifold()) return kNonManifold;
    // The host takes nothing without a relation to point at.
    if (m_parents.empty()) return kSolidFailed;
    const uint8_t dominant = cat5_DominantFaceColor(shell);
    for (size_t i = 0; i < m_colours.size(); ++i) {
        if (m_colours[i] == dominant) m_colour_flags[i] = 0;
    }
    const int n = static_cast<int>(m_classes.size());
    const int rels = static_cast<int>(m_parents.size());
    uint8_t made = 0;
    if (cat5_Settings().dbg_solids != 0) {
        SldSolidBuilder builder;
        builder.sld_SetSolidData(n, m_classes.data(), rels, m_parents.data(), m_children.data(),
                                 m_senses.data(), m_geometry.data(), m_colours.data(),
                                 m_colour_flags.data());
        made = builder.sld_BuildSolid(nb_faults, auto_repair);
        if (!builder.sld_GetMessages().empty()) {
            cat5_LogPrintf("%s", builder.sld_GetMessages().c_str());
        }
    } else {
        int32_t unused = 0, error = 0;
        int32_t* faults = nullptr;
        made = sld_import_solid(n, m_classes.data(), m_colour_flags.data(), m_colours.data(), rels,
                                m_parents.data(), m_children.data(), m_senses.data(),
                                m_geometry.data(), auto_repair, 1, &unused, &error, nb_faults,
                                &faults);
        // The host's reason goes to the log: the shell takes the degraded
        // road, and the log says why.
        const int index = made == 0 ? sld_import_error_index() : -1;
        for (const std::string& line : sld_ResultLines(made, error, index, faults, *nb_faults))
            cat5_LogPrintf("%s", line.c_str());
    }
    return made != 0 ? kSolidMade : kSolidFailed;
}

void BREPSolid::translateKitFace(const Kit_SmartPtr<Kit_Face>& face, uint8_t* orientation)
{
    m_face_index = static_cast<int>(m_classes.size());
    m_loops_forward = true;
    sld_geom_struct record = Unused();
    SurfaceRecord(face, orientation, &record);
    RepairRecord(&record);
    const Kit_SmartPtr<Kit_Info> info = face->info();
    const uint8_t colour = cat5_MapColor(info ? info->GetColorId() : -1, 10);
    AddEntity(SLD_FACE, colour, 1, record);
    AddRelation(m_shell_index, m_face_index, 2);
}

void BREPSolid::Flip(uint8_t* orientation)
{
    *orientation = Inverted(*orientation);
    m_loops_forward = !m_loops_forward;
}

void BREPSolid::SurfaceRecord(const Kit_SmartPtr<Kit_Face>& face, uint8_t* orientation,
                              sld_geom_struct* record)
{
    const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    if (!surface) throw BREPException("BREPSolid::translateKitFace - Error NULL surface");
    m_face_surface = surface;
    const DebugSwitches& debug = *GetDebugSwitches();
    const int type = surface->GetType();
    if (type == kitClassConicalSurface && debug.dbg_disable_conics == 0) {
        Kit_ConicalSurface* cone = Kit_ConicalSurface::CheckedCast(surface.get());
        Kit_SmartPtr<Kit_Curve> line = cone != nullptr ? cone->GetSweptCurve() : nullptr;
        if (line) {
            const Kit_pnt o = cone->GetOrigin();
            const Kit_vec axis = Unit(cone->GetZDirection());
            const Kit_vec x = Unit(cone->GetXDirection());
            const Kit_vec y = Unit(cone->GetYDirection());
            const bool right_handed = Dot(Cross(x, y), axis) > 0;
            // The end of the swept line nearer to the axis gives the
            // location and radius; the half angle opens toward the other.
            const Kit_pnt ends[2] = {line->GetStartPoint(), line->GetEndPoint()};
            double along[2], radius[2];
            for (int k = 0; k < 2; ++k) {
                const Kit_vec d(ends[k].x - o.x, ends[k].y - o.y, ends[k].z - o.z);
                along[k] = Dot(d, axis);
                const Kit_vec r(d.x - along[k] * axis.x, d.y - along[k] * axis.y,
                                d.z - along[k] * axis.z);
                radius[k] = r.Norm();
            }
            const int near = radius[1] < radius[0] ? 1 : 0, far = 1 - near;
            const double dh = along[far] - along[near], dr = radius[far] - radius[near];
            const double length = std::sqrt(dh * dh + dr * dr);
            auto& c = record->cone;
            record->type = SLD_GEOM_TYPE_CONE;
            const Kit_pnt foot(o.x + along[near] * axis.x, o.y + along[near] * axis.y,
                               o.z + along[near] * axis.z);
            PutScaled(c.location, foot);
            Put(c.axis, axis);
            Put(c.ref_direction, SeamOutsideFace(face, x, y));
            c.radius = radius[near] * Scale();
            c.sine_angle = length > 0 ? (dh >= 0 ? dr : -dr) / length : 0.0;
            const int away = KitNormalAwayFromAxis(*cone, face, o, axis);
            if (away < 0 ? !right_handed : away == 0) Flip(orientation);
            c.sense = *orientation;
            return;
        }
    }
    if (type == kitClassCylindricalSurface && debug.dbg_disable_cylinders == 0) {
        Kit_CylindricalSurface* cyl = Kit_CylindricalSurface::CheckedCast(surface.get());
        if (cyl != nullptr) {
            const Kit_vec axis = Unit(cyl->GetZDirection());
            const Kit_vec x = Unit(cyl->GetXDirection());
            const Kit_vec y = Unit(cyl->GetYDirection());
            const bool right_handed = Dot(Cross(x, y), axis) > 0;
            auto& c = record->cyl;
            record->type = SLD_GEOM_TYPE_CYL;
            PutScaled(c.location, cyl->GetOrigin());
            Put(c.axis, axis);
            Put(c.ref_direction, SeamOutsideFace(face, x, y));
            c.radius = std::fabs(cyl->GetRadius()) * Scale();
            const int away = KitNormalAwayFromAxis(*cyl, face, cyl->GetOrigin(), axis);
            if (away < 0 ? !right_handed : away == 0) Flip(orientation);
            c.sense = *orientation;
            return;
        }
    }
    if (type == kitClassPlaneSurface) {
        Kit_PlaneSurface* plane = Kit_PlaneSurface::CheckedCast(surface.get());
        if (plane != nullptr) {
            auto& p = record->plane;
            record->type = SLD_GEOM_TYPE_PLANE;
            PutScaled(p.location, plane->GetOrigin());
            Put(p.axis, Unit(plane->GetNormal()));
            Put(p.ref_direction, Unit(plane->GetUDirection()));
            const Kit_vec uv = Cross(plane->GetUDirection(), plane->GetVDirection());
            if (Dot(uv, plane->GetNormal()) < 0) Flip(orientation);
            p.sense = *orientation;
            return;
        }
    }
    // The B-spline form keeps the kit's parameters, and with them the
    // normal the loops are read round. The byte of a face on a general
    // surface of revolution tells its side against the file's parameter
    // order, profile first, which the kit runs angle first: the other
    // normal, so the face's side is the other one.
    if (type == kitClassRevolutionSurface) *orientation = Inverted(*orientation);
    NurbsSurfaceRecord(face, *orientation, record);
}

void BREPSolid::NurbsSurfaceRecord(const Kit_SmartPtr<Kit_Face>& face, uint8_t sense,
                                   sld_geom_struct* record)
{
    const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = surface->ToNurbs(nullptr);
    if (!nurbs) {
        // A surface unbounded in itself takes the face's box.
        Kit_UVBox domain;
        if (face->GetDomain(domain) == kitNoError && domain.umax > domain.umin &&
            domain.vmax > domain.vmin) {
            const double box[4] = {domain.umin, domain.umax, domain.vmin, domain.vmax};
            nurbs = surface->ToNurbs(box);
        }
    }
    const int nu = nurbs ? nurbs->GetNumUPoints() : 0, nv = nurbs ? nurbs->GetNumVPoints() : 0;
    const int nku = nurbs ? nurbs->GetNumUKnots() : 0, nkv = nurbs ? nurbs->GetNumVKnots() : 0;
    if (nu < 2 || nv < 2 || nku < 2 || nkv < 2) {
        throw BREPException("BREPSolid::translateKitFace - Error converting surface to NURBS");
    }
    auto& b = record->bsurf;
    record->type = SLD_GEOM_TYPE_BSURF;
    b.u_degree = nurbs->GetUDegree();
    b.v_degree = nurbs->GetVDegree();
    b.n_u_vertices = nu;
    b.n_v_vertices = nv;
    b.vertex_dim = 4;
    b.is_rational = 1;
    b.n_u_knots = nku;
    b.n_v_knots = nkv;
    b.u_knots = Block<double>(static_cast<size_t>(nku));
    b.v_knots = Block<double>(static_cast<size_t>(nkv));
    b.u_knots_mult = Block<int32_t>(static_cast<size_t>(nku));
    b.v_knots_mult = Block<int32_t>(static_cast<size_t>(nkv));
    for (int i = 0; i < nku; ++i) {
        b.u_knots[i] = nurbs->GetUKnotValue(i);
        b.u_knots_mult[i] = nurbs->GetUMultiplicity(i);
    }
    for (int i = 0; i < nkv; ++i) {
        b.v_knots[i] = nurbs->GetVKnotValue(i);
        b.v_knots_mult[i] = nurbs->GetVMultiplicity(i);
    }
    b.vertex = Block<double>(static_cast<size_t>(nu) * static_cast<size_t>(nv) * 4);
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const Kit_pnt& p = nurbs->PointAt(i, j);
            const double w = nurbs->GetWeight(i, j);
            double* v = b.vertex + (static_cast<size_t>(i) * nv + j) * 4;
            v[0] = p.x * w * Scale();
            v[1] = p.y * w * Scale();
            v[2] = p.z * w * Scale();
            v[3] = w;
        }
    }
    auto close = [&](int i0, int j0, int i1, int j1) {
        const double* a = b.vertex + (static_cast<size_t>(i0) * nv + j0) * 4;
        const double* c = b.vertex + (static_cast<size_t>(i1) * nv + j1) * 4;
        return std::sqrt((a[0] - c[0]) * (a[0] - c[0]) + (a[1] - c[1]) * (a[1] - c[1]) +
                         (a[2] - c[2]) * (a[2] - c[2])) <= 0.0001;
    };
    b.is_u_closed = 1;
    for (int j = 0; j < nv && b.is_u_closed != 0; ++j) {
        if (!close(0, j, nu - 1, j)) b.is_u_closed = 0;
    }
    b.is_v_closed = 1;
    for (int i = 0; i < nu && b.is_v_closed != 0; ++i) {
        if (!close(i, 0, i, nv - 1)) b.is_v_closed = 0;
    }
    b.sense = sense;
    if (GetDebugSwitches()->dbg_show_bsurf_normals != 0) ShowBSurfNormals(*record, sense);
}

void BREPSolid::translateKitLoop(const Kit_SmartPtr<Kit_Loop>& loop, uint8_t direction)
{
    m_loop_index = AddEntity(SLD_LOOP, host_state().main_color, 0, Unused());
    AddRelation(m_face_index, m_loop_index, 2);
    bool forward = direction != 0;
    if (loop->GetOrientation() == 0) forward = !forward;
    // The host reads a loop round its record's normal, an outer one
    // counter-clockwise. The kit's coedge order need not run that way (newer
    // files give the reader no more than the order): a loop that closes in
    // the face's parameters is turned by the winding measured there.
    const bool counter_clockwise = (loop->IsOuter() != 0) == (direction != 0);
    const double winding = LoopWinding(*m_face_surface, loop, forward);
    if (winding != 0 && (winding > 0) != counter_clockwise) forward = !forward;
    const int n = loop->GetNumChildren();
    int loop_start = 0, last = 0;
    for (int k = 0; k < n; ++k) {
        const int c = forward ? k : n - 1 - k;
        Kit_SmartPtr<Kit_Coedge> coedge;
        uint8_t b = 1;
        if (loop->GetCoedge(c, coedge, b) != kitNoError || !coedge) {
            throw BREPException("BREPSolid::translateKitLoop - Error NULL coedge");
        }
        Kit_SmartPtr<Kit_Edge> edge;
        if (coedge->GetEdge(edge) != kitNoError || !edge) {
            throw BREPException("BREPSolid::translateKitLoop - Error NULL edge");
        }
        const uint8_t sense = cat5_WalkSense(*coedge, b, forward);
        translateKitEdge(edge, sense);
        const int edge_index = m_edge_index_by_id[edge->GetId()];
        const std::pair<int, int> ids = m_edge_vertex_ids[edge_index];
        const int first = sense != 0 ? ids.first : ids.second;
        if (k == 0) {
            loop_start = first;
        } else if (first != last) {
            cat5_LogWarning("BREPSolid::translateKitEdge: Loop incoherence (edge #%d)", edge_index);
        }
        last = sense != 0 ? ids.second : ids.first;
    }
    if (n > 0 && last != loop_start) {
        cat5_LogWarning("BREPSolid::translateKitEdge: Loop closure incoherence (loop #%d)",
                        m_loop_index);
    }
}

void BREPSolid::translateKitEdge(const Kit_SmartPtr<Kit_Edge>& edge, uint8_t sense)
{
    const int32_t s = sense != 0 ? 0 : 1;
    const int id = edge->GetId();
    const auto known = m_edge_index_by_id.find(id);
    if (known != m_edge_index_by_id.end()) {
        AddRelation(m_loop_index, known->second, s);
        return;
    }
    m_edge_index = static_cast<int>(m_classes.size());
    Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true);
    if (!curve) throw BREPException("BREPSolid::translateKitEdge - Error NULL curve");
    // Where the curve itself runs at its ends: a curve trimmed by its
    // vertices names them as its end points wherever it passes.
    Kit_pnt curve_start = curve->GetStartPoint(), curve_end = curve->GetEndPoint();
    if (Kit_Line* line =
            curve->GetType() == kitClassLine ? Kit_Line::CheckedCast(curve.get()) : nullptr) {
        const Kit_pnt o = line->GetOrigin();
        const Kit_vec d = Unit(line->GetDirection());
        for (Kit_pnt* p : {&curve_start, &curve_end}) {
            const double t = Dot(Kit_vec(p->x - o.x, p->y - o.y, p->z - o.z), d);
            *p = Kit_pnt(o.x + d.x * t, o.y + d.y * t, o.z + d.z * t);
        }
    } else {
        Kit_pnt at;
        if (curve->EvaluatePoint(curve->GetStartParameter(), at) == kitNoError) curve_start = at;
        if (curve->EvaluatePoint(curve->GetEndParameter(), at) == kitNoError) curve_end = at;
    }
    sld_geom_struct record = Unused();
    if (curve->GetType() == kitClassLine) {
        Kit_Line* line = Kit_Line::CheckedCast(curve.get());
        record.type = SLD_GEOM_TYPE_LINE;
        PutScaled(record.line.location, line->GetOrigin());
        Put(record.line.axis, Unit(line->GetDirection()));
    } else {
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve->ToNurbs();
        const int n = nurbs ? nurbs->GetNumPoints() : 0, knots = nurbs ? nurbs->GetNumKnots() : 0;
        if (n < 2 || knots < 2) {
            throw BREPException("BREPSolid::translateKitEdge - Error converting curve to NURBS");
        }
        auto& b = record.bcurve;
        record.type = SLD_GEOM_TYPE_BCURVE;
        b.degree = nurbs->GetDegree();
        b.n_vertices = n;
        b.vertex_dim = 4;
        b.is_rational = 1;
        b.n_knots = knots;
        b.knots = Block<double>(static_cast<size_t>(knots));
        b.knots_mult = Block<int32_t>(static_cast<size_t>(knots));
        for (int i = 0; i < knots; ++i) {
            b.knots[i] = nurbs->GetKnotValue(i);
            b.knots_mult[i] = nurbs->GetMultiplicity(i);
        }
        b.vertex = Block<double>(static_cast<size_t>(n) * 4);
        const std::vector<Kit_pnt>& points = nurbs->GetControlPoints();
        for (int i = 0; i < n; ++i) {
            const double w = nurbs->GetWeight(i);
            b.vertex[4 * i] = points[static_cast<size_t>(i)].x * w * Scale();
            b.vertex[4 * i + 1] = points[static_cast<size_t>(i)].y * w * Scale();
            b.vertex[4 * i + 2] = points[static_cast<size_t>(i)].z * w * Scale();
            b.vertex[4 * i + 3] = w;
        }
    }
    RepairRecord(&record);
    Kit_SmartPtr<Kit_Vertex> start, end;
    const bool placed = edge->GetStartVertex(start) == kitNoError && start &&
                        start->HasPosition() && edge->GetEndVertex(end) == kitNoError && end &&
                        end->HasPosition();
    if (placed && record.type == SLD_GEOM_TYPE_BCURVE) {
        SnapEndsToVertices(&record.bcurve, start->GetPosition(), end->GetPosition());
    } else if (placed && record.type == SLD_GEOM_TYPE_LINE) {
        SnapLineToVertices(&record, start->GetPosition(), end->GetPosition());
    }
    m_edge_index_by_id[id] = m_edge_index;
    AddEntity(SLD_EDGE, host_state().main_color, 0, record);
    AddRelation(m_loop_index, m_edge_index, s);
    if (edge->GetStartVertex(start) != kitNoError || !start ||
        edge->GetEndVertex(end) != kitNoError || !end) {
        throw BREPException("BREPSolid::translateKitEdge - Error NULL vertex");
    }
    const int edge_index = m_edge_index;
    translateKitVertex(start);
    translateKitVertex(end);
    const Kit_pnt a = start->GetPosition(), z = end->GetPosition();
    const double aligned = Distance(curve_start, a) + Distance(curve_end, z);
    const double crossed = Distance(curve_start, z) + Distance(curve_end, a);
    const double d = std::min(aligned, crossed);
    if (d > kVertexGap) {
        cat5_LogWarning(
            "BREPSolid::translateKitEdge: Vertices not coherent with curve end points (edge #%d, "
            "id=%d, dist=%lf)",
            edge_index, id, d);
    } else if (crossed < aligned - kSenseMargin) {
        // Only a curve that fits its vertices better crosswise runs against
        // them; a closed edge (one vertex at both ends) fits both ways alike.
        cat5_LogWarning(
            "BREPSolid::translateKitEdge: Sense of edge curve not coherent with vertices (edge "
            "#%d, id=%d)",
            edge_index, id);
    }
    m_edge_vertex_ids[edge_index] = {start->GetId(), end->GetId()};
}

void BREPSolid::translateKitVertex(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    const int id = vertex->GetId();
    const auto known = m_vertex_index_by_id.find(id);
    if (known != m_vertex_index_by_id.end()) {
        AddRelation(m_edge_index, known->second, 2);
        return;
    }
    if (!vertex->HasPosition()) {
        throw BREPException("BREPSolid::translateKitVertex - Error vertex without point");
    }
    sld_geom_struct record = Unused();
    record.type = SLD_GEOM_TYPE_POINT;
    PutScaled(record.point.x, vertex->GetPosition());
    m_vertex_index = AddEntity(SLD_VERTEX, host_state().main_color, 0, record);
    m_vertex_index_by_id[id] = m_vertex_index;
    AddRelation(m_edge_index, m_vertex_index, 2);
}
