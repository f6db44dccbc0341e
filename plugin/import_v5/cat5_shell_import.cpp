/*
 * Turns the bodies of a V5 part into host solids, trimmed surfaces, curves, points and reference
 * planes. Control runs from node to body to volume to shell; a closed shell in solid mode is first
 * tried as an exact solid, and a refusal sends it on as faces, stitched or not, by the degraded
 * mode. The placement is applied once, to a copy of the whole body, so the steps below take their
 * geometry as placed; the record road alone fetches each face anew and places it itself. Steps
 * report trouble through a shared error flag, which callers test and clear between items.
 */
#include "plugin/import_v5/cat5_shell_import.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_volume.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_transform.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "platform/host/host_db.h"
#include "platform/host/host_solids.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_brep_solid.h"
#include "plugin/import_v5/cat5_curve_translate.h"
#include "plugin/import_v5/cat5_enclosed_volume.h"
#include "plugin/import_v5/cat5_face_trim.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_curves.h"
#include "plugin/import_v5/cat5_record_surfaces.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

namespace {

Cat5ImportCounters& Part() { return cat5_log_state().part; }

// The visibility of the body node being imported, for its whole import.
class VisibilityScope {
public:
    explicit VisibilityScope(bool blanked)
    {
        cat5_import_state().visibility_scope = true;
        cat5_import_state().scope_blanked = blanked;
    }
    // Clears the state instead of restoring what was there, so scopes must not nest: the end of an
    // inner one would end the outer one too.
    ~VisibilityScope()
    {
        cat5_import_state().visibility_scope = false;
        cat5_import_state().scope_blanked = false;
    }
    // A copy would clear the shared state when it went, while the first scope was still running.
    VisibilityScope(const VisibilityScope&) = delete;
    VisibilityScope& operator=(const VisibilityScope&) = delete;
};

// A (u0, u1, v0, v1) box past any real part on every side.
bool Unbounded(const double box[4])
{
    constexpr double kFar = 100000;
    // All four sides must be past the limit, so a strip unlimited in u but ending at v = 50 is
    // bounded. A side at exactly 100000 is bounded too, and a NaN fails its comparison and gives
    // bounded.
    return box[0] < -kFar && box[1] > kFar && box[2] < -kFar && box[3] > kFar;
}

void Record(int catia_id, db_list_ent_type* handle) { cat5_RecordEntity(catia_id, handle); }

// The solids of the host database, to tell the one an import adds.
std::set<db_list_ent_type*> HostSolids()
{
    // The handles serve as identities only: cat5_TranslateShell takes this set before and after a
    // translation and looks for the handle that is new.
    std::set<db_list_ent_type*> solids;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_SOLID)) solids.insert(found);
    return solids;
}

// One bounded face of a shell as it arrived: its index, identifier and
// host surface.
struct ShellFace {
    // Kept so that the face can be translated again from the shell when a failed stitch has used
    // up its surface.
    int index;
    int id;
    // May be null: a face can come through without a surface and without a flagged error, so users
    // of the list test it.
    db_list_ent_type* handle;
};

// The debug page's old face road: the face's neutral record from the
// geometry stream, placed by the part's transformation and translated in
// record form. False when the face did not arrive; a face the reader gives
// no record for is said as not translated (it is not counted as imported).
// turned: whether the side the shell gives against the kit's surface of type
// surface_type turns on this road.
bool TranslateRecordFace(int i, int face_id, int surface_type, mc::CDomain* result,
                         db_list_ent_type** handle, bool* turned)
{
    // Identifiers start at 1, and the reader finds the record by this number alone, so anything
    // lower stops here.
    if (face_id < 1) {
        cat5_LogWarning("cat5_ImportShellFaces - face #%d has an invalid id (%d)", i, face_id);
        cat5_NoteFacesNotImported(1, "face has an invalid id");
        return false;
    }
    std::int32_t kind = 0;
    void* record = nullptr;
    // From here on the record is this function's to free, under the kind it came with, on every
    // way out.
    if (g5r_translate_entity(face_id, kind, record) != 0 || record == nullptr) {
        cat5_LogWarning("cat5_ImportShellFaces - face #%d: no record from the reader", i);
        cat5_NoteFacesNotImported(1, "no record from the reader");
        return false;
    }
    if (kind != kCat5RecordFace) {
        st_free_entity(kind, record);
        cat5_LogWarning("cat5_ImportShellFaces - face #%d: the reader gave no face record", i);
        cat5_NoteFacesNotImported(1, "no record from the reader");
        return false;
    }
    const St_transformation* placement = cat5_import_state().transformation.get();
    // The record is fetched by the face's id and not taken from the body's placed copy, so the
    // part's transformation has to be applied to it here. No transformation means it stays where
    // the file has it.
    if (placement != nullptr) st_transform_entity(placement, kind, record, kStTransformForward);
    const auto* face = static_cast<const St_curve_bounded_surface*>(record);
    *handle = cat5_TranslateRecordFace(face, result);
    *turned = cat5_RecordFaceSideTurned(face, surface_type);
    // A reference the translation already filled is left alone. This has to come before the record
    // is freed; the reference copies its numbers, so it outlives the record.
    if (*handle != nullptr && !result->reference_filled) {
        result->reference_filled = cat5_FillFaceReference(result->reference, face);
    }
    st_free_entity(kind, record);
    return true;
}

// The class of the surface a transformed surface places (through nested
// ones), else the surface's own. The record road gives a transformed
// surface its basis's record moved, which runs its parameters as the
// basis's does: its side is set as the basis's.
int RecordSideType(const Kit_Surface& surface)
{
    // Bounds the walk, so that a chain leading back to itself still ends. A cylinder under two
    // transformed surfaces is reached after two steps and gives the cylinder's class; a chain
    // deeper than 16 gives the class of the surface where the walk stopped.
    constexpr int kMostNesting = 16;
    const Kit_Surface* s = &surface;
    for (int depth = 0; depth < kMostNesting && s->GetType() == kitClassTransformedSurface;
         ++depth) {
        const Kit_Surface* basis = s->GetBasisSurface();
        // A transformed surface that names no basis keeps its own class.
        if (basis == nullptr) break;
        s = basis;
    }
    return s->GetType();
}

