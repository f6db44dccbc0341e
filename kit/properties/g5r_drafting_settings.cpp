/*
 * Turns the parameter tree of a drafting standard into the typed settings that the document
 * context keeps. Each g5r_read_ function fetches the shared root, runs the matching builder and
 * stores what it returns. A builder collects nodes by type, name or path and copies the values it
 * knows into plain structs, so an entry the tree lacks leaves the struct's starting value. The
 * root must be set before a reader runs. Numerical display also needs the drawing's spec stream,
 * which names the set to make current.
 */
#include "kit/properties/g5r_drafting_settings.h"

#include <array>

#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_std_tree.h"
#include "kit/spec/g5r_drafting_standard.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

namespace {

constexpr std::int32_t kDrawingSpecStream = 9;

// Null when the table has no entry of that name. The Take functions below then leave the caller's
// field untouched, so the field must hold its default before the call.
const g5r_StdEntry* Entry(const g5r_StdTable& table, const char* name)
{
    return g5r_std_table_find_entry(&table, Kit_string(name));
}

void TakeText(const g5r_StdTable& table, const char* name, Kit_string& field)
{
    if (const g5r_StdEntry* entry = Entry(table, name)) entry->values.FirstText(field);
}

void TakeInt(const g5r_StdTable& table, const char* name, std::int32_t& field)
{
    if (const g5r_StdEntry* entry = Entry(table, name)) entry->values.FirstInt(field);
}

void TakeDouble(const g5r_StdTable& table, const char* name, double& field)
{
    if (const g5r_StdEntry* entry = Entry(table, name)) entry->values.FirstDouble(field);
}

// A flag that is 1 unless the entry holds a value other than 1.
void TakeFlag(const g5r_StdTable& table, const char* name, std::uint8_t& field)
{
    // The stored flag is the reverse of the entry's number: an entry of 1 stores 0, an entry of 0
    // or 2 stores 1. A missing entry, or one without an integer, keeps the field as it was.
    std::int32_t value = 1;
    const g5r_StdEntry* entry = Entry(table, name);
    if (entry != nullptr && entry->values.FirstInt(value)) field = value != 1 ? 1 : 0;
}

g5r_NumericalDisplay NumericalDisplayOf(const g5r_StdTable& table)
{
    g5r_NumericalDisplay display;
    TakeText(table, "Name", display.name);
    TakeInt(table, "NDType", display.NDType);
    TakeInt(table, "NDUnit", display.NDUnit);
    TakeDouble(table, "NDGlobFact", display.NDGlobFact);
    TakeFlag(table, "NDFinZer", display.NDFinZer);
    TakeFlag(table, "NDNulFac_2", display.NDNulFac_2);
    return display;
}

// Pairs an entry name with the member it fills, so that one loop can read all the integer
// tolerance entries; a further entry needs one more row in the table below.
struct IntField {
    const char* name;
    std::int32_t g5r_TolDisplay::*field;
};
// The same pairing for doubles, kept apart because a member pointer is bound to one field type.
struct DoubleField {
    const char* name;
    double g5r_TolDisplay::*field;
};

constexpr IntField kTolInts[] = {
    {"TolType", &g5r_TolDisplay::TolType},         {"TolSepar_1", &g5r_TolDisplay::TolSepar_1},
    {"TolSepar_2", &g5r_TolDisplay::TolSepar_2},   {"TolSepTo_1", &g5r_TolDisplay::TolSepTo_1},
    {"TolSepTo_2", &g5r_TolDisplay::TolSepTo_2},   {"TolSepTo_3", &g5r_TolDisplay::TolSepTo_3},
    {"TolTrailing", &g5r_TolDisplay::TolTrailing}, {"TolFractLine", &g5r_TolDisplay::TolFractLine},
    {"TolPtOnValue", &g5r_TolDisplay::TolPtOnValue},
    {"TolAnchorPt", &g5r_TolDisplay::TolAnchorPt},
    {"TolMergeSame", &g5r_TolDisplay::TolMergeSame},
    {"TolShowNull", &g5r_TolDisplay::TolShowNull},
};
constexpr DoubleField kTolDoubles[] = {
    {"TolSymbolH", &g5r_TolDisplay::TolSymbolH}, {"TolIntX", &g5r_TolDisplay::TolIntX},
    {"TolIntY", &g5r_TolDisplay::TolIntY},       {"TolExtX", &g5r_TolDisplay::TolExtX},
    {"TolExtY", &g5r_TolDisplay::TolExtY},       {"TolScale", &g5r_TolDisplay::TolScale},
};

// Index in g5r_DrwStyleValues::values of each size the standard names.
constexpr std::array<const char*, g5r_DrwStyleValues::kCount> kSizeNames = {
    "SYMBArrowSide",         "SYMBArrowAngle",
    "SYMBClosedArrowSide",   "SYMBClosedArrowAngle",
    "SYMBFilledArrowSide",   "SYMBFilledArrowAngle",
    "SYMBSymetricArrowSide", "SYMBSymetricArrowAngle",
    "SYMBSlashLength",       "SYMBCircleDiameter",
    "SYMBFilledCircleDiameter", "SYMBSymetricCircleDiameter",
    "SYMBCrossCircleDiameter", "SYMBTriangleSide",
    "SYMBFilledTriangleSide", "SYMBPlusHeight",
    "SYMBCrossSide",         "SYMBReverseLimit",
    "TXTLeaderLeftTail",     "TXTLeaderRightTail",
    "TXTLeaderVertSpace",    "TXTLeaderGap",
    "TXTThickness",
};

struct SymbolCode {
    const char* name;
    std::int32_t code;
};
// The codes have gaps (2 is followed by 14), so a code is not a position in this table. Rows may
// stand in any order as long as the names stay distinct.
constexpr SymbolCode kSymbolCodes[] = {
    {"Slash", 0},           {"Cross", 1},          {"Plus", 2},
    {"SimpleArrow", 14},    {"ClosedArrow", 16},   {"FilledArrow", 17},
    {"Circle", 19},         {"FilledCircle", 20},  {"CrossCircle", 21},
    {"WhiteFilledSquare", 22}, {"BlackFilledSquare", 23}, {"Triangle", 24},
    {"FilledTriangle", 25}, {"DoubleArrow", 30},   {"WaveArrow", 31},
    {"DoubleFilledArrow", 32},
};

// The standard's name that the drawing's "DrwStandard" object names, read
// from the drawing spec stream; empty when any step is missing. The spec
// reader current before is current again afterwards.
Kit_string DrawingStandardName()
{
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kDrawingSpecStream);
    if (stream == nullptr) return Kit_string();
    // Selecting the drawing's reader changes state shared with the rest of the read. The old
    // reader is noted first and put back below even when the selection fails, so a caller in the
    // middle of another spec stream can go on.
    G5r_SpecReader* previous = g5r_spec_current_reader();
    Kit_string name;
    if (g5r_spec_select_reader(stream->id, -1) == 0) name = g5r_drw_get_standard_name();
    g5r_spec_state().current = previous;
    return name;
}

}  // namespace

