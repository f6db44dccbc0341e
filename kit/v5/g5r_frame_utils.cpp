/*
 * Small helpers for the reader: entity type names, identifier comparison, a keyed sort, point
 * distance, record padding and two text blocks for the trace. Each block has a builder that only
 * returns its lines and a second function that prints them through PrintLines, so the text can be
 * had without writing to the trace. The statistics block takes its names from the type table here.
 */
#include "kit/v5/g5r_frame_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/model/kit_trace.h"
#include "kit/v5/g5r_base_reader.h"

namespace {

struct TypeName {
    std::int32_t type;
    const char* name;
};

// Searched from the front, so the ascending order is not needed for the lookup. Type -1 has a row
// and yields its unknown-type name, whereas a number without a row yields an empty string.
constexpr TypeName kTypeNames[] = {
    {-1, "CATIAV5_UNKNOWN_TYPE"},
    {10, "CATIAV5_POINT"},
    {11, "CATIAV5_POINT_ON_CURVE"},
    {12, "CATIAV5_POINT_ON_SURFACE"},
    {13, "CATIAV5_MACROPOINT"},
    {14, "CATIAV5_POINT_ON_EDGE_CURVE"},
    {100, "CATIAV5_LINE"},
    {101, "CATIAV5_CIRCLE"},
    {102, "CATIAV5_ELLIPSE"},
    {105, "CATIAV5_HELIX"},
    {110, "CATIAV5_PROCCURVE"},
    {120, "CATIAV5_SPLINECURVE"},
    {130, "CATIAV5_NURBSCURVE"},
    {150, "CATIAV5_PLINE"},
    {151, "CATIAV5_PCIRCLE"},
    {152, "CATIAV5_PELLIPSE"},
    {153, "CATIAV5_PPARABOLA"},
    {154, "CATIAV5_PHYPERBOLA"},
    {155, "CATIAV5_PCURVEEQUATION"},
    {160, "CATIAV5_PSPLINE"},
    {170, "CATIAV5_PNURBSCURVE"},
    {191, "CATIAV5_INTCURVE"},
    {192, "CATIAV5_SIMCURVE"},
    {193, "CATIAV5_MERGEDCURVE"},
    {200, "CATIAV5_PLANE"},
    {201, "CATIAV5_CYLINDER"},
    {202, "CATIAV5_CONE"},
    {203, "CATIAV5_SPHERE"},
    {204, "CATIAV5_TORUS"},
    {210, "CATIAV5_TABULATEDCYLINDER"},
    {211, "CATIAV5_REVOLUTIONSURFACE"},
    {212, "CATIAV5_SWEEPSURFACE"},
    {214, "CATIAV5_OFFSETSURFACE"},
    {215, "CATIAV5_PROCOFFSETSURFACE"},
    {216, "CATIAV5_GENERICFILLETSURFACE"},
    {231, "CATIAV5_NURBSSURFACE"},
    {239, "CATIAV5_DIRECTIONALSURFACE"},
    {241, "CATIAV5_FILLETSURFACE"},
    {242, "CATIAV5_DRAFTSURFACE"},
    {243, "CATIAV5_GENERICRULEDSURFACE"},
    {244, "CATIAV5_CHAMFERSURFACE"},
    {245, "CATIAV5_NONLINEARTRANSFOSURFACE"},
    {246, "CATIAV5_LINEARTRANSFOSURFACE"},
    {247, "CATIAV5_SWEEPSEGMENTSURFACE"},
    {251, "CATIAV5_SPECSURFACE"},
    {400, "CATIAV5_CLOUDBODY"},
    {401, "CATIAV5_CLOUDPOINTS"},
    {404, "CATIAV5_CLOUDTRIANGLES"},
    {420, "CATIAV5_CLOUDVERTICES"},
    {500, "CATIAV5_BODY"},
    {502, "CATIAV5_WIRE"},
    {504, "CATIAV5_VERTEX_IN_FACE"},
    {510, "CATIAV5_VERTEX"},
    {511, "CATIAV5_EDGE"},
    {512, "CATIAV5_FACE"},
    {513, "CATIAV5_VOLUME"},
    {520, "CATIAV5_SHELL"},
    {521, "CATIAV5_LOOP"},
    {524, "CATIAV5_VERTEX_IN_VOLUME"},
    {525, "CATIAV5_LUMP"},
};

}  // namespace

std::string g5r_EntityTypeName(std::int32_t type)
{
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return {};
}

