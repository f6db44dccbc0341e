// The volume the faces of closed shells enclose, from the faces' own
// geometry (surfaces, p-curves and the shell's face senses) and nothing the
// host made of them: the divergence theorem over the faces, each face's
// integral taken round its loops in its parameters (Green's theorem).
#pragma once

#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"

class Kit_Shell;

struct Cat5EnclosedVolume {
    bool known = false;
    double volume = 0;  // kit units cubed; positive where the faces point out
    std::string why;    // what kept it unknown
};

// The faces of the shells together: a volume's outer shell and its voids.
// Both quadratures run over 2^level spans: each level is finer (and four
// times the work) than the one before.
Cat5EnclosedVolume cat5_EnclosedVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                       int level);

// A solid's volume held against what the faces of its shells enclose.
struct Cat5VolumeCheck {
    enum Verdict { kAgrees, kDiffers, kUnknown } verdict = kUnknown;
    double enclosed = 0;  // kit units cubed
    std::string why;      // for kUnknown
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
