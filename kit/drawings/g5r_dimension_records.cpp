#include "kit/drawings/g5r_dimension_records.h"

#include <cmath>
#include <cstddef>

#include "kit/drawings/g5r_drawing_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

constexpr double kInch = 25.4;
// Codes from here on select the standard's own numerical displays.
constexpr int kFirstStandardNumerical = 15;
// Tolerance codes above this select the standard's tolerance displays.
constexpr int kLastBuiltInTolerance = 23;
constexpr int kPointSeparator = 11;
// The built-in rows leave the separator as it was.
constexpr int kKeepSeparator = -1;

struct BuiltInFormat {
    int unit;
    double factor;
    std::uint8_t finalZeros;
    std::uint8_t leadingZeros;
    int separator;
};

// Numerical display codes 0-14 (and every negative code: the last row).
BuiltInFormat BuiltIn(int code)
{
    switch (code) {
    case 2: return {1, 1.0, 0, 1, kKeepSeparator};
    case 3: return {5, kInch, 1, 0, kPointSeparator};
    case 4: case 11: return {5, kInch, 0, 1, kPointSeparator};
    case 5: return {1, 1.0, 1, 1, kPointSeparator};
    case 6: case 13: return {10, 1.0, 0, 1, kPointSeparator};
    case 7: return {10, 1.0, 0, 1, kKeepSeparator};
    case 8: return {10, 1.0, 1, 0, kPointSeparator};
    case 9: return {8, 1.0, 0, 1, kPointSeparator};
    case 12: return {7, 1.0, 0, 1, kPointSeparator};
    case 14: return {6, kInch, 0, 0, kPointSeparator};
    default: return {1, 1.0, 0, 1, kPointSeparator};
    }
}

// The trailing-zeros mode of a built-in tolerance display (code 23 or less).
int ToleranceTrailing(int code)
{
    if (code <= 0)
        return 0;
    switch (code) {
    case 1: case 3: case 5: case 6: case 10: case 11: case 23: return 2;
    default: return 1;
    }
}

// The least k with step 10^k >= 1, counted up to 14; 2 otherwise. Steps
// such as 0.001 come out a hair below 1 after the multiplications.
int Decimals(double step)
{
    double scaled = step;
    for (int k = 0; k <= 14; ++k) {
        if (scaled >= 1.0 - 1e-9)
            return k;
        scaled *= 10.0;
    }
    return 2;
}

}  // namespace

g5r_DimensionRecord*& g5r_dim_current_record()
{
    return g5r_drawing_state().currentDimension;
}

int g5r_dim_get_display_settings(int which, g5r_NumericalDisplay& numerical,
                                 g5r_TolDisplay& tolerance, double& unitFactor, int& decimals,
                                 int part)
{
    unitFactor = 1.0;
    decimals = 2;
    numerical.NDUnit = 1;
    numerical.NDFinZer = 1;
    int code = 0;
    int toleranceCode = 0;
    double precision = 0.01;
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (record && (which == 0 || which == 1)) {
        code = static_cast<int>(record->Value(which).displayCode);
        precision = record->Value(which).precision;
        toleranceCode = record->Tolerance(which).displayCode;
        // The two values of a chamfer have their own precisions; the second
        // its own display code too.
        if (which == 0 && part == 0) {
            precision = record->chamferFormat.precision1;
        } else if (which == 0 && part != -1) {
            code = static_cast<int>(record->chamferFormat.displayCode2);
            precision = record->chamferFormat.precision2;
        }
    }
    if (code >= kFirstStandardNumerical) {
        const g5r_NumericalDisplaySet* set = g5r_doc_get_numerical_display();
        const auto index = static_cast<std::size_t>(code - kFirstStandardNumerical);
        // An entry past the table is taken as no entry.
        if (set && index < set->list.size()) {
            const g5r_NumericalDisplay& entry = set->list[index];
            unitFactor = (entry.NDUnit == 2 ? kInch : 1.0) * entry.NDGlobFact;
            numerical = entry;
        }
    } else {
        const BuiltInFormat row = BuiltIn(code);
        numerical.NDUnit = row.unit;
        numerical.NDFinZer = row.finalZeros;
        numerical.NDNulFac_2 = row.leadingZeros;
        if (row.separator != kKeepSeparator)
            numerical.separator = row.separator;
        unitFactor = row.factor;
    }
    decimals = Decimals(precision);
    if (toleranceCode > kLastBuiltInTolerance) {
        const g5r_TolDisplay* entry =
            g5r_doc_get_tolerance_display(toleranceCode - kLastBuiltInTolerance - 1);
        if (entry)
            tolerance = *entry;
    } else {
        tolerance.TolTrailing = ToleranceTrailing(toleranceCode);
    }
    return 0;
}

int g5r_dim_get_display_settings(int which, double& unitFactor, int& decimals, int part)
{
    g5r_NumericalDisplay numerical;
    g5r_TolDisplay tolerance;
    return g5r_dim_get_display_settings(which, numerical, tolerance, unitFactor, decimals, part);
}

int g5r_dim_read_cumulate(const g5r_SpecObject* object, int& out)
{
    out = 0;
    g5r_SpecAttribute* early = nullptr;
    if (g5r_spec_find_attribute(object, "DimensionEarly", early) != 1 ||
        !g5r_spec_attribute_get_value(early, 0, g5r_kValueObjectLink))
        return 0;
    const g5r_SpecObject* instance = g5r_spec_attribute_get_entry(early, 0)->object;
    g5r_SpecAttribute* kind = nullptr;
    if (!instance || g5r_spec_find_attribute(instance, "DimInst", kind) != 1) return 0;
    // Files keep the code as entry 0 of the list that is value 0; a plain
    // integer value 0 is taken as well.
    const g5r_SpecAttribute* list = kind;
    if (g5r_spec_attribute_get_value(kind, 0, g5r_kValueNested))
        list = g5r_spec_attribute_get_entry(kind, 0)->nested.get();
    if (!g5r_spec_attribute_get_value(list, 0, g5r_kValueInteger)) return 0;
    const std::int64_t code = std::int64_t{g5r_spec_attribute_get_entry(list, 0)->integer} + 100;
    g5r_SpecAttribute* cumulated = nullptr;
    const bool cumulate = g5r_spec_find_attribute(instance, "DimCumul", cumulated) == 1;
    // A file's integer near the limit must not wrap.
    const std::int64_t total = code + (cumulate ? 100 : 0);
    if (total > INT32_MAX)
        return 0;
    out = static_cast<int>(total);
    return 1;
}
