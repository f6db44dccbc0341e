// The volume the faces of closed shells enclose, from the faces' own
// geometry (surfaces, p-curves and the shell's face senses) and nothing the
// host made of them: the divergence theorem over the faces, each face's
// integral taken round its loops in its parameters (Green's theorem).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_Shell;
class Kit_transfo;

// One face's share of an enclosed volume: a third of the flux of (x - c)
// through it, c the volume's centre.
struct Cat5FaceShare {
    int id = -1;   // the face's key
    int type = 0;  // the kind of its surface
    double volume = 0;
};

struct Cat5EnclosedVolume {
    bool known = false;
    double volume = 0;  // kit units cubed; positive where the faces point out
    std::string why;    // what kept it unknown
    Kit_pnt centre;     // c
    std::vector<Cat5FaceShare> faces;
};

// The faces of the shells together: a volume's outer shell and its voids.
// Both quadratures run over 2^level spans: each level is finer (and four
// times the work) than the one before.
Cat5EnclosedVolume cat5_EnclosedVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                       int level);

// A solid's volume held against what the faces of its shells enclose.
struct Cat5VolumeCheck {
    enum Verdict { kAgrees, kDiffers, kUnknown } verdict = kUnknown;
    double enclosed = 0;          // kit units cubed
    std::string why;              // for kUnknown
    Cat5EnclosedVolume estimate;  // the last one taken
};
// Within kCat5VolumeShare of the enclosed volume agrees. Both are integrals
// of the same exact faces: the host mends within hundredths of a millimetre
// and the estimate is refined until it settles, so a right solid is off by
// far less; a void lost, a body turned inside out or a face bounding the
// wrong side of its loops is off by far more (the yardstick asks 2 % of
// CATIA's own volume). An estimate that does not settle judges nothing.
constexpr double kCat5VolumeShare = 0.01;
Cat5VolumeCheck cat5_CheckSolidVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                      double solid_volume);

// CATIA's own triangles of the faces of a part, by the faces' keys, in the
// part's frame and the orientation CATIA stored (out of the material).
using Cat5Triangle = std::array<Kit_pnt, 3>;
using Cat5FaceTriangles = std::map<std::int32_t, std::vector<Cat5Triangle>>;

// The volume the triangles of the shells' faces enclose, moved by the
// placement the shells were, each face's share taken from `centre`; and
// how far it may stand from the exact faces' volume: chords cut inside
// round faces (outside hollow ones) by up to a tenth of a coarse
// cylinder's volume, the allowance sums each triangle's area times the
// sag its bends give. Unknown when a face of the shells has no triangles.
struct Cat5TessellatedVolume {
    bool known = false;
    double volume = 0;     // kit units cubed
    double allowance = 0;  // kit units cubed
    std::string why;
    std::vector<Cat5FaceShare> faces;
};
Cat5TessellatedVolume cat5_TessellatedVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                             const Cat5FaceTriangles& triangles,
                                             const Kit_transfo& placement, const Kit_pnt& centre);

// A solid held against both opinions of what it should hold: the estimate
// of what its exact faces enclose and the volume CATIA's tessellation of
// them encloses. Only a solid both contradict is refused; where one says
// it is right, or the estimate cannot be settled, it is kept (with a
// warning where the two opinions disagree).
struct Cat5VolumeJudgement {
    enum Outcome { kKept, kKeptWarned, kRefused } outcome = kKept;
    // The log's words: a note for one kept unchecked, a warning, or the
    // refusal's reason.
    std::string text;
};
// Within this share of the tessellation's volume beside its allowance, the
// tessellation agrees: the host mends, the vertices are floats, and a
// round face one triangle wide shows no bend (measured up to 4 % on the
// parts of both corpus folders, where the solids were right).
constexpr double kCat5TessellationShare = 0.05;
// `triangles` is called only when the estimate differs from the solid.
Cat5VolumeJudgement cat5_JudgeSolidVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                          double solid_volume,
                                          const std::function<Cat5FaceTriangles()>& triangles,
                                          const Kit_transfo& placement);