std::optional<std::vector<g5r_NumericalDisplaySet>> g5r_numerical_display_build(
    const g5r_StdNode* root)
{
    // The collector takes a non-const root, hence the const_cast; the nodes found are read here
    // and not changed.
    std::vector<g5r_StdNode*> nodes;
    g5r_std_collect_by_type(const_cast<g5r_StdNode*>(root), Kit_string("NumericalDisplay"), nodes);
    if (nodes.empty()) return std::nullopt;
    // Index 0 is reserved for "NONE", which makes 0 a valid fallback index in any list returned. A
    // tree with two "NumericalDisplay" nodes gives three sets, the real ones at 1 and 2.
    std::vector<g5r_NumericalDisplaySet> sets(1);
    sets.front().name = Kit_string("NONE");
    for (const g5r_StdNode* node : nodes) {
        g5r_NumericalDisplaySet set;
        const auto& tables = node->values.tables;
        // The set is named after its first table, and that name is what
        // g5r_numerical_display_current_of compares. If the node is of another kind or its first
        // table is null, the name stays at its default while the tables that exist are still
        // added.
        if (node->values.kind == g5r_StdKind::Table && !tables.empty() && tables.front())
            set.name = tables.front()->name;
        for (const auto& table : tables)
            if (table) set.list.push_back(NumericalDisplayOf(*table));
        sets.push_back(std::move(set));
    }
    return sets;
}

std::size_t g5r_numerical_display_current_of(const std::vector<g5r_NumericalDisplaySet>& sets,
                                             const Kit_string& standardName)
{
    if (standardName.IsNull()) return 0;
    // For a standard named "X" the key is "drafting:X.NumericalDisplay". With that name at index 2
    // of the sets the result is 2; the loop runs on after a match, so a second set of the same
    // name would win.
    const Kit_string key = Kit_string("drafting:") + standardName + Kit_string(".NumericalDisplay");
    std::size_t current = 0;
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (sets[i].name == key) current = i;
    return current;
}

std::vector<g5r_TolDisplay> g5r_tolerance_display_build(const g5r_StdNode* root)
{
    std::vector<g5r_TolDisplay> list;
    std::vector<g5r_StdNode*> nodes;
    g5r_std_collect_by_type(const_cast<g5r_StdNode*>(root), Kit_string("ToleranceDisplay"), nodes);
    for (const g5r_StdNode* node : nodes) {
        for (const auto& table : node->values.tables) {
            // The tables of all the nodes go into one flat list and a null table adds nothing, so
            // a position in the list need not match a position in the tree.
            if (!table) continue;
            g5r_TolDisplay display;
            TakeText(*table, "Name", display.name);
            for (const IntField& f : kTolInts) TakeInt(*table, f.name, display.*(f.field));
            for (const DoubleField& f : kTolDoubles) TakeDouble(*table, f.name, display.*(f.field));
            list.push_back(std::move(display));
        }
    }
    return list;
}