// Face i of the shell as a trimmed surface. False when it did not arrive
// (counted in `errors` where it is one).
bool TranslateShellFace(const Kit_SmartPtr<Kit_Shell>& shell, int i, int& errors, ShellFace* out)
{
    Kit_SmartPtr<Kit_Face> face;
    std::uint8_t orientation = 1;
    if (shell->GetFace(i, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
        ++errors;
        cat5_LogError("cat5_ImportShellFaces - face #%d is NULL", i);
        cat5_NoteFacesNotImported(1, "face is NULL");
        return false;
    }
    if (!face->info()) {
        ++errors;
        cat5_LogError("cat5_ImportShellFaces - id of face #%d could not be retrieved", i);
        cat5_NoteFacesNotImported(1, "id of face could not be retrieved");
        return false;
    }
    Kit_SmartPtr<Kit_Surface> surface = face->GetStoredSurface();
    if (!surface) {
        // A warning only: the face counts as not imported, but errors is not raised, so the shell
        // is not reported as faulty for it.
        cat5_LogWarning("cat5_ImportShellFaces - face #%d does not have attached geometry", i);
        cat5_NoteFacesNotImported(1, "no attached geometry");
        return false;
    }
    const int face_id = face->info()->GetId();
    const bool record_road = cat5_Settings().use_old_face_import != 0;
    // The surface type the face's side is set against.
    const int surface_type = record_road ? RecordSideType(*surface) : surface->GetType();
    // Carries the face reference, when one is found, out of whichever road translates the face.
    mc::CDomain result;
    db_list_ent_type* handle = nullptr;
    bool turned = false;
    if (record_road) {
        // The record road has said by itself why a face did not arrive, and as warnings, so errors
        // stays as it was.
        if (!TranslateRecordFace(i, face_id, surface_type, &result, &handle, &turned)) return false;
    } else {
        handle = cat5_TranslateFace(face, &result);
    }
    if (handle != nullptr && result.reference_filled)
        cat5_AddFaceReference(handle, result.reference);
    // The flag decides here, not the handle: a null handle with no error logged still goes on and
    // is handed out as arrived.
    if (cat5_ErrorLogged()) {
        ++errors;
        Part().AddFailed(CAT5_FACES, 1);
        cat5_NoteFacesNotImported(1, cat5_FlaggedErrorReason());
        cat5_LogError("cat5_ImportShellFaces - error in face #%d", i);
        // Cleared after the reason has been read from it, so that the next face is judged by its
        // own errors.
        cat5_ClearErrorLogged();
        return false;
    }
    // A surface whose record form runs the other way has its side turned.
    const std::uint8_t side =
        turned ? static_cast<std::uint8_t>(orientation == 1 ? 0 : 1) : orientation;
    // A right-handed torus with orientation 1 would be flagged reversed; on the record road its
    // side is turned, 0 is passed, and it is not flagged.
    cat5_SetFaceOrientation(handle, side, surface_type);
    *out = {i, face_id, handle};
    return true;
}

// Why the stitched bodies are not all valid closed solids; empty when
// they are.
std::string UnsoundSolids(const std::vector<db_list_ent_type*>& solids)
{
    // An empty list counts as unsound, so a stitch that made nothing takes the same way back as
    // one that made a bad body.
    if (solids.empty()) return "no solid made";
    int open = 0, invalid = 0;
    for (db_list_ent_type* solid : solids) {
        rivu::host::SolidSummary summary;
        // A solid the host cannot describe is counted as open and as invalid, never as good.
        const bool known = rivu::host::DescribeSolid(solid, &summary);
        open += known && summary.closed ? 0 : 1;
        invalid += known && summary.valid ? 0 : 1;
    }
    std::string why;
    // Two solids of which one is open give "1 of 2 bodies open"; a single one failing both ways
    // gives "1 of 1 body open, 1 of 1 body invalid".
    const auto say = [&why, &solids](int n, const char* what) {
        if (n == 0) return;
        why += (why.empty() ? "" : ", ") + std::to_string(n) + " of " +
               std::to_string(solids.size()) + (solids.size() == 1 ? " body " : " bodies ") + what;
    };
    say(open, "open");
    say(invalid, "invalid");
    return why;
}

// The volume of host solids in millimetres cubed.
double SolidsVolume(const std::vector<db_list_ent_type*>& solids)
{
    // Lengths in the host are millimetres times unit_scale, so a volume carries the scale three
    // times. With an inch host the scale is 1/25.4, and a host volume of 2 comes out as 2 x 25.4 x
    // 25.4 x 25.4 = 32774.128.
    const double scale = cat5_import_state().unit_scale;
    double volume = 0;
    for (db_list_ent_type* solid : solids) {
        ent e;
        if (get_ent_from_eptr(solid, &e) == 0 && e.kind == ENT_SOLID) volume += e.sld.volume;
    }
    return volume / (scale * scale * scale);
}

// CATIA's triangles of the faces of the body being imported, from the
// part's tessellation.
Cat5FaceTriangles BodyTriangles()
{
    // The key is set only while cat5_ImportBody runs and is 0 otherwise, so this has meaning only
    // inside a body's import.
    return g5r_cgr_body_face_triangles(cat5_import_state().body_key);
}

// Empty when a solid of this volume is kept for the shells (a shell and its
// voids): what their faces enclose, or CATIA's tessellation of them, says
// it is right, or neither can tell (the log says why). Else how far off it
// is, and the solid is counted as not kept.
std::string VolumeOff(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells, double volume)
{
    // BodyTriangles is handed over as a function, not called here, so the tessellation is read
    // only if the judgement asks for it.
    const Cat5VolumeJudgement judged =
        cat5_JudgeSolidVolume(shells, volume, BodyTriangles, cat5_import_state().placement);
    // The list must not be empty and must have the outer shell first: its identifier stands for
    // the whole solid in the log.
    const int id = cat5_ShellId(shells.front());
    switch (judged.outcome) {
        case Cat5VolumeJudgement::kKept:
            if (!judged.text.empty())
                cat5_LogPrintf("cat5_TranslateShell - volume of the solid of shell (id=%d) %s", id,
                               judged.text.c_str());
            return {};
        // Doubt alone does not cost the solid: it is kept, and the doubt goes to the log as a
        // warning.
        case Cat5VolumeJudgement::kKeptWarned:
            cat5_LogWarning("cat5_TranslateShell - solid of shell (id=%d) %s", id,
                            judged.text.c_str());
            return {};
        case Cat5VolumeJudgement::kRefused:
            break;
    }
    // A refusal breaks out of the switch to reach this point. The caller reads a non-empty text as
    // refusal and deletes the solid itself.
    cat5_NoteSolidNotKept("volume far from what its faces and CATIA's tessellation enclose");
    return judged.text;
}

// The faces of a shell as surfaces, stitched into solids when asked. False
// when a stitch was asked and gave no valid closed solid: then nothing of
// it stays and every face arrives as a surface instead.
bool ImportShellFaces(const Kit_SmartPtr<Kit_Shell>& shell, const std::string& name, bool stitch)
{
    std::vector<ShellFace> faces;
    int errors = 0;
    const int count = shell->GetNumFaces(kitShellBoundedFaces);
    for (int i = 0; i < count; ++i) {
        ShellFace face{};
        if (!TranslateShellFace(shell, i, errors, &face)) continue;
        // Counted now but recorded only at the end: a stitch may use up the surfaces, and then the
        // solid is recorded under the shell's identifier instead of the faces under theirs.
        Part().AddImported(CAT5_FACES, 1);
        faces.push_back(face);
    }
    bool stitched = false;
    if (stitch) {
        std::vector<db_list_ent_type*> handles;
        for (const ShellFace& f : faces) {
            if (f.handle != nullptr) handles.push_back(f.handle);
        }
        std::vector<db_list_ent_type*> solids;
        std::string problem;
        // The tolerance setting is in millimetres and is converted for the host. A text in problem
        // does not by itself mean failure: solids may have been made with some surfaces left out.
        sld_StitchSurfaces(handles.data(), static_cast<int>(handles.size()), solids,
                           CLengthMM(cat5_Settings().stitch_tol).GetHostUnits(), true, &problem);
        // The surfaces the stitch took are gone from the host.
        for (const ShellFace& f : faces) {
            ent e;
            // A handle that can no longer be read is how a used-up surface shows. Its reference
            // has to go as well, because the table finds references by handle and would keep one
            // for a surface that no longer exists.
            if (f.handle != nullptr && get_ent_from_eptr(f.handle, &e) != 0) {
                cat5_import_state().face_references.Forget(f.handle);
            }
        }
        // This text decides the rest. Empty, the solids are kept, with a warning if problem has
        // something to say; otherwise they are deleted and the faces go in as surfaces.
        std::string unsound = UnsoundSolids(solids);
        // Solids of every face hold what the faces enclose.
        if (unsound.empty() && problem.empty()) unsound = VolumeOff({shell}, SolidsVolume(solids));
        if (unsound.empty() && !problem.empty()) {
            // What stays out of the solid stays a surface: a warning.
            cat5_LogWarning("cat5_ImportShellFaces - stitch of shell (id=%d): %s",
                            cat5_ShellId(shell), problem.c_str());
        }
        if (unsound.empty()) {
            unsigned char colour = 0;
            int level = 0;
            bool hidden = false;
            cat5_GetShellAttributes(shell, &colour, &level, &hidden);
            // A stitch may give several bodies; each takes the shell's attributes and name and is
            // recorded under the same identifier.
            for (db_list_ent_type* solid : solids) {
                mc_UpdateSolidInfos(solid, colour, level, hidden, name.c_str());
                Record(cat5_ShellId(shell), solid);
            }
            stitched = true;
        } else {
            // No body that is not a valid closed solid is kept as one: the
            // faces the stitch took are made again, and every face arrives
            // as a surface.
            for (db_list_ent_type* solid : solids) delete_ent(solid, 1, 1, 0, nullptr, 0);
            // The list is rebuilt in face order. Surfaces still in the host are kept as they are,
            // so no face is doubled, and only those that are gone are made again.
            std::vector<ShellFace> back;
            for (const ShellFace& f : faces) {
                ent e;
                if (f.handle == nullptr || get_ent_from_eptr(f.handle, &e) == 0) {
                    back.push_back(f);
                    continue;
                }
                ShellFace remade{};
                // The face is not counted as imported again, since the first pass did that. One
                // that fails this time drops out of the list, with its reason logged and counted
                // by the translation.
                if (TranslateShellFace(shell, f.index, errors, &remade)) back.push_back(remade);
            }
            faces.swap(back);
            cat5_LogWarning(
                "cat5_ImportShellFaces - stitch of shell (id=%d) gave no valid solid (%s%s%s), "
                "its %d faces are imported as surfaces",
                cat5_ShellId(shell), unsound.c_str(), problem.empty() ? "" : "; ", problem.c_str(),
                static_cast<int>(faces.size()));
        }
    }
    // Reached without a stitch, or after one that was undone; by then the list holds surfaces that
    // belong to the host as single faces.
    if (!stitched) {
        for (const ShellFace& f : faces) Record(f.id, f.handle);
    }
    if (errors > 0) cat5_LogErrorf("cat5_ImportShellFaces - %d errors", errors);
    return !stitch || stitched;
}

// The shells of one volume: its outer shell and the voids inside it. As an
// exact solid, the closed voids go with the outer shell into one solid (each
// would otherwise come as a solid filling its void); any other shell, and
// every shell in the other modes, goes on its own.
void ImportVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells, const std::string& name)
{
    if (shells.empty()) return;
    // The first shell that calls itself outer is taken; when none does, the first in the list
    // stands in for it.
    size_t outer = 0;
    for (size_t k = 0; k < shells.size(); ++k) {
        if (shells[k]->IsOuter() != 0) {
            outer = k;
            break;
        }
    }
    // A closed shell that has wireframe faces only bounds no solid, so bounded faces are asked for
    // too.
    const auto closed = [](const Kit_SmartPtr<Kit_Shell>& shell) {
        return shell->IsClosed() != 0 && shell->GetNumFaces(kitShellBoundedFaces) > 0;
    };
    // Voids are joined only where an exact solid will be tried. With an open outer shell, or in
    // another mode, every shell goes to cat5_ImportShell by itself.
    const bool joint = cat5_Settings().solid_mode == SM_SOLID && closed(shells[outer]);
    // With a closed outer shell, two closed inner shells and one open one, voids gets the two and
    // apart the third; the result is one solid call with both voids and one call for the open
    // shell.
    std::vector<Kit_SmartPtr<Kit_Shell>> voids, apart;
    for (size_t k = 0; k < shells.size(); ++k) {
        if (k == outer) continue;
        (joint && closed(shells[k]) ? voids : apart).push_back(shells[k]);
    }
    cat5_ImportShell(shells[outer], name, voids);
    for (const Kit_SmartPtr<Kit_Shell>& shell : apart) cat5_ImportShell(shell, name);
}

}  // namespace

