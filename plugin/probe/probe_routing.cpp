/*
 * Writes the runs held in the routable state as indented text: a headline for each run, then its
 * segments, then its ends. PrintRoutingRuns does the walking and printing, while the helpers
 * before it turn a display mode, a section, a node or an end into a piece of that text. The state
 * is only read, so the listing must be made while the runs are still held there.
 */
#include "plugin/probe/probe_routing.h"

#include <string>

#include "kit/assembly/g5r_routable_model.h"
#include "kit/assembly/g5r_routable_reader.h"

namespace {

// An empty string padded to a width of 2 * depth gives the spaces: six for depth 3, none for depth
// 0.
void Indent(std::FILE* out, int depth) { std::fprintf(out, "%*s", 2 * depth, ""); }

// Any mode other than the two named ones, an unknown value included, reads as hidden.
const char* Display(std::int32_t mode)
{
    switch (mode) {
        case g5r_kPipingTube:
            return "tube";
        case g5r_kPipingCentreLine:
            return "centre line";
        default:
            return "hidden";
    }
}

std::string Section(const g5r_RoutableSection* section)
{
    if (section == nullptr) return "no section";
    char text[160];
    switch (section->GetSectionType()) {
        case g5r_kRoutableRound:
            std::snprintf(text, sizeof text, "round, outside diameter %g", section->m_outsideSize);
            return text;
        case g5r_kRoutableRect:
        case g5r_kRoutableRadiusCorner:
        case g5r_kRoutableDoubleRidge:
        case g5r_kRoutableFlatOval: {
            // Indexed by the section type itself, so the four types handled here must have the
            // values 1 to 4 in this order; entry 0 only fills the gap.
            static const char* const names[] = {"", "rectangular", "radius corner", "double ridge",
                                                "flat oval"};
            // The width is held by the rectangular base class only; an object that is not of that
            // class prints -1 as its width.
            const auto* rect = dynamic_cast<const g5r_RoutableRectBaseSection*>(section);
            std::snprintf(text, sizeof text, "%s, outside %g x %g",
                          names[section->GetSectionType()], section->m_outsideSize,
                          rect != nullptr ? rect->m_outsideWidth : -1.0);
            return text;
        }
        default:
            return "section of unknown kind";
    }
}

std::string Node(const g5r_RoutableNode* node)
{
    if (node == nullptr) return "(none)";
    std::string text = "node " + std::to_string(node->m_key);
    Kit_pnt at;
    char buffer[120];
    // The position is looked up by the node's key, and 0 means it was found; otherwise the
    // coordinates are not used.
    if (g5r_routable_node_coordinates(node->m_key, at) == 0) {
        std::snprintf(buffer, sizeof buffer, " at (%g, %g, %g)", at.x, at.y, at.z);
        text += buffer;
    } else {
        text += " (no position)";
    }
    if (node->m_turnRadius > 0.0) {
        std::snprintf(buffer, sizeof buffer, ", bend radius %g", node->m_turnRadius);
        text += buffer;
    }
    return text;
}

// What an end of the run is attached to: the product instance owning the
// connector that places the end node, or why there is none.
std::string End(const g5r_RoutableRunEnd& end)
{
    std::string text = "end node " + std::to_string(end.node);
    // The connector is tested before the instance because the second message names the connector's
    // number.
    if (end.connector < 0) return text + ": no connector, routes no part";
    if (end.instance < 0)
        return text + ": connector " + std::to_string(end.connector) +
               " is owned by no product instance, part not resolved";
    return text + " routes instance \"" + end.instanceName.Utf8() + "\" (object " +
           std::to_string(end.instance) + ", by connector " + std::to_string(end.connector) + ")";
}

}  // namespace

void PrintRoutingRuns(int depth, std::FILE* out)
{
    const g5r_RoutableState& state = g5r_routable_state();
    if (!state.created) return;
    for (const auto& [id, held] : state.runs) {
        const g5r_Piping* run = held.get();
        if (run == nullptr) continue;
        Indent(out, depth);
        std::fprintf(out, "run %d \"%s\": %s, %s, %zu segment%s\n", id, run->m_name.Utf8().c_str(),
                     Display(run->m_displayMode), run->m_closed ? "closed" : "open",
                     run->m_segments.size(), run->m_segments.size() == 1 ? "" : "s");
        for (const g5r_RoutableSegment* segment : run->m_segments) {
            // An empty entry gets no line but is still counted in the headline, which takes the
            // size of the list.
            if (segment == nullptr) continue;
            Indent(out, depth + 1);
            std::fprintf(out, "segment %u: %s -> %s; %s\n", segment->m_key,
                         Node(segment->m_firstNode).c_str(), Node(segment->m_secondNode).c_str(),
                         Section(segment->m_section).c_str());
        }
        for (const g5r_RoutableRunEnd& end : run->m_ends) {
            Indent(out, depth + 1);
            std::fprintf(out, "%s\n", End(end).c_str());
        }
    }
}
