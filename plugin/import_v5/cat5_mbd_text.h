// The vocabulary of annotation texts as the model-based-definition import
// reads them: GD&T symbol codes (what the add-in receives) and their names,
// the symbol code of a Unicode character and of a tolerance type, the
// splitting of a text into symbol and text tokens, debug names of text
// types and sub-types, and the parse of a dimension's text pieces into a
// value with its upper and lower tolerance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Kit_AnnotationText;
class Kit_AnnotationTextList;
class Kit_Dimension;
class Kit_string;

// GD&T symbol codes as the add-in takes them.
enum MbdSymbol : int {
    eNoSymbol = 0,
    eStraightness = 1,
    eFlatness = 2,
    eCircularity = 3,
    eCylindricity = 4,
    eParallelism = 5,
    ePerpendicularity = 6,
    eAngularity = 7,
    eProfileOfLine = 8,
    eProfileOfSurf = 9,
    eCircularRunout = 10,
    eTotalRunout = 11,
    ePosition = 12,
    eConcentricity = 13,
    eSymmetry = 14,
    ePipe = 15,
    eDiameter = 16,
    eModMMC = 17,
    eModLMC = 18,
    eModRFS = 19,
    eDatumTarget = 20,
    eModProject = 21,
    eModProfile = 22,
    eModFreeState = 23,
    eModTangentPlane = 24,
    eModStatTol = 25,
    eModBetween = 26,
    eModArcLen = 27,
    ePlusMinus = 28,
    eDegrees = 29,
    eDepth = 30,
    eCounterSink = 31,
    eCounterBore = 32,
    eSurfaceFinish = 33,
    eMbdAddin = 34,  // the add-in's own mark
};
constexpr int kMbdSymbolCount = 35;

// The debug name of a code ("eFlatness"); "???" outside 0-34.
const char* mbd_SymbolName(int code);
// The code of a 16-bit character, 0 when it is not a GD&T symbol.
int mbd_SymbolFromChar(std::uint16_t character);
// The characteristic symbol of a tolerance type (1-14); 0 for any other.
int mbd_FrameSymbolFromToleranceType(int type);

// One piece of a tolerance text: a run of plain text or one symbol.
struct MbdToken {
    enum Kind : int { kText = 0, kSymbol = 1 };
    int kind = kText;
    std::string text;  // UTF-8, kind kText
    int symbol = 0;    // kind kSymbol

    bool IsSymbol() const { return kind == kSymbol; }
    // A symbol of code 17-19 or 21-27 (material and zone modifiers).
    bool IsModifier() const;
    // The text; for a symbol the add-in's font character of its code.
    std::string GetText() const;
};

// Every symbol character becomes a symbol token, every maximal run of other
// characters one text token. A null or empty text gives no token.
std::vector<MbdToken> mbd_Tokenize(const Kit_string& text);

// Debug names of a text type ("kit_text_type_value", "???" outside 0-25)
// and of a text's sub-type flags ("|Mainvalpart|TolBloc", "|NotDefined"
// when none is set).
const char* mbd_TextTypeName(int type);
std::string mbd_TextSubTypeNames(const Kit_AnnotationText& text);
// "'<string>' (<type name>, <sub-type names>), " for every text.
std::string mbd_DescribeTexts(const Kit_AnnotationTextList& texts);
// The strings joined by " ".
std::string mbd_JoinTexts(const Kit_AnnotationTextList& texts);

// The first run of digits when it is followed (after blanks) by "x" or
// "X": "4x" and "4 X" give 4, "x4" and "4" give 0; a run too long for an
// int gives 0.
int mbd_ParseMultiplier(const std::string& text);

// A dimension's texts read as a value with tolerances.
struct MbdDimensionText {
    std::string value;
    std::string upper;
    std::string lower;
    int multiplier = 0;  // "4x" written beside the value
    int symbol = 0;      // GD&T code of the value's prefix
};

// False only when there are no texts. A text that does not parse logs
// "Error parsing dimension: " with the description and gets the value
// "### " + its strings + "###"; with the MBD debug flag on, "MBD Dim: "
// and the description go to the import log.
bool mbd_ParseDimension(const Kit_Dimension& dimension, MbdDimensionText& out);
bool mbd_ParseDimensionTexts(const Kit_AnnotationTextList& texts, MbdDimensionText& out);
