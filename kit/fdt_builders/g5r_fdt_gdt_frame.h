#pragma once
// The frame assembly both tolerance forms share: rows grouped into
// containers by characteristic, containers stacked downwards, the whole
// placed by its anchor, leaders and display attributes.

#include <functional>
#include <utility>
#include <vector>

#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
struct g5r_TextBlockPlacement;

namespace g5r_fdt_gdt {

using Row = std::pair<int, Kit_SmartPtr<Kit_ToleranceSpecification>>;

struct Group {
    int code = 0;
    std::vector<Kit_SmartPtr<Kit_ToleranceSpecification>> rows;
};

// Consecutive rows of one characteristic share a group; a row after a row
// of code 0 joins its group, and a group keeps the code of its last row.
std::vector<Group> GroupRows(const std::vector<Row>& rows);

// Sizes the symbol box and the cell from the box enclosing a group's rows.
using CellBuilder = std::function<void(const Group& group, Kit_OrientedBox& symbol,
                                       Kit_OrientedBox& cell)>;

// Stacks each group's rows and adds its container under the ones before.
void AddContainers(const std::vector<Group>& groups, const CellBuilder& cell,
                   Kit_GeometricalTolerance& result);

// Moves the result so that the box's anchor point lies on the placement.
void PlaceByBox(const Kit_OrientedBox& box, const g5r_TextBlockPlacement& placement,
                Kit_GeometricalTolerance& result);

// Leaders of the given kind, then the display attributes.
void Finish(const g5r_SpecObject* object, int leaderKind,
            const Kit_SmartPtr<Kit_GeometricalTolerance>& result);

}  // namespace g5r_fdt_gdt
