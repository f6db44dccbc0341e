// Whole .CATDrawing documents for tests and fuzz seeds: a V5 container
// whose drawing container (stream type 9) holds a spec stream with the
// drawing root (object 2), its sheets with their formats, views and layout
// entries ("ViewMU"), positions, scales, angles and format sizes kept in
// parameter objects as CATIA keeps them; per view, when given, its hidden
// line attributes ("HlrViewattr": 2D box, generated items naming curves of
// the geometry stream), operators and dress-up (texts, dimensions); and,
// when given, a geometry stream under the drawing container (type 10) or
// beside it (type 7).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivu_test {

// One item of a view's generated geometry: a CATEarlyGenItem whose
// "EarlyGenItem" entry 0 lists its kind, three words, the tag of its curve
// in the geometry stream, then references (as real files list them).
struct DrawingGeneratedItem {
    std::int32_t tag = 0;
    std::int32_t kind = 1;
    // A line colour (VPLine); without one its graphic properties hold no
    // colour.
    bool coloured = true;
    bool blanked = false;  // hidden (VPGlobal)
};

struct DrawingViewSpec {
    int version = 2000;
    int type = 0;
    // The view's layout entry: position on the sheet, scale, angle (degrees).
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
    double angle = 0.0;
    std::optional<double> vector2Dx;
    std::optional<double> vector2Dy;
    // "HlrViewattr" (written when either is given): "DrwBox2D" to a
    // CATEarlyBox2D whose "DrwBox2DData" is { x0 y0 x1 y1 } { b0 }, and
    // "GeneratedGeometry" listing the items.
    std::optional<std::array<double, 4>> box2D;
    std::vector<DrawingGeneratedItem> generated;
    // "Operator": one object per late type given ("Section", "DrwDetail").
    std::vector<std::string> operators;
    // "DrwDressUp" (written when either is given): "DrwTextList" of DrwText
    // objects holding these texts, "DimensionList" of this many
    // DrwDimension objects.
    std::vector<std::string> texts;
    int dimensions = 0;
};

struct DrawingSheetSpec {
    std::string alias;  // none when empty: the sheet is then named by its instance
    // The format as files store it (width and height in thousandths of a millimetre).
    double formatWidth = 297000.0;
    double formatHeight = 210000.0;
    std::string standard = "ISO";
    std::string formatName = "A4 ISO";
    std::vector<DrawingViewSpec> views;
    // The layout entries listed in the reverse order of the views.
    bool layoutsReversed = false;
};

struct DrawingDocumentSpec {
    std::vector<DrawingSheetSpec> sheets;
    int currentSheet = 1;  // 1-based
    // The geometry stream; none when empty. Under the drawing container
    // it is of type 10; with cgmBesideDrawing under the compound container,
    // of type 7.
    std::vector<std::uint8_t> cgm;
    bool cgmBesideDrawing = false;
    // No spec stream under the drawing container (it holds these bytes).
    std::optional<std::vector<std::uint8_t>> drawingContainerBytes;
    // Byte order of the spec stream and the container's index streams.
    bool littleEndian = true;
};

// The drawing's spec stream alone.
std::vector<std::uint8_t> DrawingSpecStream(const DrawingDocumentSpec& spec);
// The whole document.
std::vector<std::uint8_t> WriteV5Drawing(const DrawingDocumentSpec& spec);
// Two sheets (the second current, named by its instance), three views on
// the first with layout entries in reverse order, one on the second.
DrawingDocumentSpec TypicalDrawing();
// One sheet of one view holding one generated item per tag (the curves of
// CgmDrawingCurves), a 2D box, a section operator, two texts and one
// dimension, with those curves as its geometry stream.
DrawingDocumentSpec GeneratedDrawing(bool littleEndian = true);
// A geometry stream of lines (tags 10, 11) and a circle (tag 20), in the
// given byte order.
std::vector<std::uint8_t> CgmDrawingCurves(bool littleEndian = true);

}  // namespace rivu_test
