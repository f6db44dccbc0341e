#include "kit/drawings/g5r_text_block.h"

#include <cmath>
#include <string_view>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

constexpr int kLastFrameType = 22;

void Add(g5r_AttachTable& table, const Kit_pnt& point, const Kit_vec& direction)
{
    g5r_AttachPoint entry;
    entry.point = point;
    entry.direction = direction;
    table.push_back(entry);
}

double ViewScale()
{
    const auto scale = g5r_text_block_services().viewScale;
    return scale ? scale() : 1.0;
}

// The eight attach points of a frame box with their outward directions.
void AddBoxSides(g5r_AttachTable& table, const Kit_OrientedBox& box)
{
    Kit_pnt p[Kit_OrientedBox::kAnchorCount];
    box.GetAnchorPoints(p);
    const Kit_vec x = box.GetXAxis();
    const Kit_vec y = box.GetYAxis();
    const Kit_vec minusX = x * -1.0;
    Add(table, p[0], minusX);
    Add(table, p[6], minusX);
    Add(table, p[8], x);
    Add(table, p[2], x);
    Add(table, p[3], minusX);
    Add(table, p[7], y * -1.0);
    Add(table, p[5], x);
    Add(table, p[1], y);
}

bool EqualsIgnoringCase(const Kit_string& text, std::string_view word)
{
    if (text.len() != static_cast<int>(word.size()))
        return false;
    for (int i = 0; i < text.len(); ++i) {
        char16_t c = text.at(i);
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != static_cast<char16_t>(word[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

const g5r_SpecValue* FirstOf(const g5r_SpecObject* object, const char* name, int kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (!g5r_spec_find_attribute(object, name, attribute) ||
        !g5r_spec_attribute_get_value(attribute, 0, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0);
}

}  // namespace

g5r_TextBlockServices& g5r_text_block_services()
{
    static g5r_TextBlockServices services;
    return services;
}

bool g5r_standard_is_american(const Kit_string& standard)
{
    return EqualsIgnoringCase(standard, "ASME") || EqualsIgnoringCase(standard, "ANSI");
}

int g5r_TextBlock::Build(std::uint8_t flags, g5r_AttachTable& candidates,
                         g5r_EntityTable& geometry, const Kit_SmartPtr<Kit_Annotation>&) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType > kLastFrameType)
        return -1000;
    const Kit_vec x = box.GetXAxis();
    if (frameType != 0 || (flags & 2) != 0) {
        if (frameType == 0 && !g5r_standard_is_american(standard)) {
            // Unframed text: the leader runs on along the bottom edge.
            Add(candidates, box.GetOrigin(), x * -1.0);
            Add(candidates, box.GetOrigin() + x * box.GetWidth(), x);
        } else {
            Kit_pnt p[Kit_OrientedBox::kAnchorCount];
            box.GetAnchorPoints(p);
            Add(candidates, p[3], x * -1.0);
            Add(candidates, p[5], x);
        }
    }
    if ((flags & 1) != 0 && frameType != 0) {
        if (const auto draw = g5r_text_block_services().drawFrame)
            draw(frameType, box, geometry);
    }
    return 0;
}

int g5r_TextBlock::BuildFramedText(int flags, g5r_AttachTable& candidates,
                                   g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType < 0 || frameType > 2)
        return -1000;
    if (flags != 2)
        return 0;
    Kit_pnt p[Kit_OrientedBox::kAnchorCount];
    box.GetAnchorPoints(p);
    const Kit_vec zero(0.0, 0.0, 0.0);
    for (const int code : {0, 6, 8, 2, 3, 7, 5, 1, 4})
        Add(candidates, p[code], zero);
    return 0;
}

int g5r_TextBlock::BuildLeaderText(int flags, g5r_AttachTable& candidates,
                                   g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType != 0 && frameType != 3)
        return -1000;
    if (flags != 2)
        return 0;
    const Kit_vec zero(0.0, 0.0, 0.0);
    const Kit_pnt centre = box.GetAnchorPoint(4);
    Add(candidates, centre, zero);
    if (frameType == 3)
        Add(candidates, centre + box.GetXAxis() * (box.GetWidth() / 2.0), zero);
    return 0;
}

