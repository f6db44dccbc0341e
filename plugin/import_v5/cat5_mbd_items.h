// The model-based-definition items as the add-in is given them: one item per
// chain of annotations, with its host entities, text position and
// attachment point, texts, dimension values and tolerance frames; and the
// fixed order in which an item is handed over.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_records.h"
#include "platform/mbd_addin/mbd_addin_api.h"

struct MbdAddinFunctionTable;

// One row of a tolerance frame: its value, up to 2 modifiers and up to 3
// datums (further ones are ignored).
struct MbdControl {
    struct Modifier {
        int code = 0;
        std::string text;
    };
    struct Datum {
        std::string text;
        int modifier = 0;
    };
    static constexpr std::size_t kMaxModifiers = 2;
    static constexpr std::size_t kMaxDatums = 3;

    std::string value;
    std::vector<Modifier> modifiers;
    std::vector<Datum> datums;

    void AddModifier(int code, const std::string& text);
    void AddDatum(const std::string& text, int modifier);
    // The value, then for each modifier its font character and its text.
    std::string GetText() const;
    // The datum's text followed by the font character of its modifier (none
    // for code 0, no modifier); empty past the last datum.
    std::string GetDatumText(std::size_t i) const;
};

struct MbdFrame {
    int symbol = 0;  // GD&T symbol code of the characteristic
    std::vector<MbdControl> controls;
};

struct MbdDimensionEntry {
    std::string value;
    std::string upper;
    std::string lower;
    std::string extra;  // after the value, with a blank
    int symbol = 0;     // prefix symbol code
    int multiplier = 0;
};

// Item kinds as the add-in takes them.
enum MbdItemKind : int {
    kMbdItemTolerance = 0,  // geometrical tolerance or roughness
    kMbdItemDatum = 1,
    kMbdItemDatumTarget = 2,
    kMbdItemDimension = 3,
    kMbdItemDimensionKind1 = 4,
    kMbdItemNote = 5,  // handed over as kind 0
};

struct MbdItem {
    std::string note_text;
    std::vector<std::string> lines;
    std::string name;
    int kind = kMbdItemTolerance;
    int addin_kind = kMbdItemTolerance;
    long group = -1;
    std::vector<db_list_ent_type*> entities;
    double position[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    std::string datum_label;
    std::string target_label;
    std::string roughness_first;
    std::string roughness_second;
    std::vector<MbdFrame> frames;
    std::vector<MbdDimensionEntry> dimensions;

    void SetKind(int item_kind);
    // Without "\par" and trailing blanks; a blank line becomes " ".
    void AddLine(const std::string& text);
    bool HasRoughness() const { return !roughness_first.empty() || !roughness_second.empty(); }
    int ControlCount() const;

    // Hands the item to the add-in in the fixed order; each call is skipped
    // when the table lacks its function. The item's handle (0 when the add-in
    // gave none).
    MbdHandle Finish(const MbdAddinFunctionTable& table) const;
    void SendTargets(const MbdAddinFunctionTable& table, MbdHandle handle) const;
    void SendCommonData(const MbdAddinFunctionTable& table, MbdHandle handle) const;
    void SendMbdData(const MbdAddinFunctionTable& table, MbdHandle handle) const;
    void SendDimensions(const MbdAddinFunctionTable& table, MbdHandle handle) const;
    void SendFrames(const MbdAddinFunctionTable& table, MbdHandle handle) const;
};

// Trailing zeros of a decimal fraction cut ("10.200" -> "10.2", "3.000" ->
// "3"); whole numbers and texts that are not numbers stay as they are.
std::string mbd_TrimZeros(const std::string& text);
