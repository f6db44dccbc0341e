// Whether two host entities hold the same geometry and display: kind,
// colour, level and status, then every number of the geometry; the
// entities a surface refers to (profile, axis, basis) are compared in turn.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "platform/host/host_db.h"
#include "tests/plugin/import_v5/host_entities.h"

namespace host_compare {

// Compares exactly, without a tolerance, so a difference in the last bit fails and a NaN equals
// nothing, not even itself. The message names the first differing index, such as "point[2]: 5
// against 7".
inline ::testing::AssertionResult SameValues(const char* what, const double* a, const double* b,
                                             std::size_t n)
{
    // Null arrays are accepted when there is nothing to compare, so n = 0 succeeds whatever the
    // pointers are.
    if (n > 0 && (a == nullptr || b == nullptr)) {
        return ::testing::AssertionFailure() << what << ": missing data";
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return ::testing::AssertionFailure()
                   << what << "[" << i << "]: " << a[i] << " against " << b[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Declared ahead because SameRecord and SameEntity call each other. The default depth is given
// here and may not be repeated at the definition.
inline ::testing::AssertionResult SameEntity(const db_list_ent_type* a, const db_list_ent_type* b,
                                             int depth = 0);

inline ::testing::AssertionResult SameRecord(const ent& a, const ent& b, int depth)
{
    // Has to come first: the switch below picks the member to read by a's kind and reads the same
    // member of b.
    if (a.kind != b.kind) {
        return ::testing::AssertionFailure() << "kind " << a.kind << " against " << b.kind;
    }
    if (a.color != b.color || a.level != b.level || a.status != b.status) {
        return ::testing::AssertionFailure() << "colour, level or status differ";
    }
    switch (a.kind) {
        case ENT_POINT:
            return SameValues("point", a.pt.x, b.pt.x, 3);
        case ENT_LINE: {
            // The ends are compared in their stored order, so the same segment running the other
            // way counts as different.
            const double pa[6] = {a.ln.p1[0], a.ln.p1[1], a.ln.p1[2],
                                  a.ln.p2[0], a.ln.p2[1], a.ln.p2[2]};
            const double pb[6] = {b.ln.p1[0], b.ln.p1[1], b.ln.p1[2],
                                  b.ln.p2[0], b.ln.p2[1], b.ln.p2[2]};
            return SameValues("line", pa, pb, 6);
        }
        case ENT_ARC: {
            const double pa[6] = {a.arc.c[0], a.arc.c[1], a.arc.c[2],
                                  a.arc.r,    a.arc.sa,   a.arc.sweep};
            const double pb[6] = {b.arc.c[0], b.arc.c[1], b.arc.c[2],
                                  b.arc.r,    b.arc.sa,   b.arc.sweep};
            if (a.arc.view != b.arc.view) return ::testing::AssertionFailure() << "arc view";
            return SameValues("arc", pa, pb, 6);
        }
        case ENT_NURBS: {
            // The counts must agree before the data is touched, because the length worked out from
            // a's counts is used to read b's array as well.
            if (a.nb.n_knots != b.nb.n_knots || a.nb.n_poles != b.nb.n_poles ||
                a.nb.degree != b.nb.degree || a.nb.dim != b.nb.dim) {
                return ::testing::AssertionFailure() << "NURBS counts or degree differ";
            }
            const double ra[2] = {a.nb.t0, a.nb.t1}, rb[2] = {b.nb.t0, b.nb.t1};
            auto range = SameValues("NURBS range", ra, rb, 2);
            if (!range) return range;
            // One array holds the knots and the poles: 8 knots and 4 poles of dimension 3 make 8 +
            // 3 * 4 = 20 numbers.
            const std::size_t n = static_cast<std::size_t>(a.nb.n_knots) +
                                  static_cast<std::size_t>(a.nb.dim) * a.nb.n_poles;
            return SameValues("NURBS knots and poles", a.nb.data, b.nb.data, n);
        }
        case ENT_SURFACE:
            break;
        // A kind without a comparison fails rather than passing unseen; a new kind needs its own
        // case here.
        default:
            return ::testing::AssertionFailure() << "kind " << a.kind << " not compared";
    }
    // Only surfaces get this far; every other kind has returned from the switch.
    const surf_type& s = a.surf;
    const surf_type& t = b.surf;
    // Differing flags fail here too, though the message prints only the types: two equal numbers
    // in it mean that the flags differ.
    if (s.type != t.type || s.flags != t.flags) {
        return ::testing::AssertionFailure()
               << "surface type " << int(s.type) << " against " << int(t.type);
    }
    const double da[4] = {s.u0, s.u1, s.v0, s.v1}, db[4] = {t.u0, t.u1, t.v0, t.v1};
    auto domain = SameValues("surface domain", da, db, 4);
    if (!domain) return domain;
    switch (s.type) {
        case SURF_NURBS: {
            const auto& n = s.nurbs;
            const auto& m = t.nurbs;
            // As for curves, equal counts are what keeps the reads of m's arrays below within
            // their length.
            if (n.n_u_knots != m.n_u_knots || n.n_v_knots != m.n_v_knots ||
                n.n_u_pts != m.n_u_pts || n.n_v_pts != m.n_v_pts || n.dim != m.dim ||
                n.u_degree != m.u_degree || n.v_degree != m.v_degree) {
                return ::testing::AssertionFailure() << "NURBS surface counts or degrees differ";
            }
            // The u and v knots lie in one array, so a single comparison over the sum of both
            // counts covers them.
            auto knots = SameValues("surface knots", n.knots, m.knots,
                                    static_cast<std::size_t>(n.n_u_knots) + n.n_v_knots);
            if (!knots) return knots;
            // The cast makes the whole product std::size_t; 4 x 4 points of dimension 3 give 48
            // numbers.
            return SameValues("surface poles", n.pts, m.pts,
                              static_cast<std::size_t>(n.dim) * n.n_u_pts * n.n_v_pts);
        }
        case SURF_EXTRUSION: {
            auto vec = SameValues("extrusion vector", s.extr.vec, t.extr.vec, 3);
            if (!vec) return vec;
            // The curve is another database entity, so its kind, colour, level and status must
            // match as well, not just its shape.
            return SameEntity(s.extr.curve, t.extr.curve, depth + 1);
        }
        case SURF_OFFSET: {
            const double oa[4] = {s.offset.dir[0], s.offset.dir[1], s.offset.dir[2], s.offset.dist};
            const double ob[4] = {t.offset.dir[0], t.offset.dir[1], t.offset.dir[2], t.offset.dist};
            auto offset = SameValues("offset", oa, ob, 4);
            if (!offset) return offset;
            return SameEntity(s.offset.basis, t.offset.basis, depth + 1);
        }
        case SURF_REVOLUTION: {
            const double ra[8] = {s.rev.axis[0],     s.rev.axis[1],  s.rev.axis[2],
                                  s.rev.point[0],    s.rev.point[1], s.rev.point[2],
                                  s.rev.start_angle, s.rev.end_angle};
            const double rb[8] = {t.rev.axis[0],     t.rev.axis[1],  t.rev.axis[2],
                                  t.rev.point[0],    t.rev.point[1], t.rev.point[2],
                                  t.rev.start_angle, t.rev.end_angle};
            auto rev = SameValues("revolution", ra, rb, 8);
            if (!rev) return rev;
            return SameEntity(s.rev.profile, t.rev.profile, depth + 1);
        }
        // Trimmed surfaces have no case above and end here as a failure, even when both sides are
        // identical.
        default:
            return ::testing::AssertionFailure()
                   << "surface type " << int(s.type) << " not compared";
    }
}

inline ::testing::AssertionResult SameEntity(const db_list_ent_type* a, const db_list_ent_type* b,
                                             int depth)
{
    // Two null handles fail as well: a missing entity never counts as equal to another missing
    // one, and the message then names a.
    if (a == nullptr || b == nullptr) {
        return ::testing::AssertionFailure() << "missing entity " << (a == nullptr ? "a" : "b");
    }
    // The entities first passed in are at depth 0 and each reference adds one, so five levels are
    // compared and a sixth fails. This also ends the recursion if entities refer to each other in
    // a circle.
    if (depth > 4) return ::testing::AssertionFailure() << "entities nested too deep";
    return SameRecord(HostRecord(a), HostRecord(b), depth);
}

}  // namespace host_compare