int cat5_ShellId(const Kit_SmartPtr<Kit_Shell>& shell) { return cat5_EntityId(shell.get()); }

// The name given by the caller goes on what is made; only when it is empty does the node's own
// name serve. The error message names the node in either case.
void cat5_ImportBodies(const Kit_SmartPtr<Kit_Node>& node, const std::string& body_name)
{
    Kit_SmartPtr<Kit_Body> body = node->GetBody();
    if (!body) return;
    // With plane loading off, a plane body still ends here, so it does not come in as an ordinary
    // sheet with one face.
    if (cat5_IsInfinitePlaneBody(body)) {
        if (cat5_Settings().load_planes != 0) cat5_ImportPlaneBody(body);
        return;
    }
    const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
    // A node without info counts as shown. The scope lasts to the end of the function, so that
    // everything the body makes falls under it.
    VisibilityScope scope(info && info->GetBlankedStatus() != 0);
    const std::string node_name = cat5_Text(node->GetName());
    const std::string name = body_name.empty() ? node_name : body_name;
    int errors = 0;
    cat5_ImportBody(body, errors, name);
    if (errors > 0) cat5_LogError("cat5_ImportBodies - errors in body %s", node_name.c_str());
}

// Every shell that can be read must hold one bounded face on an unlimited plane, and the body must
// have no lumps. A single shell that breaks this makes the whole body ordinary geometry. Shells
// and faces that cannot be read are passed over, but at least one real plane is needed for a yes.
bool cat5_IsInfinitePlaneBody(const Kit_SmartPtr<Kit_Body>& body)
{
    if (body->GetNumLumps() > 0 || body->GetNumShells() == 0) return false;
    int planes = 0;
    for (int i = 0; i < body->GetNumShells(); ++i) {
        Kit_SmartPtr<Kit_Shell> shell;
        if (body->GetShell(i, shell) != kitNoError || !shell) continue;
        if (shell->GetNumFaces(kitShellBoundedFaces) != 1) return false;
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        if (shell->GetFace(0, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
            continue;
        }
        Kit_SmartPtr<Kit_Surface> surface = face->GetStoredSurface();
        if (!surface) continue;
        if (surface->GetType() != Kit_PlaneSurface::kClassId) return false;
        if (surface->IsTrimmed()) {
            double box[4];
            // A trimmed plane whose limits cannot be read is not taken for an infinite one.
            if (surface->GetTrimUVBox(box) != kitNoError) return false;
            if (!Unbounded(box)) return false;
        }
        // An unlimited plane under a face its own edges bound (a fill of a
        // planar outline) is a face, not a reference plane.
        Kit_UVBox domain;
        if (face->GetDomain(domain) == kitNoError) {
            // Same order of sides as Unbounded expects: both u limits, then both v limits.
            const double box[4] = {domain.umin, domain.umax, domain.vmin, domain.vmax};
            const bool set = domain.umax > domain.umin && domain.vmax > domain.vmin;
            // The sum tests four numbers at once, since one infinity or NaN makes it non-finite. A
            // domain of 0 to 50 by 0 to 20 therefore makes the body a face, while an empty,
            // infinite or very wide one leaves it a plane.
            if (set && std::isfinite(box[0] + box[1] + box[2] + box[3]) && !Unbounded(box)) {
                return false;
            }
        }
        ++planes;
    }
    return planes > 0;
}

void cat5_ImportPlaneBody(const Kit_SmartPtr<Kit_Body>& body)
{
    const Cat5ImportState& state = cat5_import_state();
    const ReadV5Settings& s = cat5_Settings();
    Kit_SmartPtr<Kit_Body> placed = body;
    if (!state.placement.IsIdentity()) {
        // The move is made on a copy, for the reason given in cat5_ImportBody: the body handed in
        // must stay where the file has it.
        placed = Kit_SmartPtr<Kit_Body>(body->Clone());
        placed->Transform(state.placement);
    }
    for (int i = 0; i < placed->GetNumShells(); ++i) {
        Kit_SmartPtr<Kit_Shell> shell;
        if (placed->GetShell(i, shell) != kitNoError || !shell) continue;
        for (int f = 0; f < shell->GetNumFaces(kitShellBoundedFaces); ++f) {
            Kit_SmartPtr<Kit_Face> face;
            std::uint8_t orientation = 0;
            if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
                continue;
            }
            // The test for a plane body passes over what it could not read, so a face of another
            // kind is not ruled out here and is skipped.
            Kit_PlaneSurface* plane = Kit_PlaneSurface::CheckedCast(face->GetStoredSurface().get());
            if (plane == nullptr) continue;
            const Kit_pnt o = plane->GetOrigin();
            const Kit_vec u = plane->GetUDirection(), v = plane->GetVDirection();
            // Only the origin is a position and takes the unit scale; the two directions go over
            // as they are. An origin at x = 100 mm becomes 3.937 in an inch host.
            const double origin[3] = {o.x * state.unit_scale, o.y * state.unit_scale,
                                      o.z * state.unit_scale};
            const double x[3] = {u.x, u.y, u.z};
            const double y[3] = {v.x, v.y, v.z};
            unsigned char colour = 0;
            int level = 0;
            bool hidden = false;
            // Only the hidden state is used from here. Colour and level are asked for because the
            // call fills all three, but planes take theirs from the settings.
            cat5_GetEntAttributesFromInfo(CAT5_ENT_PLANE, plane->info(), &colour, &level, &hidden);
            std::vector<db_list_ent_type*> made;
            mc_PlaneCreate(origin, x, y, s.color_plane, s.planes_level, hidden, s.plane_size,
                           &made);
            cat5_RecordEntities(made);
        }
    }
}

