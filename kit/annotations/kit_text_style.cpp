/*
 * Keeps the font and character metrics of a text in heap records reached through accessors. The
 * non-const accessors hand out references straight into the record, so callers write fields in
 * place and nothing here checks or adjusts the values. Every constructor allocates a record, and
 * the declared copy operations suppress implicit moves, so a std::move copies and m_record is
 * never null. That is why the accessors dereference it without a test.
 */
#include "kit/annotations/kit_text_style.h"

struct Kit_TextFont::Record {
    Kit_string name;
    int value = 0;
    int fontNumber = 0;
};

Kit_TextFont::Kit_TextFont() : m_record(std::make_unique<Record>()) {}

Kit_TextFont::Kit_TextFont(const Kit_TextFont& other)
    : m_record(std::make_unique<Record>(*other.m_record))
{
}

Kit_TextFont& Kit_TextFont::operator=(const Kit_TextFont& other)
{
    // The new record is built before the old one is released, so a copy that throws leaves this
    // font unchanged. References taken earlier from Name() or Value() dangle after the assignment.
    if (this != &other) m_record = std::make_unique<Record>(*other.m_record);
    return *this;
}

// Defaulted here because unique_ptr needs the complete Record to delete it.
Kit_TextFont::~Kit_TextFont() = default;

Kit_string& Kit_TextFont::Name() { return m_record->name; }
const Kit_string& Kit_TextFont::Name() const { return m_record->name; }
int& Kit_TextFont::Value() { return m_record->value; }
int& Kit_TextFont::FontNumber() { return m_record->fontNumber; }
int Kit_TextFont::FontNumber() const { return m_record->fontNumber; }

struct Kit_TextStyle::Record {
    Kit_TextFont font;
    int fontStyle = 0;
    int attributes = 0;
    double charHeight = kDefaultCharHeight;
    double charSpacing = 0.0;
    // Works out as 0.6 * 3.5 = 2.1.
    double charWidth = kDefaultWidthRatio * kDefaultCharHeight;
    double lineSpacing = 0.0;
    double slant = kUprightSlant;
    double ratio = 1.0;
    double extra = 0.0;
};

Kit_TextStyle::Kit_TextStyle() : m_record(std::make_unique<Record>()) {}

Kit_TextStyle::Kit_TextStyle(const Kit_TextStyle& other)
    : m_record(std::make_unique<Record>(*other.m_record))
{
}

Kit_TextStyle& Kit_TextStyle::operator=(const Kit_TextStyle& other)
{
    if (this != &other) m_record = std::make_unique<Record>(*other.m_record);
    return *this;
}

Kit_TextStyle::~Kit_TextStyle() = default;

Kit_TextFont& Kit_TextStyle::GetFont() { return m_record->font; }
const Kit_TextFont& Kit_TextStyle::GetFont() const { return m_record->font; }
// The same integer as GetFont().FontNumber(); the style keeps no font number of its own.
int& Kit_TextStyle::FontNumber() { return m_record->font.FontNumber(); }
int& Kit_TextStyle::FontStyle() { return m_record->fontStyle; }
int& Kit_TextStyle::Attributes() { return m_record->attributes; }
double& Kit_TextStyle::CharHeight() { return m_record->charHeight; }
double& Kit_TextStyle::CharSpacing() { return m_record->charSpacing; }
double& Kit_TextStyle::CharWidth() { return m_record->charWidth; }
double& Kit_TextStyle::LineSpacing() { return m_record->lineSpacing; }
double& Kit_TextStyle::Slant() { return m_record->slant; }
double& Kit_TextStyle::Ratio() { return m_record->ratio; }
double& Kit_TextStyle::Extra() { return m_record->extra; }
double Kit_TextStyle::GetCharHeight() const { return m_record->charHeight; }
double Kit_TextStyle::GetCharWidth() const { return m_record->charWidth; }
double Kit_TextStyle::GetCharSpacing() const { return m_record->charSpacing; }
double Kit_TextStyle::GetLineSpacing() const { return m_record->lineSpacing; }
double Kit_TextStyle::GetSlant() const { return m_record->slant; }
double Kit_TextStyle::GetRatio() const { return m_record->ratio; }
int Kit_TextStyle::GetFontNumber() const { return m_record->font.FontNumber(); }
int Kit_TextStyle::GetFontStyle() const { return m_record->fontStyle; }
int Kit_TextStyle::GetAttributes() const { return m_record->attributes; }
// A font style of 3 is both bold and italic; other bits are ignored.
bool Kit_TextStyle::IsBold() const { return (m_record->fontStyle & 1) != 0; }
bool Kit_TextStyle::IsItalic() const { return (m_record->fontStyle & 2) != 0; }
// Leaves the stored width alone: a default style set to height 5.0 still has width 2.1.
void Kit_TextStyle::SetCharHeight(double height) { m_record->charHeight = height; }
