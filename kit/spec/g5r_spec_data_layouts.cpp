/*
 * Describes the data of attributes as short programs, one table row for a class code, and splits
 * such a program into tokens. The reader finds the row by the code of the class name and carries
 * out the tokens in order, so the words of a row must follow the order of the data in the stream.
 * A row also gives the attribute's kind, its number of entries and what the owner's nested
 * attribute count rises by. The table does not change once built, and the functions share no other
 * state.
 */
#include "kit/spec/g5r_spec_data_layouts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// code, kind, entries, entries from version 12, program, raise.
// CATEarlyShapeData: framed streams keep 4 bytes after its Z block, as
// RGEBlocMath does (7 of 7 shapes of the drawings at hand, versions 21, 27).
const std::vector<g5r_DataLayout> kLayouts = {
    {1, 105, 2, -1, "Z +5 L", 0},              // SetObject
    {2, 38, 1, -1, "+7 Z", 1},                 // CATTPSCaptureCGData
    {3, 20, 2, -1, "I +5 L", 0},               // CATIAReleaseBloc
    {5, 61, 2, -1, "Z +5 L", 0},               // CATTPSDirectionsData
    {6, 89, 2, 1, "+6 L V<12", 1},             // CATTPSViewData
    {8, 84, 3, -1, "I +2 I +2 L", 2},          // CATTPSToleranceData
    {9, 60, 1, -1, "+6 L", 1},                 // CATTPSDimVisuData
    {11, 75, 1, -1, "+7 Z", 1},                // CATTPSSetCaptureData
    {14, 85, 3, -1, "I +2 I +2 L", 2},         // CATTPSToleranceWiDRFData
    {15, 99, 1, -1, "+6 L", 1},                // RGEComponent
    {17, 24, 2, -1, "+1 R +4 L", 0},           // CATTasSDPearsonData
    {18, 19, 4, -1, "I +3 I T +1 Z", 0},       // CATGenDimEarlyData
    {20, 57, 2, -1, "I +5 L", 0},              // CATTPSDimTolGeneralData
    {22, 14, 3, -1, "I R Z", 1},               // CATEarlyGenPointData
    {23, 13, 3, -1, "N1 N6 N4", 1},            // CATEarlyGenDataEvol
    {25, 68, 2, -1, "I +5 L", 1},              // CATTPSFrameData
    {26, 17, 3, -1, "I R Z +4", 1},            // CATEarlyShapeData
    {27, 21, 2, -1, "+1 R Z +5", 0},           // CATMathPlaneData
    {29, 65, 2, -1, "+5 O L", 0},              // CATTPSFlagNoteData
    {30, 11, 3, -1, "I P L", 1},               // CATEarlyExternalDataEvol
    {32, 43, 2, -1, "I +6 Z", 0},              // CATTPSCaptureV4ViewIndexData
    {33, 71, 3, -1, "I +1 S +3 L", 2},         // CATTPSNoaData
    {35, 109, 2, -1, "I +5 L", 1},             // TTRSRespec
    {38, 56, 2, -1, "+3 B +2 L", 0},           // CATTPSDimThreadPitchData
    {40, 102, 1, -1, "+6 L", 1},               // RGESpecObject
    {42, 87, 1, -1, "+6 L", 1},                // CATTPSTTRSData
    {43, 94, 1, -1, "Z +7", 1},                // PComponent
    {44, 36, 1, -1, "+6 L", 1},                // CATTPSAttLinksData
    {46, 39, 2, -1, "+3 I +1 Y +2", 1},        // CATTPSCaptureDataUpgrade01
    {48, 86, 3, -1, "I +2 I +2 L", 1},         // CATTPSTolUnitBasisData
    {49, 103, 2, -1, "I +5 L", 1},             // Set
    {50, 7, 7, -1, "I R S Z I Z L", 2},        // BasicEasy
    {51, 15, 4, -1, "I R S Z", 1},             // CATEarlyGenPointData2
    {52, 82, 2, -1, "+2 S +3 L", 0},           // CATTPSTargetLabelData
    {54, 93, 2, -1, "+3 I Z +3", 0},           // PBoolean
    {55, 79, 3, -1, "I +2 I +2 L", 1},         // CATTPSShiftedProfData
    {58, 76, 4, -1, "I +2 I +1 X +1 L", 1},    // CATTPSSetData
    {60, 62, 2, -1, "+5 Q +1 R", 0},           // CATTPSExtLinkCaptureCGData
    {63, 69, 1, -1, "+6 L", 1},                // CATTPSGenerativeDimData
    {68, 67, 1, -1, "+6 L", 1},                // CATTPSFrameBoxData
    {70, 90, 2, -1, "+1 R +4 L", 0},           // CATTPSViewRatioData
    {73, 41, 2, -1, "+5 P' +1 R", 0},          // CATTPSCapturePartInstAndBodyData
    {75, 37, 4, -1, "I R +1 I +3 Z", 0},       // CATTPSCameraCache
    {76, 98, 3, -1, "I R Z +4 +SE", 0},        // RGEBlocMath
    {77, 39, 2, -1, "+3 I +1 Y +2", 1},        // CATTPSCaptureData
    {78, 50, 1, -1, "+6 L", 1},                // CATTPSDatumData
    {82, 73, 3, -1, "+3 I +1 P* +1 Z", 0},     // CATTPSNoaEditData
    {86, 111, 3, -1, "I *4 X* L", 0},          // MCXProxy
    {87, 92, 2, -1, "N0 N2 +4", 0},            // CATTransfoData
    {88, 10, 2, -1, "N0 N2", 0},               // CATEarlyBoxData
    {89, 59, 1, -1, "*6 L", 1},                // CATTPSDimVisu
    {90, 40, 2, -1, "+3 Z +1 Y +2", 0},        // CATTPSCapturedCapture
    {91, 49, 1, -1, "+6 L", 1},                // CATTPSCkeData
    {93, 95, 1, -1, "Z +7", 1},                // PSpecObject
    {95, 18, 3, -1, "+2 N3 N4 N8", 1},         // CATEarlyTransfoStableData
    {96, 41, 2, -1, "+5 P' +1 R", 0},          // CATTPSCapturePartInstAndBodyDataUpgrade01
    {97, 45, 2, -1, "+3 I +1 Y +2", 1},        // CATTPSCaptureViewData
    {98, 100, 2, -1, "+1 R +4 L", 0},          // RGEGSMCurve
    {99, 45, 2, -1, "+3 I +1 Y +2", 1},        // CATTPSCaptureViewDataUpgrade01
    {100, 104, 3, -1, "I *4 X* L", 0},         // SetPath
    {101, 64, 1, -1, "+6 L", 1},               // CATTPSFeaturesData
    {103, 34, 3, -1, "+1 R +3 X' +1 L", 1},    // CATTPSAnnotDataUpgrade01
    {104, 91, 2, -1, "+1 R +4 L", 0},          // CATTPSViewTransfData
    {105, 74, 2, -1, "I +6 L", 2},             // CATTPSProjectedToleranceData
    {106, 107, 2, -1, "I +5 L", 0},            // TTRSGeomCGMIdPart
    {107, 52, 3, -1, "+3 B B +2 L", 1},        // CATTPSDefaultAnnot
    {108, 70, 2, -1, "+3 B +2 L", 0},          // CATTPSIsADefaultAnnot
    {109, 77, 2, -1, "+1 R S +5", 1},          // CATTPSSetRatioData
    {111, 47, 2, -1, "I +5 L", 0},             // CATTPSCATIAReleaseData
    {112, 22, 2, -1, "+1 R +4 L", 0},          // CATTasSDUniformData
    {113, 106, 2, -1, "I +5 L", 0},            // TTRSGeomCGMId
    {114, 25, 2, -1, "+1 R +4 L", 0},          // CATTasSDPoissonData
    {116, 108, 3, -1, "I R +4 L", 0},          // TTRSLocalAxis
    {117, 31, 2, -1, "I +5 L", 0},             // CATTasSDSnedecorData
    {118, 53, 2, -1, "Z +5 L", 0},             // CATTPSDeviationCorrelatedData
    {119, 55, 2, -1, "I +6 L", 1},             // CATTPSDimOrientedData
    {120, 88, 2, -1, "+3 I +2 L", 1},          // CATTPSTTRSViewData
    {121, 72, 2, -1, "+3 I +3 Z", 0},          // CATTPSNoaEnhancedData
    {122, 51, 2, -1, "I +5 L", 0},             // CATTPSDatumTypeData
    {123, 16, 4, -1, "I +1 S +2 P+ +1 Z", 2},  // CATEarlyHRVData
    {124, 48, 1, -1, "+6 L", 1},               // CATTPSCGManagerBodyData
    {128, 23, 2, -1, "+1 R +4 L", 0},          // CATTasSDConstantData
    {129, 83, 2, -1, "+2 S +3 L", 0},          // CATTPSTextData
    {130, 78, 1, -1, "+6 L", 1},               // CATTPSSetViewData
    {131, 35, 1, -1, "+6 L", 1},               // CATTPSAssociatedBasicDimData
    {133, 34, 3, -1, "+1 R +3 X' +1 L", 1},    // CATTPSAnnotData
    {134, 58, 3, -1, "I +1 S +3 L", 0},        // CATTPSDimTolGeneralStringData
    {135, 42, 2, -1, "I +6 Z", 0},             // CATTPSCaptureV4IndexData
    {136, 80, 2, -1, "I +5 L", 0},             // CATTPSStatusData
    {138, 12, 4, -1, "N1 N3 N4 N8", 1},        // CATEarlyExternalDataEvol2
    {139, 44, 3, -1, "+1 R +1 I +3 Z", 0},     // CATTPSCaptureView3DData
    {142, 96, 1, -1, "Z +7", 1},               // PSpecObjectList
    {143, 9, 2, -1, "N0 N2", 0},               // CATEarlyBox2DData
    {144, 8, 2, -1, "+4 I +1 E", 2},           // BrpLocation
    {145, 54, 3, -1, "I +2 I +2 L", 1},        // CATTPSDimensionData
    {146, 81, 3, -1, "I +2 I +2 L", 2},        // CATTPSTargetData
    {147, 46, 2, -1, "I +5 L", 0},             // CATTPSCaptureViewModeData
    {148, 101, 2, -1, "I +5 L", 0},            // RGEInteger
    {149, 89, 2, 1, "+6 L V<12", 1},           // CATTPSViewDataUpgrade01
    {150, 66, 2, -1, "+2 K +2 O' L", 0},       // CATTPSFlagNoteDataUpgrade01
    {151, 110, 3, -1, "I +5 @2 L", 0},         // CATTPSViewTSData
    {152, 63, 3, -1, "I +2 I +2 L", 1},        // CATTPSExtractionViewData
};

}  // namespace

