#include "platform/host/host_solids.h"

#include <Standard_Failure.hxx>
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

void stitchSurfaces(const sld_stitch_struct* rec, int* out_int, int** out_arr, int* n_result,
                    db_list_ent_type*** result)
{
    HostState& h = host_state();
    if (out_int) *out_int = 0;
    if (out_arr) *out_arr = nullptr;
    if (n_result) *n_result = 0;
    if (result) *result = nullptr;
    std::string& problem = h.in().last_error;
    problem.clear();
    if (rec == nullptr) return;
    const double tol = rec->tol > 0 && std::isfinite(rec->tol) ? rec->tol : 0.01;

    std::vector<TopoDS_Shape> faces;
    std::vector<db_list_ent_type*> used;
    EntityDb& db = h.in().db;
    uint8_t color = h.main_color;
    int32_t level = h.main_level;
    int refused = 0;
    for (db_list_ent_type* n = db.Next(db.head(), SEL_SELECTED, ENT_SURFACE, false); n != nullptr;
         n = db.Next(n, SEL_SELECTED, ENT_SURFACE, false)) {
        TopoDS_Face face;
        std::string why;
        if (!SurfaceToFace(n->rec, tol, &face, &why)) {
            // The first reason stands for the others; they stay surfaces.
            if (refused++ == 0) problem = why;
            continue;
        }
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
    try {
        bodies = SewBodies(faces, tol, rec->mode == 2);
    } catch (const Standard_Failure& failure) {
        if (!problem.empty()) problem += "; ";
        problem +=
            std::string("sewing refused by the kernel: ") +
            (failure.DynamicType().IsNull() ? "Standard_Failure" : failure.DynamicType()->Name());
        const char* text = failure.GetMessageString();
        if (text != nullptr && *text != '\0') problem += std::string(": ") + text;
        return;
    }
    std::vector<db_list_ent_type*> made;
    for (const Body& b : bodies) {
        db_list_ent_type* s = StoreBody(b, color, level);
        if (s != nullptr) made.push_back(s);
    }
    if (made.empty()) {
        if (!problem.empty()) problem += "; ";
        problem += faces.empty() ? "no surface to stitch" : "sewing made no body";
        return;
    }
    for (db_list_ent_type* n : used) delete_ent(n, 1, 1, 0, nullptr, 0);
    auto** arr = static_cast<db_list_ent_type**>(std::malloc(made.size() * sizeof(db_list_ent_type*)));
    if (arr == nullptr) return;
    for (size_t i = 0; i < made.size(); ++i) arr[i] = made[i];
    if (result) {
        *result = arr;
    } else {
        std::free(arr);
    }
    if (n_result) *n_result = static_cast<int>(made.size());
}

int sld_get_tag_from_solid(const db_list_ent_type* solid, int32_t* tag)
{
    ent e{};
    if (get_ent_from_eptr(solid, &e) != 0 || e.kind != ENT_SOLID) return -1;
    *tag = e.sld.tag;
    return 0;
}

int sld_convert_tags_to_mc_ents(int n_tags, const int32_t* tags, double tol, int a, int b, int c)
{
    HostState& h = host_state();
    int made = 0;
    for (int i = 0; i < n_tags && tags != nullptr; ++i) {
        const TopoDS_Shape* body = h.in().solids->Find(tags[i]);
        if (body != nullptr) made += StoreFacesAsSurfaces(*body, h.main_color, h.main_level);
    }
    return made;
}

void sld_refresh_solid_tree_item(const db_list_ent_type* solid)
{
    ++host_state().in().counters.draws;
}