// Sets errors to the number of lumps, volumes and shells that could not be read, whatever it held
// before. One that fails is logged and left out, and the rest of the body still comes in.
void cat5_ImportBody(const Kit_SmartPtr<Kit_Body>& given, int& errors, const std::string& name)
{
    errors = 0;
    // Where the part's tessellation keeps the body's triangles.
    struct BodyKey {
        // Taken from the body as it was given, before any copy is made, and dropped again on every
        // way out, so that a later call cannot find the triangles of this one.
        explicit BodyKey(int id) { cat5_import_state().body_key = static_cast<std::uint32_t>(id); }
        ~BodyKey() { cat5_import_state().body_key = 0; }
        BodyKey(const BodyKey&) = delete;
        BodyKey& operator=(const BodyKey&) = delete;
    } key(cat5_EntityId(given.get()));
    // The part's placement moves a copy: the reader may hand the same body
    // to the next instance of the part. The body is placed here whatever
    // use_rivuduzod_xform says: moving each surface, curve and solid in the
    // host afterwards would give the same placed geometry, only later.
    Kit_SmartPtr<Kit_Body> body = given;
    const Kit_transfo& placement = cat5_import_state().placement;
    if (!placement.IsIdentity()) {
        body = Kit_SmartPtr<Kit_Body>(given->Clone());
        if (body) body->Transform(placement);
    }
    if (!body) return;
    // Lumps hold the volumes with their shells; the shells that hang on the body directly follow
    // in a loop of their own below.
    for (int i = 0; i < body->GetNumLumps(); ++i) {
        Kit_SmartPtr<Kit_Lump> lump;
        if (body->GetLump(i, lump) != kitNoError || !lump) {
            ++errors;
            cat5_LogError("cat5_ImportBody - lump #%d is NULL", i);
            continue;
        }
        for (int v = 0; v < lump->GetNumChildren(); ++v) {
            Kit_SmartPtr<Kit_Volume> volume;
            if (lump->GetVolume(v, volume) != kitNoError || !volume) {
                ++errors;
                cat5_LogError("cat5_ImportBody - volume #%d is NULL", v);
                continue;
            }
            // Gathered before any is imported, because ImportVolume must see the outer shell and
            // its voids together to choose which go into one solid.
            std::vector<Kit_SmartPtr<Kit_Shell>> shells;
            for (int s = 0; s < volume->GetNumChildren(); ++s) {
                Kit_SmartPtr<Kit_Shell> shell;
                if (volume->GetShell(s, shell) != kitNoError || !shell) {
                    ++errors;
                    cat5_LogError("cat5_ImportBody - shell #%d is NULL", s);
                    continue;
                }
                shells.push_back(shell);
            }
            ImportVolume(shells, name);
        }
    }
    // These belong to no volume, so none can be the void of another, and each goes alone.
    for (int j = 0; j < body->GetNumShells(); ++j) {
        Kit_SmartPtr<Kit_Shell> shell;
        if (body->GetShell(j, shell) != kitNoError || !shell) {
            ++errors;
            cat5_LogError("cat5_ImportBody - opened shell #%d is NULL", j);
            continue;
        }
        cat5_ImportShell(shell, name);
    }
}