std::int32_t g5r_dress_up_symbol_code(const Kit_string& name)
{
    for (const SymbolCode& symbol : kSymbolCodes)
        if (name == Kit_string(symbol.name)) return symbol.code;
    return 0;
}

g5r_DressUpSymbols g5r_dress_up_symbols_build(const g5r_StdNode* root)
{
    g5r_DressUpSymbols symbols;
    std::vector<g5r_StdNode*> nodes;
    g5r_std_collect_by_path(const_cast<g5r_StdNode*>(root), Kit_string("DressUp.Symbols"), nodes);
    // The path has to lead to exactly one node. With none or several the map is returned empty
    // instead of mixing the symbols of different nodes.
    if (nodes.size() != 1) return symbols;
    for (const auto& symbol : nodes.front()->children) {
        std::map<Kit_string, Kit_Val> attributes;
        attributes[Kit_string("Name")] = Kit_Val(symbol->name);
        // An attribute without a double is left out: the standard gives
        // every one a size.
        for (const auto& attribute : symbol->children) {
            double value = 0.0;
            if (attribute->values.FirstDouble(value)) attributes[attribute->name] = Kit_Val(value);
        }
        // The assignment replaces, so of two symbols with the same code the later one is kept.
        // "Circle" ends up under key 19 with its name and its numeric attributes.
        symbols[g5r_dress_up_symbol_code(symbol->name)] = std::move(attributes);
    }
    return symbols;
}

std::optional<g5r_DrwStyleValues> g5r_dim_symbol_sizes_build(const g5r_StdNode* root)
{
    std::vector<g5r_StdNode*> nodes;
    g5r_std_collect_by_name(const_cast<g5r_StdNode*>(root), Kit_string("Dimension"), nodes);
    if (nodes.size() != 1) return std::nullopt;
    g5r_DrwStyleValues sizes;
    for (const auto& child : nodes.front()->children) {
        double value = 0.0;
        if (!child->values.FirstDouble(value)) continue;
        // The position of a name in kSizeNames is the index of its value: "SYMBSlashLength" is the
        // ninth name, so its size goes to values[8]. Moving a name there would move the size too.
        // Names not in the table are ignored.
        for (std::size_t i = 0; i < kSizeNames.size(); ++i)
            if (child->name == Kit_string(kSizeNames[i])) sizes.values[i] = static_cast<float>(value);
    }
    return sizes;
}

int g5r_read_numerical_display()
{
    const g5r_StdNode* root = g5r_drafting_standards_root();
    if (root == nullptr) return 0;
    std::optional<std::vector<g5r_NumericalDisplaySet>> sets = g5r_numerical_display_build(root);
    // Without any set neither the list nor the current display in the document context is touched;
    // the result is still 1 because the tree exists.
    if (!sets) return 1;
    // The index must be worked out before the list is moved away on the next line. The current
    // display is then a pointer into the stored list, not into the local one, which would be gone
    // after the return.
    const std::size_t current = g5r_numerical_display_current_of(*sets, DrawingStandardName());
    g5r_doc_set_numerical_display_list(std::move(sets));
    if (const auto* stored = g5r_doc_get_numerical_display_list())
        g5r_doc_set_numerical_display(&(*stored)[current]);
    return 1;
}

int g5r_read_tolerance_display()
{
    const g5r_StdNode* root = g5r_drafting_standards_root();
    if (root == nullptr) return 0;
    // Unlike the numerical displays, an empty list is stored as well.
    g5r_doc_set_tolerance_display_list(g5r_tolerance_display_build(root));
    return 1;
}

int g5r_read_dress_up_symbols()
{
    const g5r_StdNode* root = g5r_drafting_standards_root();
    if (root == nullptr) return 0;
    g5r_doc_set_dress_up_symbols(g5r_dress_up_symbols_build(root));
    return 1;
}

int g5r_read_dim_symbol_sizes()
{
    const g5r_StdNode* root = g5r_drafting_standards_root();
    if (root == nullptr) return 0;
    // Without exactly one "Dimension" node nothing is stored, so the context keeps the sizes it
    // had.
    if (std::optional<g5r_DrwStyleValues> sizes = g5r_dim_symbol_sizes_build(root))
        g5r_doc_set_dim_symbol_sizes(std::move(sizes));
    return 1;
}

int g5r_drafting_get_roughness_leader_anchor(const Kit_string& standardName, bool& result)
{
    result = false;
    const g5r_StdNode* root = g5r_drafting_standards_root();
    if (root == nullptr) return kitErrorNullPointer;
    std::vector<g5r_StdNode*> nodes;
    g5r_std_collect_by_path(const_cast<g5r_StdNode*>(root),
                            standardName +
                                Kit_string(".Annotation.Roughness.LeaderAnchorAccordingToStandard"),
                            nodes);
    std::pair<Kit_string, std::int32_t> value;
    // Of several matching nodes the first decides. A text and integer pair holding 2 gives true;
    // another integer, no pair or no node gives false, still with status 0.
    result = !nodes.empty() && nodes.front()->values.FirstTextInt(value) && value.second == 2;
    return 0;
}
