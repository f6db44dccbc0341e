#pragma once
// Kit_TextFont and Kit_TextStyle: the font and character metrics of an
// annotation text. Each is a one-word handle owning one record; copies copy
// the record.

#include <memory>

#include "kit/base/kit_string.h"

class Kit_TextFont {
public:
    Kit_TextFont();
    Kit_TextFont(const Kit_TextFont& other);
    Kit_TextFont& operator=(const Kit_TextFont& other);
    ~Kit_TextFont();

    Kit_string& Name();
    const Kit_string& Name() const;
    // Carried and copied with the font only.
    int& Value();
    // The number of the font in the text's font table.
    int& FontNumber();
    int FontNumber() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

class Kit_TextStyle {
public:
    static constexpr double kDefaultCharHeight = 3.5;
    // The width of a character is 0.6 of its height unless set.
    static constexpr double kDefaultWidthRatio = 0.6;
    static constexpr double kUprightSlant = 1.5707963267948966;

    Kit_TextStyle();
    Kit_TextStyle(const Kit_TextStyle& other);
    Kit_TextStyle& operator=(const Kit_TextStyle& other);
    ~Kit_TextStyle();

    Kit_TextFont& GetFont();
    const Kit_TextFont& GetFont() const;
    int& FontNumber();
    // Bit 0 bold, bit 1 italic.
    int& FontStyle();
    int& Attributes();
    double& CharHeight();
    double& CharSpacing();
    double& CharWidth();
    double& LineSpacing();
    // Radians; pi/2 is upright.
    double& Slant();
    double& Ratio();
    // Carried and copied with the style only.
    double& Extra();
    double GetCharHeight() const;
    double GetCharWidth() const;
    double GetCharSpacing() const;
    double GetLineSpacing() const;
    double GetSlant() const;
    double GetRatio() const;
    int GetFontNumber() const;
    // Bit 0 bold, bit 1 italic.
    int GetFontStyle() const;
    int GetAttributes() const;
    bool IsBold() const;
    bool IsItalic() const;
    void SetCharHeight(double height);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
