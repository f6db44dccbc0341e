/*
 * Works on the finished tree of dimension text pieces. It places each piece's box in the drawing,
 * derives subtype bits from a node's kind and its position under its parent, and gathers the
 * pieces' attributes on one target. The three jobs do not depend on one another, and a null tree
 * or node leaves the outputs as they were.
 */
#include "kit/text/g5r_dim_text_pieces.h"

#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"

// Piece coordinates and sizes are multiplied by the scale; the offset is added unscaled. With
// direction (1, 0, 0), scale 10 and a piece at (2, 1), the box is set at origin + (20, 10) +
// offset.
int g5r_dim_place_text_tree(const Kit_pnt& origin, const Kit_vec& direction, const Kit_vec& offset,
                            Kit_GrDimTextTree* tree, double scale)
{
    if (tree == nullptr) return 0;
    const Kit_vec normal(0.0, 0.0, 1.0);
    // The piece's y axis, a quarter turn counterclockwise from the direction: (1, 0, 0) gives (0,
    // 1, 0).
    const Kit_vec across = normal.Cross(direction);
    tree->visit([&](Kit_GrDimText* piece) {
        const Kit_pnt p = origin + (direction * piece->x + across * piece->y) * scale + offset;
        piece->box.Set(p, scale * piece->width, scale * piece->height, direction, normal);
    });
    return 0;
}

// Adds bits to the caller's word and clears none, so calls can build up over several nodes. A root
// has no parent to take an index from and adds nothing.
void g5r_dim_text_subtype_bits(const Kit_GrDimTextTree* node, std::uint32_t& bits)
{
    if (node == nullptr) return;
    const Kit_GrDimTextTree* parent = node->GetParent();
    if (parent == nullptr) return;
    using B = Kit_TextSubType;
    const int index = parent->IndexOfChild(node);
    const bool leaf = node->GetNumChildren() == 0;
    auto set = [&bits](B::Bit bit) { bits |= 1u << bit; };
    switch (node->value.kind) {
        case kGrDimFractionWhole:
            set(B::Basisval);
            break;
        case kGrDimValueLevel:
            if (index == 0) set(B::ValSplitPart1);
            if (index == 1) set(B::ValSplitPart2);
            if (index == 2) set(B::ValSplitPart3);
            break;
        case kGrDimValue:
            if (parent->value.kind == kGrDimValueWithTolerance) set(B::Mainvalpart);
            // Reads a bit left by an earlier call. When bits are gathered along a path, the
            // enclosing tolerance block must be handled before the value inside it.
            if ((bits >> B::TolBloc) & 1u) set(B::TolValPart);
            if (leaf) set(B::Basisval);
            break;
        case kGrDimUnitSymbol:
            set(B::Pow);
            break;
        case kGrDimChamferSeparator:
            set(B::Chamfersign);
            break;
        case kGrDimChamferSecond:
            set(B::Chamferright);
            if (leaf) set(B::Basisval);
            break;
        case kGrDimNumerator:
            set(B::UpperFrac);
            break;
        case kGrDimDenominator:
            set(B::LowerFrac);
            break;
        case kGrDimToleranceBlock:
            set(B::TolBloc);
            break;
        case kGrDimTolerancePrefix:
            set(B::TolPrefix);
            break;
        case kGrDimToleranceSign:
            set(B::TolSign);
            break;
        case kGrDimParenthesis:
            // Child 0 sets no bit; only the children at positions 1 and 2 count as left and right.
            if (index == 1) set(B::TolLeftParenthesis);
            if (index == 2) set(B::TolRightParenthesis);
            break;
        case kGrDimLimit:
            set(B::TolBloc);
            set(B::TolValPart);
            if (index == 0) set(B::TolUpperTol);
            if (index == 1) set(B::TolLowerTol);
            if (index == 2) set(B::TolSign);
            break;
        case kGrDimUpperTolerance:
            set(B::TolUpperTol);
            break;
        case kGrDimLowerTolerance:
            set(B::TolLowerTol);
            break;
        case kGrDimSymmetricTolerance:
            set(B::TolSymetricalTol);
            break;
        case kGrDimPrefix:
            set(B::Prefix);
            break;
        case kGrDimSuffix:
            set(B::Suffix);
            break;
        case kGrDimSurroundedBlock:
            // Only the second block under the parent is marked as dual.
            if (index == 1) set(B::Dual);
            break;
        case kGrDimLeftText:
            set(B::LeftText);
            break;
        case kGrDimRightText:
            set(B::RightText);
            break;
        case kGrDimUpperText:
            set(B::UpText);
            break;
        case kGrDimLowerText:
            set(B::DownText);
            break;
        default:
            break;
    }
}

// The first piece visited that has a key supplies its value; values already on the target are
// kept.
void g5r_dim_collect_text_attributes(Kit_Info& target, Kit_GrDimTextTree* tree)
{
    if (tree == nullptr) return;
    tree->visit([&](Kit_GrDimText* piece) {
        // A piece may share the target's own info, which has nothing to add to itself.
        if (piece->info.IsNull() || piece->info.get() == &target) return;
        Kit_tab<Kit_string> keys;
        piece->info->GetKeys(keys);
        for (std::uint32_t i = 0; i < keys.size(); ++i) {
            Kit_Val value;
            // A result of 0 means the key was found, so the target already has it.
            if (target.GetValue(keys[i], value) == 0) continue;
            if (piece->info->GetValue(keys[i], value) == 0) target.SetValue(keys[i], value);
        }
    });
}

void g5r_dim_collect_text_attributes(Kit_Entity& entity, Kit_GrDimTextTree* tree)
{
    if (tree == nullptr) return;
    Kit_EntityRecord* record = entity.GetRecord();
    // Created only once the tree is known to exist, so a null tree does not leave an empty info on
    // the entity.
    if (record->info.IsNull()) record->info = Kit_Info::create();
    g5r_dim_collect_text_attributes(*record->info, tree);
}