// Wires come first, then solid or faces, then edges. The voids follow the outer shell through each
// stage: inside its exact solid if that is made, and as surfaces if it is not. The body must have
// been placed before this is called.
void cat5_ImportShell(const Kit_SmartPtr<Kit_Shell>& shell, const std::string& name,
                      const std::vector<Kit_SmartPtr<Kit_Shell>>& voids)
{
    const ReadV5Settings& s = cat5_Settings();
    std::vector<Kit_SmartPtr<Kit_Shell>> all = {shell};
    all.insert(all.end(), voids.begin(), voids.end());
    // Ahead of the test for bounded faces below, because a shell may hold wireframe faces alone
    // and would otherwise lose its curves.
    for (const Kit_SmartPtr<Kit_Shell>& one : all) {
        if (!one->HasWireframeFaces()) continue;
        for (int i = 0; i < one->GetNumWireframeFaces(); ++i) {
            Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
            if (one->GetFaceOuterLoopCurves(i, entities) != kitNoError) continue;
            // The body was placed as a whole.
            cat5_ImportWireSet(entities, true);
        }
    }
    if (shell->GetNumFaces(kitShellBoundedFaces) == 0 || s.load_solids == 0) return;
    const int id = cat5_ShellId(shell);
    if (s.solid_mode == SM_SOLID || s.solid_mode == SM_FACES) {
        bool import_faces = false, stitch = false;
        if (s.solid_mode == SM_SOLID) {
            // An open shell encloses nothing and is not tried as a solid. It is counted as a sheet
            // and its faces come in, whatever the degraded mode says.
            if (shell->IsClosed() == 0) {
                Part().AddSubCount(CAT5_SOLIDS, "sheetBody", 1);
                import_faces = true;
            } else {
                // Set by cat5_TranslateShell: 0 for a solid made, 1 for one made with faults, 2
                // for a failed or refused one, 3 for a non-manifold shell. It starts as failure.
                int result = 2;
                cat5_TranslateShell(shell, result, name, voids);
                if (result == 3) {
                    Part().AddSubCount(CAT5_SOLIDS, "nonManifold", 1);
                    import_faces = true;
                } else if (result == 2) {
                    Cat5ImportState& state = cat5_import_state();
                    if (s.solid_degraded_mode_ask_user != 0 && state.ask_degraded_once &&
                        state.callbacks.ask_degraded_mode != nullptr) {
                        state.callbacks.ask_degraded_mode();
                        // Dropped after the first question, so that a part with many failing
                        // shells does not ask again for each of them.
                        state.ask_degraded_once = false;
                    }
                    // The failed solid may have left the flag set, and the faces that follow must
                    // not be blamed for it.
                    cat5_ClearErrorLogged();
                    // The question may just have changed the setting.
                    const int mode = cat5_Settings().solid_degraded_mode;
                    if (mode == SDM_STITCH_SOLID_FACES) {
                        // Counted once the stitch says what it made.
                        cat5_LogWarning(
                            "cat5_ImportShell - topology import of shell (id=%d) "
                            "failed, shell will be imported in surface mode and then "
                            "stitched",
                            id);
                        import_faces = stitch = true;
                    } else if (mode == SDM_IMPORT_SOLID_FACES) {
                        Part().AddSubCount(CAT5_SOLIDS, "asFaces", 1);
                        cat5_LogWarning(
                            "cat5_ImportShell - topology import of shell (id=%d) "
                            "failed, shell will be imported in surface mode",
                            id);
                        import_faces = true;
                    } else {
                        Part().AddFailed(CAT5_SOLIDS, 1);
                        // Its faces come only when asked for besides the solids.
                        if (s.solid_load_faces == 0) {
                            // Both the outer shell and its voids are lost here: with 20 faces
                            // outside and 6 in one void, two notes are made, for 26 faces
                            // together.
                            for (const Kit_SmartPtr<Kit_Shell>& one : all) {
                                cat5_NoteFacesNotImported(one->GetNumFaces(kitShellBoundedFaces),
                                                          "solid not made, skipped as set");
                            }
                        }
                        cat5_LogError(
                            "cat5_ImportShell - error during topology import of shell "
                            "(id=%d)",
                            id);
                    }
                } else if (result == 1) {
                    Part().AddSubCount(CAT5_SOLIDS, "withFaults", 1);
                } else {
                    Part().AddImported(CAT5_SOLIDS, 1);
                }
            }
        }
        // Faces come in for three separate reasons: the mode asks for faces, the solid could not
        // be made, or surfaces are wanted besides the solid. In the last case a good solid and its
        // surfaces both stand in the host.
        if (s.solid_mode == SM_FACES || import_faces || s.solid_load_faces != 0) {
            // A void stitched on its own would be a solid filling it: its
            // faces come as surfaces.
            if (stitch && !voids.empty()) {
                cat5_LogWarning(
                    "cat5_ImportShell - the %d inner shells (voids) of shell (id=%d) are imported "
                    "as surfaces, not stitched",
                    static_cast<int>(voids.size()), id);
            }
            for (const Kit_SmartPtr<Kit_Shell>& one : all) {
                // Compares identity: only the shell passed as the main one is stitched, and the
                // voids in the list always come as surfaces.
                const bool outer = one == shell;
                cat5_ClearErrorLogged();
                // For a void no stitch is asked, so the answer is true and means nothing; the
                // count below looks at the outer shell alone.
                const bool held = ImportShellFaces(one, name, stitch && outer);
                if (stitch && outer)
                    Part().AddSubCount(CAT5_SOLIDS, held ? "stitched" : "asFaces", 1);
                if (cat5_ErrorLogged()) {
                    cat5_LogErrorf("cat5_ImportShell - error in shell (id=%d)", cat5_ShellId(one));
                    cat5_ClearErrorLogged();
                }
            }
        }
    }
    // Stands apart from the block above: in edge mode no solid or face is tried at all, while the
    // extra setting adds the edges to whatever was made there.
    if (s.solid_mode == SM_EDGES || s.solid_load_edges != 0) {
        for (const Kit_SmartPtr<Kit_Shell>& one : all) {
            cat5_ClearErrorLogged();
            cat5_ImportShellEdges(one);
            if (cat5_ErrorLogged()) {
                cat5_LogErrorf("cat5_ImportShell - (edges) error in shell (id=%d)",
                               cat5_ShellId(one));
                cat5_ClearErrorLogged();
            }
        }
    }
}