int g5r_uuid_equal(const std::uint8_t* a, const std::uint8_t* b)
{
    // Both arrays must hold at least 16 bytes, as no length is passed in.
    return std::equal(a, a + 16, b) ? 1 : 0;
}

void g5r_sort_range(int first, int last, std::vector<g5r_KeyedItem*>& table)
{
    // Signed on purpose of the clamping: an empty table gives last = -1, which the test below
    // turns into a plain return. With 5 items, a range of -2 to 9 becomes 0 to 4.
    const int count = static_cast<int>(table.size());
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first >= last) {
        return;
    }
    // last is inclusive, hence the + 1 for the end iterator. The comparison reads the key through
    // each pointer, so no entry in the range may be null. Items with equal keys keep their order.
    std::stable_sort(
        table.begin() + first, table.begin() + last + 1,
        [](const g5r_KeyedItem* x, const g5r_KeyedItem* y) { return x->key < y->key; });
}

double g5r_point_distance(const double a[3], const double b[3])
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::int32_t g5r_cgm_version_padding(std::int32_t version, std::int32_t base, int option)
{
    // The ranges tested here do not overlap, so the order of the tests does not affect the result.
    // With base 10, version 5 gives 35, versions 12 and 207 give 23, and version 20 gives 10.
    if (version == 4 || version == 5) {
        return base + 25;
    }
    if ((version >= 6 && version <= 19) || version == 207) {
        return base + 13;
    }
    if (version == 20 || (version >= 208 && version <= 210)) {
        return base;
    }
    // These versions have no padding, whatever the base and the option.
    if (version >= 0 && version <= 3) {
        return 0;
    }
    // Reached by negative versions, 21 to 206 and those above 210; only here does the option
    // count.
    return option == 1 ? base : 0;
}

std::int32_t g5r_cgm_skip_version_padding(Pcatiav5r::Binary::BaseReader& cursor,
                                          std::int32_t version, std::int32_t base, int option)
{
    const std::int32_t count = g5r_cgm_version_padding(version, base, option);
    cursor.Skip(count);
    return count;
}

namespace {

constexpr const char* kStatisticsRule =
    "\t********************************************************************";

void PrintLines(const std::vector<std::string>& lines)
{
    // Adds the line end itself, so a line that already ends in one is followed by a blank line in
    // the trace.
    for (const std::string& line : lines) kit_trace_print((line + "\n").c_str());
}

}  // namespace

std::vector<std::string> g5r_entity_statistics_lines(std::span<const std::int32_t> counters)
{
    std::vector<std::string> lines = {kStatisticsRule, "\t\t\t\t\t\t\tLIST OF V5 ENTITIES :"};
    // 601 covers types 0 to 600; a longer span has its remaining counters ignored, a shorter one
    // ends the loop early.
    const std::size_t types = std::min<std::size_t>(counters.size(), 601);
    for (std::size_t type = 0; type < types; ++type) {
        if (counters[type] == 0) continue;
        char line[96];
        // The widths are minimums, not limits. The longest line has 11 characters of count, 12 of
        // fixed text and a 31-character name, 54 in all, which fits the buffer. A type without a
        // name still gets its line, with blanks in the name column.
        std::snprintf(line, sizeof line, "%5d entitie(s) %30s", counters[type],
                      g5r_EntityTypeName(static_cast<std::int32_t>(type)).c_str());
        lines.emplace_back(line);
    }
    lines.push_back(std::string(kStatisticsRule) + "\n");
    return lines;
}

void g5r_log_entity_statistics(std::span<const std::int32_t> counters)
{
    PrintLines(g5r_entity_statistics_lines(counters));
}

std::vector<std::string> g5r_file_properties_lines(const g5r_FileProperties* properties)
{
    std::vector<std::string> lines = {
        "\n  ************************ V5 File Properties ************************"};
    // Null and empty differ: null leaves just the two frame lines, while an empty list also prints
    // a count of 0. Properties appear in list order, repeated names included.
    if (properties != nullptr) {
        lines.push_back("    Number of properties = " + std::to_string(properties->size()));
        for (const auto& [name, value] : *properties) {
            lines.push_back("      " + name + " = " + value);
        }
    }
    lines.emplace_back("  ********************** End of File Properties **********************\n");
    return lines;
}

void g5r_DumpFileProperties(const g5r_FileProperties* properties)
{
    PrintLines(g5r_file_properties_lines(properties));
}