// Hands out the table itself, not a copy, so the reference holds for as long as the program runs.
// The table is filled during start-up, and the order of that across source files is not fixed, so
// initialisers of globals elsewhere must not rely on it.
const std::vector<g5r_DataLayout>& g5r_data_layouts() { return kLayouts; }

// Walks the rows until the code matches and returns a pointer into the table, which the caller
// must not free. A code without a row, such as 4 or 7, gives null, which callers have to test. The
// search does not depend on the rows being sorted, but a code must stand in one row only, as the
// first match wins. The kind would not do as a key: codes 6 and 149 both have kind 89.
const g5r_DataLayout* g5r_data_layout_for(int code)
{
    for (const g5r_DataLayout& layout : kLayouts) {
        if (layout.code == code) {
            return &layout;
        }
    }
    return nullptr;
}

std::vector<g5r_LayoutToken> g5r_layout_tokens(const char* program)
{
    // The words without a number of their own. They are compared whole, so "P" does not match "P+"
    // and the order of the rows does not matter. A new word needs a row here and a case in
    // ReadLayout, which carries it out. The forms N, @, + and * followed by a number are handled
    // apart, further down.
    static constexpr struct {
        const char* text;
        g5r_LayoutOp op;
    } kWords[] = {{"O'", g5r_LayoutOp::OPrime},
                  {"X'", g5r_LayoutOp::XPrime},
                  {"X*", g5r_LayoutOp::XStar},
                  {"P+", g5r_LayoutOp::PPlus},
                  {"P*", g5r_LayoutOp::PStar},
                  {"P'", g5r_LayoutOp::PPrime},
                  {"+SE", g5r_LayoutOp::SkipStrongEarly},
                  {"V<12", g5r_LayoutOp::VBelow12},
                  {"I", g5r_LayoutOp::I},
                  {"R", g5r_LayoutOp::R},
                  {"B", g5r_LayoutOp::B},
                  {"S", g5r_LayoutOp::S},
                  {"Z", g5r_LayoutOp::Z},
                  {"V", g5r_LayoutOp::V},
                  {"L", g5r_LayoutOp::L},
                  {"E", g5r_LayoutOp::E},
                  {"T", g5r_LayoutOp::T},
                  {"O", g5r_LayoutOp::O},
                  {"X", g5r_LayoutOp::X},
                  {"Y", g5r_LayoutOp::Y},
                  {"P", g5r_LayoutOp::P},
                  {"Q", g5r_LayoutOp::Q},
                  {"K", g5r_LayoutOp::K}};
    std::vector<g5r_LayoutToken> tokens;
    const char* p = program;
    while (*p != 0) {
        // Several spaces in a row, or spaces at the ends, are passed here one at a time, so the
        // word taken below has at least one character and word[0] can be read.
        if (*p == ' ') {
            ++p;
            continue;
        }
        // The last word has no space after it, so its size runs to the end of the text.
        const char* end = std::strchr(p, ' ');
        const std::size_t size =
            end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        const std::string_view word(p, size);
        // Leaves p on the space or the closing zero after the word, where the loop either goes on
        // or ends. The word still points at the old place, so it can be used below.
        p += size;
        // The number after the letter becomes the argument: "N4" is an early bloc of kind 4, "@2"
        // makes entry 2 the next one to fill. The digits are copied into a string because atoi
        // needs a closing zero, which a string_view does not promise.
        if (word[0] == 'N' || word[0] == '@') {
            tokens.push_back({word[0] == 'N' ? g5r_LayoutOp::N : g5r_LayoutOp::Goto,
                              std::atoi(std::string(word.substr(1)).c_str())});
        } else if ((word[0] == '+' || word[0] == '*') && word != "+SE") {
            tokens.push_back({word[0] == '+' ? g5r_LayoutOp::SkipBytes : g5r_LayoutOp::SkipInts,
                              std::atoi(std::string(word.substr(1)).c_str())});
        } else {
            // Words in the layout table must be spelt exactly as in the list, capitals included,
            // since a word that matches no row adds no token. The argument of these tokens is 0
            // and has no meaning for them.
            for (const auto& w : kWords) {
                if (word == w.text) {
                    tokens.push_back({w.op, 0});
                    break;
                }
            }
        }
    }
    return tokens;
}