// Tries the shell and its voids as one exact solid and keeps it only if its volume holds up. On a
// result of 2 or 3 no solid of it is recorded, and the caller chooses how the faces come in.
void cat5_TranslateShell(const Kit_SmartPtr<Kit_Shell>& shell, int& result, const std::string& name,
                         const std::vector<Kit_SmartPtr<Kit_Shell>>& voids)
{
    // The translation hands back a status but no handle, so the new solid is found by comparing
    // the host's solids before and after.
    const std::set<db_list_ent_type*> before = HostSolids();
    int32_t faults = 0;
    // A throw leaves this as it is, so an exception ends in the same place as a reported failure.
    int status = BREPSolid::kSolidFailed;
    try {
        BREPSolid solid;
        status = solid.translateKitShell(shell, &faults, cat5_Settings().solid_auto_repair, voids);
    } catch (const std::exception& e) {
        // A kit fault on one shell leaves it to the degraded road.
        cat5_LogError("cat5_TranslateShell - shell (id=%d): %s", cat5_ShellId(shell), e.what());
    }
    // Asked before the general failure test, which would catch it too and send it to the degraded
    // mode instead of straight to faces.
    if (status == BREPSolid::kNonManifold) {
        result = 3;
        cat5_LogWarning("cat5_TranslateShell - Non Manifold solid will be imported as faces");
        return;
    }
    if (status != BREPSolid::kSolidMade) {
        result = 2;
        cat5_LogErrorf("cat5_TranslateShell - solid import error (nb_faults=%d)", faults);
        return;
    }
    // The body was placed as a whole before its shells came here.
    for (db_list_ent_type* solid : HostSolids()) {
        if (before.count(solid) != 0) continue;
        // The outer shell goes first, as VolumeOff reads the identifier from the front. The voids
        // are needed because their space is missing from the solid's volume: a cube of side 10
        // with a void of side 2 holds 1000 - 8 = 992.
        std::vector<Kit_SmartPtr<Kit_Shell>> shells = {shell};
        shells.insert(shells.end(), voids.begin(), voids.end());
        const std::string off = VolumeOff(shells, SolidsVolume({solid}));
        if (!off.empty()) {
            // Not kept as a valid solid: the shell takes the road of a
            // refused one.
            cat5_LogErrorf("cat5_TranslateShell - solid of shell (id=%d) refused: %s",
                           cat5_ShellId(shell), off.c_str());
            // Without this the refused solid would stay in the host beside the faces that replace
            // it.
            delete_ent(solid, 1, 1, 0, nullptr, 0);
            result = 2;
            return;
        }
        unsigned char colour = 0;
        int level = 0;
        bool hidden = false;
        cat5_GetShellAttributes(shell, &colour, &level, &hidden);
        mc_UpdateSolidInfos(solid, colour, level, hidden, name.c_str());
        Record(cat5_ShellId(shell), solid);
        // The first new solid stands for the shell, and the search ends with it.
        break;
    }
    // Faults do not cost the solid: it has passed the volume test and been recorded, and the
    // result only has it counted apart.
    if (faults != 0) {
        result = 1;
        cat5_LogWarning("cat5_TranslateShell - Import faults, nb_faults=%d", faults);
    } else {
        result = 0;
    }
}

// For callers outside this unit; whether the stitch held is not passed on and can be seen in the
// log only.
void cat5_ImportShellFaces(const Kit_SmartPtr<Kit_Shell>& shell, const std::string& name,
                           bool stitch)
{
    ImportShellFaces(shell, name, stitch);
}

// Writes the face's side into the surface already stored in the host. A null handle or one the
// host cannot read changes nothing.
void cat5_SetFaceOrientation(db_list_ent_type* handle, std::uint8_t orientation, int surface_type)
{
    if (handle == nullptr) return;
    ent e;
    zero_ent(e);
    if (get_ent_from_eptr(handle, &e) != 0) return;
    // The side a face is on is stored against the surface's normal as the
    // file runs its parameters; the kit runs the cylinder, cone, sphere and
    // torus, and the general surface of revolution, angle first, the other
    // way round.
    const bool revolution =
        (surface_type >= kitClassCylindricalSurface && surface_type <= kitClassToroidalSurface) ||
        surface_type == kitClassRevolutionSurface;
    // The same orientation means opposite flags in the two groups: a plane is reversed at 0, a
    // cylinder at 1. The test before relies on the class ids from cylinder to torus being
    // consecutive, so an id placed between them would join the revolutions.
    const bool reversed = revolution ? orientation == 1 : orientation == 0;
    // The flag is cleared as well as set, so the result does not depend on what the translation
    // left there, and a second call corrects the first.
    if (reversed) {
        e.surf.flags = static_cast<uint16_t>(e.surf.flags | SURF_FLAG_REVERSED);
    } else {
        e.surf.flags = static_cast<uint16_t>(e.surf.flags & ~SURF_FLAG_REVERSED);
    }
    // Up to here only the local copy has changed; this puts it into the database.
    rewrite_ent(&e, 0);
}

