/*
 * Creates materials, finds parameters by name and releases the records a material owns. The free
 * functions empty a record that stays allocated, while ReleaseOwned destroys the records
 * themselves.
 */
#include "kit/model/kit_material.h"

int g5r_material_param_find(const std::vector<g5r_MaterialParam>& params, const Kit_string& name)
{
    for (std::size_t i = 0; i < params.size(); ++i) {
        // With duplicate names the lowest index wins.
        if (params[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

Kit_material::Kit_material() = default;

Kit_material::~Kit_material() = default;

Kit_SmartPtr<Kit_material> Kit_material::Create() { return new Kit_material(); }

Kit_material* Kit_material::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_material>(object);
}

bool Kit_material::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

namespace {

// Empties the table and gives its storage back.
void FreeParams(std::vector<g5r_MaterialParam>& params)
{
    // Swapping with an empty temporary frees the buffer; clear() would keep the capacity.
    std::vector<g5r_MaterialParam>().swap(params);
}

}  // namespace

void Kit_material::free_param_table(g5r_MaterialParamSet* set)
{
    if (set == nullptr) return;
    for (g5r_MaterialParam& param : set->params) std::vector<Kit_Val>().swap(param.values);
    free_value_table(set);
}

void Kit_material::free_value_table(g5r_MaterialParamSet* set)
{
    if (set == nullptr) return;
    FreeParams(set->params);
    set->name.clear();
}

void Kit_material::free_owned_table(g5r_PositionedMaterialData* data)
{
    if (data == nullptr) return;
    // Leaves the placement null, unlike in a new record, so set one before reuse.
    data->placement.Clear();
    FreeParams(data->params);
    data->name.clear();
}

void Kit_material::free_composites_data(g5r_MaterialPatternSet* set)
{
    if (set == nullptr) return;
    // Destroying the owning pointers deletes each pattern along with its picture.
    std::vector<std::unique_ptr<g5r_MaterialPattern>>().swap(set->patterns);
    FreeParams(set->params);
    set->name.clear();
}

void Kit_material::ReleaseOwned()
{
    // The pointers are null afterwards, so test them before use.
    image.reset();
    patterns.reset();
    rendering.reset();
    analysis.reset();
    composites.reset();
    positioned.reset();
}
