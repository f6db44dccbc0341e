/*
 * Does the solid work with Open CASCADE. A stitch turns the selected surfaces into faces, sews
 * them into bodies, stores the bodies as entities and only then deletes the surfaces used, so a
 * stitch that fails leaves the drawing as it was. Conversion and description go the other way:
 * they find a body in the solid store by the tag of its entity and read its faces. Problems of a
 * stitch are gathered as text and end up in the host's last error.
 */
#include "platform/host/host_solids.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Bnd_Box.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Face.hxx>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"
#include "platform/host/occ_faces.h"
#include "platform/host/solid_store.h"

using namespace rivu::host;

namespace {

// The stitch itself; what it left out goes into problem.
void Stitch(const sld_stitch_struct& rec, std::string& problem, int* n_result,
            db_list_ent_type*** result)
{
    HostState& h = host_state();
    // Zero, negative, infinite and NaN tolerances all become 0.01.
    const double tol = rec.tol > 0 && std::isfinite(rec.tol) ? rec.tol : 0.01;

    std::vector<TopoDS_Shape> faces;
    std::vector<db_list_ent_type*> used;
    EntityDb& db = h.in().db;
    uint8_t color = h.main_color;
    int32_t level = h.main_level;
    int refused = 0;
    // The walk goes on from n itself, so no surface may be deleted inside this loop; those used
    // are collected and deleted at the end.
    for (db_list_ent_type* n = db.Next(db.head(), SEL_SELECTED, ENT_SURFACE, false); n != nullptr;
         n = db.Next(n, SEL_SELECTED, ENT_SURFACE, false)) {
        TopoDS_Face face;
        std::string why;
        if (!SurfaceToFace(n->rec, tol, &face, &why)) {
            // The first reason stands for the others; they stay surfaces.
            if (refused++ == 0) problem = why;
            continue;
        }
        // The first surface that converts gives its colour and level to all the bodies; the host's
        // current ones serve only when none does.
        if (used.empty()) {
            color = n->rec.color;
            level = n->rec.level;
        }
        faces.push_back(face);
        used.push_back(n);
    }
    std::vector<Body> bodies;
    if (refused > 0) {
        problem = std::to_string(refused) + " surface" + (refused == 1 ? "" : "s") +
                  " left out of the stitch: " + problem;
    }
    // Joins the parts with "; ", so an earlier note about left-out surfaces is kept in front of a
    // later failure.
    const auto add = [&problem](const std::string& text) {
        if (!problem.empty()) problem += "; ";
        problem += text;
    };
    try {
        bodies = SewBodies(faces, tol, rec.mode == 2);
    } catch (const Standard_Failure& failure) {
        add("sewing refused by the kernel: " + KernelFailureText(failure));
        // Nothing has been stored or deleted yet, so the selected surfaces stay as they were.
        return;
    }
    std::vector<db_list_ent_type*> made;
    // Points into bodies, which must not change while this list is in use.
    std::vector<const Body*> unstored;
    int lostFaces = 0;
    std::string lostWhy;
    for (const Body& b : bodies) {
        std::string why;
        db_list_ent_type* s = StoreBody(b, color, level, &why);
        if (s != nullptr) {
            made.push_back(s);
            continue;
        }
        // The first reason stands for the others.
        if (unstored.empty()) lostWhy = why;
        unstored.push_back(&b);
        for (TopExp_Explorer ex(b.shape, TopAbs_FACE); ex.More(); ex.Next()) ++lostFaces;
    }
    const int lost = static_cast<int>(unstored.size());
    // Some bodies were stored, so all the used surfaces are deleted below, including those of the
    // bodies that failed. Without this step the geometry of those bodies would vanish from the
    // drawing.
    if (lost > 0 && !made.empty()) {
        // Their surfaces go with the others: the faces come back as surfaces.
        for (const Body* b : unstored) StoreFacesAsSurfaces(b->shape, color, level);
        add(std::to_string(lost) + (lost == 1 ? " body" : " bodies") + " of " +
            std::to_string(lostFaces) + (lostFaces == 1 ? " face" : " faces") +
            " not stored, kept as surfaces: " + lostWhy);
    } else if (lost > 0) {
        // No body was stored: returning here keeps the original surfaces, so no copies are needed.
        add(std::to_string(lost) + (lost == 1 ? " body" : " bodies") +
            " not stored, the surfaces stay: " + lostWhy);
        return;
    }
    if (made.empty()) {
        add(faces.empty() ? "no surface to stitch" : "sewing made no body");
        return;
    }
    // Only surfaces that became faces are in this list; refused ones remain in the drawing.
    for (db_list_ent_type* n : used) delete_ent(n, 1, 1, 0, nullptr, 0);
    // Taken from malloc, so whoever receives the array releases it with free.
    auto** arr =
        static_cast<db_list_ent_type**>(std::malloc(made.size() * sizeof(db_list_ent_type*)));
    if (arr == nullptr) return;
    for (size_t i = 0; i < made.size(); ++i) arr[i] = made[i];
    if (result) {
        *result = arr;
    } else {
        std::free(arr);
    }
    // The count is given even when the caller did not ask for the array.
    if (n_result) *n_result = static_cast<int>(made.size());
}

}  // namespace

