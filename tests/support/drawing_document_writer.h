// Whole .CATDrawing documents for tests and fuzz seeds: a V5 container
// whose drawing container (stream type 9) holds a spec stream with the
// drawing root (object 2), its sheets with their formats, views and layout
// entries ("ViewMU"), positions, scales, angles and format sizes kept in
// parameter objects as CATIA keeps them, and, when given, a geometry
// stream under the drawing container (type 10).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivu_test {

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
    // The geometry stream under the drawing container; none when empty.
    std::vector<std::uint8_t> cgm;
};

// The drawing's spec stream alone.
std::vector<std::uint8_t> DrawingSpecStream(const DrawingDocumentSpec& spec);
// The whole document.
std::vector<std::uint8_t> WriteV5Drawing(const DrawingDocumentSpec& spec);
// Two sheets (the second current, named by its instance), three views on
// the first with layout entries in reverse order, one on the second.
DrawingDocumentSpec TypicalDrawing();

}  // namespace rivu_test
