#pragma once
// Plain records that the annotation builders share with the text, dimension
// and drawing readers. Value types: construction, copy and destruction only.

#include <cstdint>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_Annotation;
class Kit_Entity;
class Kit_GeometricalTolerance;
class Kit_Roughness;

// Where a leader may meet an annotation: a point and the unit direction out
// of the annotation there (or the zero vector).
struct g5r_AttachPoint {
    Kit_pnt point{0.0, 0.0, 0.0};
    Kit_vec direction{0.0, 0.0, 0.0};
};
using g5r_AttachTable = Kit_tab<g5r_AttachPoint>;
using g5r_EntityTable = Kit_tab<Kit_SmartPtr<Kit_Entity>>;

// One positioned block of annotation text that frames and attachments are
// built around.
struct g5r_TextBlock {
    g5r_TextBlock() = default;
    g5r_TextBlock(const int& blockFrameType, const Kit_OrientedBox& blockBox,
                  const std::uint8_t& blockFlag, const Kit_string& blockStandard)
        : frameType(blockFrameType), box(blockBox), flag(blockFlag), standard(blockStandard)
    {
    }

    int frameType = 0;
    Kit_OrientedBox box;
    std::uint8_t flag = 0;
    // The drafting standard's name ("ASME" and "ANSI" choose the American
    // forms, compared ignoring case).
    Kit_string standard;

    // The builders of the drawing reader (kit/drawings). Each empties both
    // tables first. Flag value 2 asks for attach points, 1 for the frame
    // curves as entities.
    // Any frame: 0, or -1000 for a frame type above 22.
    int Build(std::uint8_t flags, g5r_AttachTable& candidates, g5r_EntityTable& geometry,
              const Kit_SmartPtr<Kit_Annotation>& annotation) const;
    // Nine points of the box (frame types 0-2); else -1000.
    int BuildFramedText(int flags, g5r_AttachTable& candidates, g5r_EntityTable& geometry) const;
    // A balloon's centre (frame 0), and its rim (frame 3); else -1000.
    int BuildLeaderText(int flags, g5r_AttachTable& candidates, g5r_EntityTable& geometry) const;
    // The centre, and the box as a rectangle, whatever the frame type.
    int BuildCoordText(int flags, g5r_AttachTable& candidates, g5r_EntityTable& geometry) const;
    // Eight points per box of the tolerance frame.
    int BuildEntityText(int flags, const Kit_GeometricalTolerance& tolerance,
                        g5r_AttachTable& candidates, g5r_EntityTable& geometry) const;
    // The sides of a roughness symbol (its frame lines give the third
    // point); -1000 for a framed block.
    int BuildDimensionText(int flags, const Kit_Annotation& annotation, std::uint8_t anchorFlag,
                           g5r_AttachTable& candidates, g5r_EntityTable& geometry) const;
    // Appends the eight side points of a box with their outward directions.
    static void AddBoxAnchors(const Kit_OrientedBox& box, g5r_AttachTable& candidates);
};

// "ASME" or "ANSI", ignoring case.
bool g5r_standard_is_american(const Kit_string& standard);

// The V4 annotation element an annotation was made from (its "JeleV4Elt"):
// its drafting standard, default terminator, style flag and the tip of each
// leader with its terminator. Empty until the V4 data reader fills it
// (g5r_v4_services_read_annotation); the builders own one for one build.
struct g5r_V4Annotation {
    // 1 ISO, 4 JIS, 5 ASME; the readers take any other value as their
    // default standard.
    std::int32_t standard = 0;
    // The V4 terminator code of entries that name none of their own.
    std::int16_t defaultTerminator = 0;
    // The style flag: the element asks for the dashed datum label (sized as
    // for "ANSI" by the leader readers).
    std::uint8_t ansi = 0;
    std::int32_t arrowCount = 0;
    // Each leader's tip, (x, y, 0) in the annotation's plane.
    Kit_tab<Kit_pnt> arrowPoints;
    // V4 terminator codes 1-14, one per point (0 for none).
    Kit_tab<std::int32_t> arrowCodes;
};

// Where a sub-text stands: read from the spec object's position, angle,
// anchor and frame.
struct g5r_TextPlacement {
    // "DescriptNo" of the text's frame, as stored.
    int frameDescriptor = 0;
    // Column by column: 0 top left, 1 middle left, 2 bottom left, 3 top
    // centre ... 8 bottom right.
    int anchor = 0;
    Kit_pnt position{0.0, 0.0, 0.0};
    Kit_vec direction{0.0, 0.0, 0.0};
    double angle = 0.0;  // radians
    // 4 turn when reading backwards, 3 always turn, else no turn.
    int orientationMode = 0;
    Kit_vec referenceDirection{0.0, 0.0, 0.0};
    int orientationReference = 1;
};

// The text and graphics of one dimension as the dimension builders fill it.
// Construction sets the points to zero and the colours to unset; the
// builders set everything else before use.
struct g5r_AnnotTextRecord {
    double scale;
    std::uint8_t mode;
    Kit_pnt origin{0.0, 0.0, 0.0};
    double sizes[2];
    std::int32_t counts[4];
    Kit_pnt points[5]{};
    std::uint8_t flags[2];
    double lengths[4];
    std::int16_t code;
    Kit_pnt textPoint{0.0, 0.0, 0.0};
    double textAngle;
    Kit_pnt valuePoint{0.0, 0.0, 0.0};
    double valueAngle;
    std::uint8_t valueFlag;
    double offsets[2];
    Kit_pnt leaderPoint{0.0, 0.0, 0.0};
    std::uint8_t leaderFlag;
    std::int32_t leaderKind;
    Kit_RGB colours[5];
    std::uint8_t dualFlag;
    double dualScale;
    std::int16_t dualCode;
    double dualOffset;
    std::uint8_t extraFlag;
    std::int32_t extra[3];
};