// Walks faces, loops and coedges down to the edges. A part of the topology that cannot be read is
// counted and skipped, and its neighbours are still imported.
void cat5_ImportShellEdges(const Kit_SmartPtr<Kit_Shell>& shell)
{
    // An edge shared by two faces is met twice and imported once.
    std::set<const Kit_Edge*> done;
    int errors = 0;
    const int faces = shell->GetNumFaces(kitShellBoundedFaces);
    for (int f = 0; f < faces; ++f) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t face_orientation = 0;
        if (shell->GetFace(f, face, face_orientation, kitShellBoundedFaces) != kitNoError ||
            !face) {
            ++errors;
            cat5_LogError("cat5_ImportShellEdges - face is NULL");
            continue;
        }
        for (int l = 0; l < face->GetNumChildren(); ++l) {
            Kit_SmartPtr<Kit_Loop> loop;
            if (face->GetLoop(l, loop) != kitNoError || !loop) {
                ++errors;
                cat5_LogError("cat5_ImportShellEdges - loop is NULL");
                continue;
            }
            // Such a loop is a single vertex, as at the tip of a cone, and has no edge to import.
            if (loop->IsVertexLoop()) continue;
            for (int c = 0; c < loop->GetNumChildren(); ++c) {
                Kit_SmartPtr<Kit_Coedge> coedge;
                std::uint8_t orientation = 0;
                if (loop->GetCoedge(c, coedge, orientation) != kitNoError || !coedge) {
                    ++errors;
                    cat5_LogError("cat5_ImportShellEdges - coedge is NULL");
                    continue;
                }
                Kit_SmartPtr<Kit_Edge> edge;
                if (coedge->GetEdge(edge) != kitNoError || !edge) {
                    ++errors;
                    cat5_LogError("cat5_ImportShellEdges - edge is NULL");
                    continue;
                }
                // Marked before the translation, so an edge that fails is not tried again from its
                // other face. A box shows the saving: 6 faces with 4 coedges each are 24 visits
                // for 12 edges.
                if (!done.insert(edge.get()).second) continue;
                const int id = cat5_EntityId(edge.get());
                // The flag may still be set from something before, and the test below must speak
                // for this edge alone.
                cat5_ClearErrorLogged();
                Cat5CurveContext context;
                cat5_TranslateCurve(context, edge->GetCurve(true));
                Record(id, context.result);
                if (cat5_ErrorLogged()) {
                    ++errors;
                    cat5_NoteNotTranslated(CAT5_CURVES, cat5_FlaggedErrorReason());
                    cat5_LogError(
                        "cat5_ImportShellEdges - Error importing edge #%d on loop #%d in face #%d",
                        c, l, f);
                    cat5_ClearErrorLogged();
                } else if (context.result != nullptr) {
                    Part().AddImported(CAT5_CURVES, 1);
                }
            }
        }
    }
    if (errors > 0) cat5_LogErrorf("cat5_ImportShellEdges - %d errors", errors);
}

// With placed false each entity is moved itself, not a copy, so the same set must not be passed
// that way twice. Wires from a shell come with placed true, since their body was moved as a whole.
void cat5_ImportWireSet(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, bool placed)
{
    const ReadV5Settings& s = cat5_Settings();
    for (std::size_t k = 0; k < entities.size(); ++k) {
        const Kit_SmartPtr<Kit_Entity>& entity = entities[k];
        if (!entity) continue;
        if (!placed) entity->Transform(cat5_import_state().placement);
        const int id = cat5_EntityId(entity.get());
        if (Kit_Curve* curve = Kit_Curve::CheckedCast(entity.get())) {
            // Curves switched off in the settings are passed over in silence and do not show as
            // missing.
            if (s.load_curves == 0) continue;
            cat5_ClearErrorLogged();
            Cat5CurveContext context;
            cat5_TranslateCurve(context, Kit_SmartPtr<Kit_Curve>(curve));
            Record(id, context.result);
            if (cat5_ErrorLogged()) {
                cat5_NoteNotTranslated(CAT5_CURVES, cat5_FlaggedErrorReason());
                cat5_LogError("cat5_ImportWireSet - Error translating curve %d", id);
                cat5_ClearErrorLogged();
            } else {
                Part().AddImported(CAT5_CURVES, 1);
            }
        } else if (Kit_Point* point = Kit_Point::CheckedCast(entity.get())) {
            if (s.load_points == 0) continue;
            db_list_ent_type* handle = cat5_StorePoint(*point);
            Record(id, handle);
            if (handle != nullptr) {
                Part().AddImported(CAT5_POINTS, 1);
            } else {
                cat5_NoteNotTranslated(CAT5_POINTS, "the host made no point");
                cat5_LogError("cat5_ImportWireSet - Error translating point %d", id);
            }
        } else {
            // Neither a curve nor a point: it is named in the log by its type number and leaves
            // the counts as they are.
            cat5_LogError("cat5_ImportWireSet - unsupported entity type %d", entity->GetType());
        }
    }
}

