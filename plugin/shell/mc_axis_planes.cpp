/*
 * Collects axis systems and planes in a process-wide state and later draws them in the host.
 * mc_AxisAdd and mc_PlaneAdd only store; mc_CreateAllAxis and mc_PlaneCreateAll walk the lists and
 * create the host entities. Labels and plane outlines are laid out in view coordinates and turned
 * into world coordinates through a host view looked up from the directions. Creating does not
 * empty the lists, so a caller that wants a fresh start has to call mc_AxisClear and
 * mc_PlaneClear.
 */
#include "plugin/shell/mc_axis_planes.h"

#include <cstdio>
#include <cstring>

#include "platform/host/host_state.h"
#include "platform/host/host_views.h"
#include "plugin/shell/mc_tools.h"

AxisPlaneState& axis_plane_state()
{
    static AxisPlaneState state;
    return state;
}

namespace {

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The three directions become the rows of the matrix. The result is view 1 unless find_view_m
// writes another number; its found flag is not consulted.
int16_t ViewOf(const double x[3], const double y[3], const double z[3])
{
    const double m[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    int16_t view = 1;
    bool found = false;
    find_view_m(m, &view, 1, &found);
    return view;
}

// The point (a, b, c) + s p of the view, in world coordinates.
void ViewPoint(const double abc[3], double s, const double p[3], int16_t view, double out[3])
{
    const double v[3] = {abc[0] + s * p[0], abc[1] + s * p[1], abc[2] + s * p[2]};
    view_to_world(v, view, out);
}

// The strokes of the letters X, Y and Z in the axis system's units.
constexpr double kLetters[7][2][3] = {
    {{1.05, 0.075, 0}, {1.16, -0.075, 0}}, {{1.05, -0.075, 0}, {1.16, 0.075, 0}},
    {{-0.055, 1.05, 0}, {0.055, 1.2, 0}},  {{-0.055, 1.2, 0}, {0, 1.125, 0}},
    {{0, -0.055, 1.2}, {0, 0.055, 1.2}},   {{0, 0.055, 1.2}, {0, -0.055, 1.05}},
    {{0, -0.055, 1.05}, {0, 0.055, 1.05}},
};

}  // namespace

void mc_AxisAdd(const char* name, const double origin[3], const double x[3], const double y[3],
                const double z[3], unsigned char colour, int level, bool hidden)
{
    AxisPlaneState& state = axis_plane_state();
    std::string stored = name != nullptr ? name : "";
    // The map is keyed by the name with its star, so "A" and "*A" count as the same name.
    if (stored.empty() || stored[0] != '*') stored = "*" + stored;
    const auto it = state.names.find(stored);
    if (it == state.names.end()) {
        state.names[stored] = {1, state.axes.size()};
    } else {
        // Three axes named A end as *A[1], *A[2] and *A[3]: the first is stored as *A and gets its
        // number only when the second arrives. The map entry of *A stays and carries the count.
        const int count = it->second.first;
        if (count == 1) {
            const std::size_t first = it->second.second;
            if (first < state.axes.size()) {
                std::string renamed = stored + "[1]";
                state.names[renamed] = {1, first};
                state.axes[first].name = renamed.substr(0, kAxisNameMax);
            }
        }
        it->second.first = count + 1;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "[%d]", count + 1);
        stored += suffix;
    }
    StoredAxis axis;
    axis.name = stored.substr(0, kAxisNameMax);
    for (int c = 0; c < 3; ++c) {
        axis.origin[c] = origin[c];
        axis.x[c] = x[c];
        axis.y[c] = y[c];
        axis.z[c] = z[c];
    }
    axis.colour = colour;
    axis.level = level;
    axis.hidden = hidden;
    state.axes.push_back(axis);
}

void mc_PlaneAdd(const char* name, const double origin[3], const double x[3], const double y[3],
                 unsigned char colour, int level, bool hidden)
{
    StoredPlane plane;
    plane.name = name != nullptr ? name : "";
    for (int c = 0; c < 3; ++c) {
        plane.origin[c] = origin[c];
        plane.x[c] = x[c];
        plane.y[c] = y[c];
    }
    plane.colour = colour;
    plane.level = level;
    plane.hidden = hidden;
    axis_plane_state().planes.push_back(plane);
}

void mc_AxisClear()
{
    // The two are cleared together: the map holds positions in axes, which mean nothing once the
    // list is empty.
    axis_plane_state().axes.clear();
    axis_plane_state().names.clear();
}

void mc_PlaneClear() { axis_plane_state().planes.clear(); }