int g5r_TextBlock::BuildEntityText(int flags, const Kit_GeometricalTolerance& tolerance,
                                   g5r_AttachTable& candidates, g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (flags != 2)
        return 0;
    for (int c = 0; c < tolerance.GetNumContainers(); ++c) {
        const Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
            tolerance.GetContainer(c);
        if (!container)
            continue;
        Kit_OrientedBox containerBox;
        container->GetBox(0, containerBox);
        AddBoxSides(candidates, containerBox);
        for (int r = 0; r < container->GetNumToleranceSpecifications(); ++r) {
            const Kit_SmartPtr<Kit_ToleranceSpecification> row =
                container->GetToleranceSpecification(r);
            if (!row)
                continue;
            AddBoxSides(candidates, row->GetTextInnerBox());
            for (int b = 0; b < row->GetNumReferenceBlocks(); ++b) {
                const Kit_SmartPtr<Kit_ReferenceBlock> block = row->GetReferenceBlock(b);
                if (block)
                    AddBoxSides(candidates, block->GetOuterBox());
            }
        }
    }
    return 0;
}

int g5r_TextBlock::BuildDimensionText(int flags, const Kit_Annotation& roughness,
                                      std::uint8_t anchorFlag, g5r_AttachTable& candidates,
                                      g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType != 0)
        return -1000;
    if (flags != 2)
        return 0;
    const Kit_vec x = box.GetXAxis();
    if (g5r_standard_is_american(standard) && anchorFlag == 0) {
        Kit_OrientedBox grown = box;
        const double margin = 2.0 * ViewScale();
        grown.AddMargins(margin, margin, margin, margin);
        Add(candidates, grown.GetAnchorPoint(3), x * -1.0);
        Add(candidates, grown.GetAnchorPoint(5), x);
        return 0;
    }
    Add(candidates, box.GetOrigin(), x * -1.0);
    Add(candidates, box.GetAnchorPoint(8), x);
    Kit_tab<Kit_pnt> points;
    double radius = 0.0;
    roughness.BuildFrameLines(points, radius);
    Add(candidates, points.size() > 1 ? points[1] : box.GetOrigin(), box.GetYAxis() * -1.0);
    return 0;
}

int g5r_ann_read_frame_points(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Leader>& leader)
{
    const g5r_SpecValue* mode = FirstOf(object, "ProjectingMode", g5r_kValueInteger);
    if (mode && mode->integer == 8)
        return 0;
    g5r_SpecAttribute* point = nullptr;
    if (!g5r_spec_find_attribute(object, "Point", point) || point->ValueCount() < 8)
        return -1001;
    double v[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!g5r_spec_attribute_get_value(point, i, g5r_kValueReal))
            return -1001;
        v[i] = g5r_spec_attribute_get_entry(point, i)->real;
    }
    const Kit_pnt a(v[0], v[1], 0.0);
    const Kit_pnt b(v[2], v[3], 0.0);
    Kit_pnt tip(0.0, 0.0, 0.0);
    if (leader)
        tip = leader->GetAnchorPoint();
    const Kit_vec side = b - a;
    const double length2 = side.x * side.x + side.y * side.y;
    if (length2 <= 1e-16)
        return 0;
    const double t = ((tip.x - a.x) * side.x + (tip.y - a.y) * side.y) / length2;
    if (t >= 0.0 && t <= 1.0)
        return 0;  // the tip is over the side itself
    const Kit_pnt foot = a + side * t;
    const Kit_pnt end = t < 0.0 ? a : b;
    const Kit_vec gap = foot - end;
    if (std::sqrt(gap.x * gap.x + gap.y * gap.y) <= 1e-8)
        return 0;
    if (!leader)
        leader = Kit_Leader::CreateSimple();
    Kit_tab<Kit_pnt> line;
    line.push_back(end);
    line.push_back(foot);
    leader->SetPoints(line);
    return 0;
}
