// The caption band above the pages of the settings sheet: the shown page's
// caption over a background that darkens from the button face at the right
// to black at the left, with the logo text at the right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CPrefsStatic {
public:
    // The band paints the static control `id` of `dialog`.
    CPrefsStatic(rivu::ui::Dialog& dialog, int id);

    void SetFontName(std::string name) { font_name_ = std::move(name); }
    void SetFontHeight(int height) { font_height_ = height; }
    void SetFontWeight(int weight) { font_weight_ = weight; }
    void SetTextColour(std::uint32_t colour) { text_colour_ = colour; }
    void SetLogoText(std::string text) { logo_text_ = std::move(text); }
    const std::string& FontName() const { return font_name_; }
    int FontHeight() const { return font_height_; }
    int FontWeight() const { return font_weight_; }
    std::uint32_t TextColour() const { return text_colour_; }
    const std::string& LogoText() const { return logo_text_; }

    // The caption; setting it repaints the band.
    void SetWindowText(std::string text);
    std::string WindowText() const { return dialog_.Text(id_); }

    // The first paint builds the background for the control's width; later
    // paints reuse it.
    void Paint();
    // The colour of each column of the background, empty before the first
    // paint.
    const std::vector<std::uint32_t>& Background() const { return background_; }
    int PaintCount() const { return paints_; }
    int BackgroundBuilds() const { return builds_; }

private:
    rivu::ui::Dialog& dialog_;
    int id_;
    std::string font_name_;
    int font_height_ = 12;
    int font_weight_ = 400;
    std::uint32_t text_colour_;
    std::string logo_text_;
    std::vector<std::uint32_t> background_;
    int paints_ = 0;
    int builds_ = 0;
};

// The background of a band `width` pixels wide, column by column from the
// left, as Windows colour values (0x00BBGGRR): stripes of max(1, width/128)
// columns from the right edge, the k-th at t = k * stripe taking each
// component v of `face` to v - t*t*v / (width*width), and black left of the
// last stripe.
std::vector<std::uint32_t> CaptionBandGradient(int width, std::uint32_t face);
