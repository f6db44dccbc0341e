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

    // The annotation anchor code of the anchor: the same three-by-three grid
    // counted the other way round; an unknown anchor gives the bottom left.
    int GetAnchorCode() const
    {
        constexpr int kCodes[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
        return anchor >= 0 && anchor <= 8 ? kCodes[anchor] : 6;
    }
};

// The layout record of one dimension built by type: its geometry, value
// and line style as the line layout fills them. Constructed with every
// number and point zero and the colours unset; Clear() sets everything,
// the colours included, to zero.
struct g5r_AnnotTextRecord {
    double value = 0.0;  // the measured value
    // Low byte of the dimension's "ScaleMode".
    std::uint8_t scaleMode = 0;
    Kit_pnt textPoint{0.0, 0.0, 0.0};  // text anchor point
    double textOffset = 0.0;           // vertical offset of the value text
    double valueOffset = 0.0;
    std::int32_t lineStyleCode = 0;
    std::int32_t valueStyleCode = 0;  // frame code of the value text
    std::int32_t showDual = 0;
    std::int32_t dimStyleCode = 0;
    // The measured points, a middle point, the dimension line's two ends.
    Kit_pnt point0{0.0, 0.0, 0.0};
    Kit_pnt point1{0.0, 0.0, 0.0};
    Kit_pnt point2{0.0, 0.0, 0.0};
    Kit_pnt point3{0.0, 0.0, 0.0};
    Kit_pnt point4{0.0, 0.0, 0.0};
    std::uint8_t showExtLine1 = 0;
    std::uint8_t showExtLine2 = 0;
    // Blankings and overruns of the extension lines, in source order.
    double extLineLength3 = 0.0;
    double extLineLength4 = 0.0;
    double extLineLength5 = 0.0;
    double extLineLength6 = 0.0;
    std::int16_t textSideToggle = 0;
    Kit_pnt point5{0.0, 0.0, 0.0};
    double arcRadius = 0.0;  // angular dimensions
    Kit_pnt annotationPosition{0.0, 0.0, 0.0};
    double lineReal5 = 0.0;
    std::uint8_t styleFlag4 = 0;  // foreshortened dimension line
    double shortLineReal2 = 0.0;  // zig-zag ratio
    double shortLineReal0 = 0.0;  // zig-zag angle, degrees
    Kit_pnt shortLinePoint{0.0, 0.0, 0.0};
    std::uint8_t secondEndFlag = 0;
    std::int32_t chamferKind = 0;
    Kit_RGB color3;  // the dimension line's colour
    Kit_RGB color1;
    Kit_RGB color2;
    Kit_RGB extLineColor;
    std::int32_t hasV4Data = 0;  // the V4 dimension data decoded
    double v4Value = 0.0;
    std::int16_t sideFlag = 0;
    double v4TextOffset = 0.0;
    std::uint8_t shortLineShown = 0;
    std::int32_t lineInt0 = 0;
    std::int32_t lineInt2 = 0;

    void Clear()
    {
        *this = g5r_AnnotTextRecord{};
        color3 = color1 = color2 = extLineColor = Kit_RGB(0, 0, 0, 0);
    }
};