unsigned char cat5_DominantFaceColor(const Kit_SmartPtr<Kit_Shell>& shell)
{
    // One slot for each value an unsigned char can take, which is the type handed back.
    std::array<int, 256> counts{};
    const int faces = shell->GetNumFaces(kitShellBoundedFaces);
    if (faces == 0) return 0;
    for (int f = 0; f < faces; ++f) {
        Kit_SmartPtr<Kit_Face> face;
        std::uint8_t orientation = 0;
        if (shell->GetFace(f, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
            continue;
        }
        const Kit_SmartPtr<Kit_Info> info = face->info();
        // A face without info still has its say, with -1 as its colour number; only faces that
        // cannot be read are left out.
        ++counts[cat5_MapColor(info ? info->GetColorId() : -1, 10)];
    }
    int best = 0;
    for (int c = 1; c < 256; ++c) {
        // Strictly greater, so the lower number wins a tie: three faces of colour 3 and three of
        // colour 7 give 3. If no face could be read, all counts are zero and the answer is 0.
        if (counts[c] > counts[best]) best = c;
    }
    return static_cast<unsigned char>(best);
}

void cat5_GetShellAttributes(const Kit_SmartPtr<Kit_Shell>& shell, unsigned char* colour,
                             int* level, bool* hidden)
{
    cat5_GetEntAttributesFromInfo(CAT5_ENT_SOLID, shell->info(), colour, level, hidden);
    // Replaces the colour only; level and hidden state stay as the shell's own info gave them.
    if (cat5_Settings().use_user_colors == 0) *colour = cat5_DominantFaceColor(shell);
}

// One entry serves all surfaces whose references agree in foot, axis direction and profile start.
// The radius is not part of the key because it follows from it, being the distance from foot to
// start.
Cat5FaceReferenceTables::Entry& Cat5FaceReferenceTables::Add(db_list_ent_type* surface,
                                                             const Cat5FaceReference& reference)
{
    const Key key = {reference.foot[0],     reference.foot[1],     reference.foot[2],
                     reference.axis_dir[0], reference.axis_dir[1], reference.axis_dir[2],
                     reference.start[0],    reference.start[1],    reference.start[2]};
    auto [at, added] = m_entries.try_emplace(key);
    // The first comer sets the entry. A later surface with the same key is tied to it, and its own
    // reference, end point included, is dropped.
    if (added) {
        at->second.reference = reference;
        at->second.surface = surface;
    }
    // Points into the other table, so m_entries must be a container that does not move its entries
    // when more are added.
    if (surface != nullptr) m_bySurface[surface] = &at->second;
    return at->second;
}

// Null for a surface that was never added or has been forgotten.
Cat5FaceReferenceTables::Entry* Cat5FaceReferenceTables::Find(const db_list_ent_type* surface)
{
    const auto at = m_bySurface.find(surface);
    return at == m_bySurface.end() ? nullptr : at->second;
}

// Accepts a straight line turned about an axis it does not meet, which is how a cylinder arrives
// as a record. On false the caller's record is untouched, because the values are gathered in a
// local one and copied over at the end.
bool cat5_FillFaceReference(Cat5FaceReference& record, const St_curve_bounded_surface* face)
{
    if (face == nullptr || face->basis_surface == nullptr || face->basis_surface->kind != 212) {
        return false;
    }
    const auto* revolution = static_cast<const St_revolution_surface*>(face->basis_surface->item);
    if (revolution == nullptr || revolution->swept_curve == nullptr ||
        revolution->swept_curve->kind != 100 || revolution->axis == nullptr ||
        revolution->axis->location == nullptr || revolution->axis->axis == nullptr) {
        return false;
    }
    const auto* line = static_cast<const St_line*>(revolution->swept_curve->item);
    if (line == nullptr || line->start == nullptr || line->end == nullptr) return false;
    // Points are brought to host units here, so radius and foot come out in host units as well;
    // directions are not scaled.
    const double scale = cat5_import_state().unit_scale;
    const St_coords& o = *revolution->axis->location;
    const St_cartesian_point& a = *revolution->axis->axis;
    double axis_point[3] = {o.x * scale, o.y * scale, o.z * scale};
    double d[3] = {a.x, a.y, a.z};
    double start[3] = {line->start->x * scale, line->start->y * scale, line->start->z * scale};
    double end[3] = {line->end->x * scale, line->end->y * scale, line->end->z * scale};
    // The step from start to end serves as the line's direction unless the record gives one of its
    // own, which then replaces it.
    double n[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    if (line->direction != nullptr && line->direction->orientation != nullptr) {
        const St_cartesian_point& v = *line->direction->orientation;
        n[0] = v.x;
        n[1] = v.y;
        n[2] = v.z;
    }
    // A zero vector stays zero.
    for (double* v : {d, n}) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0) {
            for (int c = 0; c < 3; ++c) v[c] /= length;
        }
    }
    // One test for every number the geometry below uses, so that an infinity or NaN cannot reach
    // the key of the reference table.
    for (double x : {axis_point[0], axis_point[1], axis_point[2], d[0], d[1], d[2], start[0],
                     start[1], start[2], end[0], end[1], end[2], n[0], n[1], n[2]}) {
        if (!std::isfinite(x)) return false;
    }
    double meet[3];
    // A profile that meets its axis makes a cone or a disc, not a cylinder.
    if (ll_ints_3d(axis_point, d, start, n, meet)) return false;
    const double w[3] = {start[0] - axis_point[0], start[1] - axis_point[1],
                         start[2] - axis_point[2]};
    // With d of length one, the length of this product is the distance from start to the axis. For
    // an axis through the origin along z and a start at (25, 0, 40) the product is (0, -25, 0) and
    // the radius 25.
    const double cross[3] = {w[1] * d[2] - w[2] * d[1], w[2] * d[0] - w[0] * d[2],
                             w[0] * d[1] - w[1] * d[0]};
    Cat5FaceReference filled;
    filled.radius = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    // A second point on the axis, one unit along, because the projection takes its line as two
    // points. In the same example the foot is (0, 0, 40).
    const double along[3] = {axis_point[0] + d[0], axis_point[1] + d[1], axis_point[2] + d[2]};
    proj_pt_ln_3d(start, axis_point, along, filled.foot);
    for (int c = 0; c < 3; ++c) {
        filled.start[c] = start[c];
        filled.end[c] = end[c];
        filled.axis_point[c] = axis_point[c];
    }
    // The record's own axis direction, as the surface gives it.
    filled.axis_dir[0] = a.x;
    filled.axis_dir[1] = a.y;
    filled.axis_dir[2] = a.z;
    filled.valid = 1;
    record = filled;
    return true;
}

// Returns the entry kept in the table, which may be that of an earlier surface with the same key,
// so the caller's record and the returned one can differ.
Cat5FaceReference& cat5_AddFaceReference(db_list_ent_type* surface, const Cat5FaceReference& record)
{
    return cat5_import_state().face_references.Add(surface, record).reference;
}

// The pointer leads into the table itself: changes made through it are seen by all surfaces that
// share the entry.
Cat5FaceReference* cat5_FindFaceReference(const db_list_ent_type* surface)
{
    Cat5FaceReferenceTables::Entry* entry = cat5_import_state().face_references.Find(surface);
    return entry == nullptr ? nullptr : &entry->reference;
}

db_list_ent_type* cat5_FaceReferenceCircle(Cat5FaceReference& record, unsigned char colour,
                                           int level, bool hidden)
{
    // Made on the first request and then handed out again, so faces sharing a reference share one
    // circle. Colour, level and hidden state count only on that first call; if no circle was made,
    // the next call tries again.
    if (record.circle == nullptr) {
        record.circle = mc_CreateCircle(record.foot, record.axis_dir, record.radius,
                                        static_cast<char>(colour), level, hidden);
    }
    return record.circle;
}

void cat5_FaceReferenceCentre(const Cat5FaceReference& record, double centre[3])
{
    // The foot is the point of the axis level with the profile's start, already in host units, and
    // is the centre the circle is drawn about.
    for (int c = 0; c < 3; ++c) centre[c] = record.foot[c];
}
