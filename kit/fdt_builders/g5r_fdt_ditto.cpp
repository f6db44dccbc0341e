// Ditto notes: a drawing detail placed at a note's position, scaled by the
// view, turned by the note's angle, with the note's leaders and frame.
#include <algorithm>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/drawings/g5r_annotation_box.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"

using namespace g5r_fdt_support;

namespace {

// Leaders of a note read as those of a free text.
constexpr int kDittoLeaderKind = 7;

// The extent of the symbol's curves and points; a detail of texts alone
// has none, and its texts' joint box gives it instead.
void Extent(const Kit_Symbol& symbol, Kit_pnt& minimum, Kit_pnt& maximum)
{
    // The symbol lies in the drawing plane: the box gives x and y, z is 0.
    minimum = Kit_pnt(0.0, 0.0, 0.0);
    maximum = Kit_pnt(0.0, 0.0, 0.0);
    int status = 0;
    g5r_ann_bounding_box(status, symbol, minimum, maximum);
    if (minimum.x <= maximum.x || symbol.GetTexts().GetNumTexts() == 0) return;
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    symbol.GetTexts().GetOuterBoxCorners(corners);
    minimum = maximum = corners[0];
    for (const Kit_pnt& p : corners) {
        minimum = Kit_pnt(std::min(minimum.x, p.x), std::min(minimum.y, p.y),
                          std::min(minimum.z, p.z));
        maximum = Kit_pnt(std::max(maximum.x, p.x), std::max(maximum.y, p.y),
                          std::max(maximum.z, p.z));
    }
}

// "AssocPos" may tie the note to a point of the view.
Kit_pnt NotePoint(const g5r_SpecObject* block, const g5r_TextPlacement& position)
{
    Kit_pnt q(position.position.x, position.position.y, 0.0);
    const g5r_SpecObject* associated = Link(Find(block, "AssocPos"), 0);
    const g5r_SpecValue* x = First(associated, "XViewCoord", g5r_kValueReal);
    const g5r_SpecValue* y = First(associated, "YViewCoord", g5r_kValueReal);
    if (x != nullptr && y != nullptr) q = Kit_pnt(x->real, y->real, 0.0);
    return q;
}

void MoveOrigin(Kit_transfo& t, const Kit_vec& by)
{
    const Kit_pnt& o = t.GetOrigin();
    t.SetOrigin(o.x + by.x, o.y + by.y, o.z + by.z);
}

// The note's leaders, read against a blank text that fills the box.
void AddLeaders(const g5r_SpecObject* block, const Kit_OrientedBox& box, int frameType,
                const Kit_transfo& placement, Kit_Symbol& symbol)
{
    const g5r_SpecAttribute* leaders = Find(block, "LeaderList");
    if (leaders == nullptr || leaders->ValueCount() == 0) return;
    Kit_SmartPtr<Kit_Symbol> carrier = Kit_Symbol::Create();
    Kit_AnnotationText blank;
    blank.Init(Kit_string(" "), box, box, 4, 2, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    carrier->GetTexts().AddText(blank);
    carrier->SetEntityList(frameType, Kit_tab<Kit_SmartPtr<Kit_Entity>>());
    Kit_SmartPtr<Kit_Annotation> annotation(carrier);
    for (int i = 0; i < leaders->ValueCount(); ++i) {
        if (const g5r_SpecObject* leader = Link(leaders, i))
            g5r_ann_read_leaders(leader, kDittoLeaderKind, &placement, annotation);
    }
    for (int i = 0; i < carrier->GetNumLeaders(); ++i) symbol.AddLeader(carrier->GetLeader(i));
}

}  // namespace

int g5r_fdt_build_ditto(const g5r_DittoNote& note, Kit_SmartPtr<Kit_Symbol>& out,
                        Kit_transfo& placement)
{
    out.Clear();
    placement = Kit_transfo();
    Kit_SmartPtr<Kit_Symbol> symbol;
    Kit_transfo g;
    Kit_pnt minimum;
    Kit_pnt maximum;
    if (note.instance == nullptr ||
        g5r_drw_build_detail(note.instance, nullptr, symbol, g, minimum, maximum).code() != 0 ||
        !symbol)
        return -1;

    Kit_transfo k;
    k.SetScale(note.viewScale * g.GetScale());
    g.SetScale(1.0);
    Kit_transfo f = g * Kit_transfo();

    g5r_TextPlacement position;
    g5r_ann_read_position(note.block, &position);
    g5r_TextBlockPlacement frame;
    g5r_ann_build_text_block(note.block, &frame, 1);
    const Kit_pnt q = NotePoint(note.block, position);

    // The extent is measured where the symbol will stand.
    Kit_SmartPtr<Kit_Symbol> clone;
    symbol.CloneFrom(clone);
    clone->Transform(k);
    clone->Transform(f);
    Extent(*clone, minimum, maximum);
    Kit_OrientedBox box;
    box.Set(minimum, 0.0, 0.0, Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 0.0, 1.0));
    box.ExtendToPoint(maximum);

    const int anchor = position.GetAnchorCode();
    Kit_vec u = f.GetOrigin() - box.GetAnchorPoint(anchor);
    if (anchor == 4 && note.enhanced) u = Kit_vec(0.0, 0.0, 0.0);
    box.Translate(u);
    MoveOrigin(f, u);

    Kit_transfo r;
    r.rotateZ(position.angle);
    box.ApplyTransfo(r);
    f = r * f;
    box.Translate(Kit_vec(q.x, q.y, q.z));
    MoveOrigin(f, Kit_vec(q.x, q.y, q.z));

    symbol->Transform(k);
    Kit_transfo inverse = f;
    inverse.invert();
    box.ApplyTransfo(inverse);

    AddLeaders(note.block, box, frame.frameType, inverse, *symbol);
    const g5r_TextBlock block(frame.frameType, box, 1, Kit_string());
    g5r_AttachTable candidates;
    g5r_EntityTable curves;
    block.Build(1, candidates, curves, Kit_SmartPtr<Kit_Annotation>(symbol));
    symbol->SetEntityList(frame.frameType, curves);

    out = symbol;
    placement = f;
    return 0;
}