void mc_AxisCreate(const StoredAxis& axis, double size, bool geometry)
{
    view_ent record{};
    std::snprintf(record.name, sizeof record.name, "%s", axis.name.c_str());
    for (int c = 0; c < 3; ++c) record.origin[c] = axis.origin[c];
    record.number = 1;
    record.kind = 'K';
    // The leading 2 is a marker: a direction of unit length has no component above 1, so the loop
    // below can tell the new view by it and put the real matrix in its place.
    const double placeholder[9] = {2, 5, 7, 27, 3, 91, 11, 0, 0};
    std::memcpy(record.m, placeholder, sizeof placeholder);
    bool flag = false;
    named_view_manager(&record, 1, "", &flag);
    for (view_ent* v = host_state().NamedViews; v != nullptr; v = v->next) {
        if (v->m[0] != 2.0) continue;
        const double real[9] = {axis.x[0], axis.x[1], axis.x[2], axis.y[0], axis.y[1],
                                axis.y[2], axis.z[0], axis.z[1], axis.z[2]};
        std::memcpy(v->m, real, sizeof real);
        bool found = false;
        find_view_m(real, &v->number, 1, &found);
        break;
    }
    if (!geometry) return;
    const char colour = static_cast<char>(axis.colour);
    const double* dirs[3] = {axis.x, axis.y, axis.z};
    for (const double* d : dirs) {
        const double end[3] = {axis.origin[0] + size * d[0], axis.origin[1] + size * d[1],
                               axis.origin[2] + size * d[2]};
        mc_CreateLine(axis.origin, end, colour, axis.level, axis.hidden);
    }
    mc_CreatePoint(axis.origin, colour, axis.level, axis.hidden);
    const int16_t view = ViewOf(axis.x, axis.y, axis.z);
    double abc[3];
    world_to_view(axis.origin, view, abc);
    // The label sits 0.32 sizes below the origin along the view's second axis, which is 3.2 for a
    // size of 10.
    const double note_pos[3] = {abc[0], abc[1] - 0.32 * size, abc[2]};
    const std::string note = axis.name.substr(0, 39);
    mc_CreateNote(note.c_str(), note_pos, view, axis.colour, axis.level, axis.hidden ? 0 : 1,
                  0.2 * size);
    // The strokes are scaled by size and laid out from the origin in view coordinates. For a size
    // of 10 the X starts at 10.5 along the first axis, just past the end of the axis line at 10.
    for (const auto& stroke : kLetters) {
        double a[3], b[3];
        ViewPoint(abc, size, stroke[0], view, a);
        ViewPoint(abc, size, stroke[1], view, b);
        mc_CreateLine(a, b, colour, axis.level, axis.hidden);
    }
}

void mc_CreateAllAxis(int level, unsigned char colour, double size, bool geometry)
{
    // Overwrites the stored level and colour of every axis, also of those whose create flag is 0,
    // before anything is drawn.
    for (StoredAxis& axis : axis_plane_state().axes) {
        axis.level = level;
        axis.colour = colour;
    }
    for (const StoredAxis& axis : axis_plane_state().axes) {
        if (axis.create != 0) mc_AxisCreate(axis, size, geometry);
    }
}

void mc_PlaneCreate(const double origin[3], const double x[3], const double y[3],
                    unsigned char colour, int level, bool hidden, double size,
                    std::vector<db_list_ent_type*>* made)
{
    double z[3];
    Cross(x, y, z);
    const int16_t view = ViewOf(x, y, z);
    // Half units, so size is the full side length: with a size of 10 the corners lie at plus and
    // minus 5 around the origin.
    const double corners[4][3] = {{-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {0.5, -0.5, 0}};
    double world[4][3];
    for (int k = 0; k < 4; ++k) {
        const double scaled[3] = {size * corners[k][0], size * corners[k][1], 0};
        double w[3];
        view_to_world(scaled, view, w);
        // The origin is added after the turn, because it is already in world coordinates.
        for (int c = 0; c < 3; ++c) world[k][c] = origin[c] + w[c];
    }
    // The outline is always drawn visible.
    (void)hidden;
    for (int k = 0; k < 4; ++k) {
        // The modulo joins the fourth corner to the first and so closes the outline.
        db_list_ent_type* line =
            mc_CreateLine(world[k], world[(k + 1) % 4], static_cast<char>(colour), level, false);
        if (line != nullptr && made != nullptr) made->push_back(line);
    }
}

void mc_PlaneCreateAll(double size)
{
    for (const StoredPlane& plane : axis_plane_state().planes) {
        mc_PlaneCreate(plane.origin, plane.x, plane.y, plane.colour, plane.level, plane.hidden,
                       size, nullptr);
    }
}