void stitchSurfaces(const sld_stitch_struct* rec, int* out_int, int** out_arr, int* n_result,
                    db_list_ent_type*** result)
{
    // Cleared first, because Stitch sets the result and its count only when it gets to its end;
    // every early return then leaves zero and null.
    if (out_int) *out_int = 0;
    if (out_arr) *out_arr = nullptr;
    if (n_result) *n_result = 0;
    if (result) *result = nullptr;
    // Kept apart until the end: a refused store writes the host's last error.
    std::string problem;
    if (rec != nullptr) Stitch(*rec, problem, n_result, result);
    // Written on success as well, where the empty text clears an older error.
    host_state().in().last_error = problem;
}

int sld_convert_tags_to_mc_ents(int n_tags, const int32_t* tags, double tol, int a, int b, int c)
{
    HostState& h = host_state();
    int made = 0;
    for (int i = 0; i < n_tags && tags != nullptr; ++i) {
        // A tag without a body is passed over and the rest are still converted; a null tag array
        // gives 0.
        const TopoDS_Shape* body = h.in().solids->Find(tags[i]);
        if (body != nullptr) made += StoreFacesAsSurfaces(*body, h.main_color, h.main_level);
    }
    return made;
}

namespace rivu::host {

// Returns false, with *out untouched, when the handle is null, is not a solid or has no body in
// the store. Once a body is found the answer is true, even if the kernel fails while measuring it.
bool DescribeSolid(const db_list_ent_type* solid, SolidSummary* out)
{
    ent e{};
    if (solid == nullptr || get_ent_from_eptr(solid, &e) != 0 || e.kind != ENT_SOLID) return false;
    const SolidStore& store = *host_state().in().solids;
    const TopoDS_Shape* body = store.Find(e.sld.tag);
    if (body == nullptr) return false;
    *out = SolidSummary{};
    for (TopExp_Explorer ex(*body, TopAbs_FACE); ex.More(); ex.Next()) ++out->faces;
    // A negative entry marks a face without a colour of its own: colours -1, 5, 0 count as 2.
    for (int16_t c : store.FaceColours(e.sld.tag)) out->own_colour_faces += c >= 0;
    try {
        out->closed = IsClosedShape(*body);
        // An open shape encloses no volume, so the field then keeps its initial value.
        if (out->closed) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(*body, props);
            // The properties are taken at unit density, so the mass is the volume.
            out->volume = props.Mass();
        }
        out->valid = BRepCheck_Analyzer(*body).IsValid();
        Bnd_Box box;
        BRepBndLib::AddOptimal(*body, box, false, false);
        // A void box has no corners, and Get would throw on it.
        if (!box.IsVoid()) box.Get(out->box[0], out->box[1], out->box[2], out->box[3], out->box[4], out->box[5]);
    } catch (const Standard_Failure&) {
        // A failure in any of the steps above lands here, so a body that passed the check is still
        // reported invalid if its box fails. Values set before the failure are kept.
        out->valid = false;
    }
    return true;
}

}  // namespace rivu::host
