#pragma once
// Kit_material: how a material looks and how it is applied: rendering
// numbers, a preview picture, parameter sets, drafting patterns and the
// positioned data. Meshes, tree nodes, material maps and library families
// share it through Kit_SmartPtr; every record its pointers reach is its own,
// so releasing a record or the material can neither leak nor free twice.
//
// It lives beside the mesh, which attaches one, so that every reader above
// the model can make and hold materials.

#include <memory>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_image_record.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"

// One named parameter: integers, reals, texts or colours; a real with a unit
// is two values, the real and the unit's magnitude name.
struct g5r_MaterialParam {
    Kit_string name;
    std::vector<Kit_Val> values;
};

// The index of the first parameter of that name (exact comparison), -1
// when none has it.
int g5r_material_param_find(const std::vector<g5r_MaterialParam>& params, const Kit_string& name);

// A named list of parameters (rendering, analysis, composites), in the order
// they were appended.
struct g5r_MaterialParamSet {
    Kit_string name;
    std::vector<g5r_MaterialParam> params;
};

// How a material is applied to an element: its parameters ("inheritance",
// "link to file", "type" ...) and its placement.
struct g5r_PositionedMaterialData {
    Kit_string name;
    std::vector<g5r_MaterialParam> params;
    Kit_SmartPtr<Kit_transfo> placement = Kit_transfo::create();
};

// One drafting pattern: its type name, its motif picture and file, its
// parameters.
struct g5r_MaterialPattern {
    Kit_string name;
    std::unique_ptr<Kit_ImageRecord> image;
    Kit_string file_name;
    std::vector<g5r_MaterialParam> params;
};

// The drafting patterns of a material, in reading order; a slot may be
// null.
struct g5r_MaterialPatternSet {
    Kit_string name;
    std::vector<std::unique_ptr<g5r_MaterialPattern>> patterns;
    std::vector<g5r_MaterialParam> params;
};

class Kit_material : public Kit_Object {
public:
    static constexpr int kClassId = kitClassMaterial;

    // Numbers 0, flags false, texts empty, no owned records.
    Kit_material();
    ~Kit_material() override;
    Kit_material(const Kit_material&) = delete;
    Kit_material& operator=(const Kit_material&) = delete;

    static Kit_SmartPtr<Kit_material> Create();
    static Kit_material* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    // Each empties one owned record: its contents, then its name. The record
    // itself stays with its holder, reusable; null is ignored.
    // A parameter table: every parameter's values, then the parameters.
    static void free_param_table(g5r_MaterialParamSet* set);
    // A value table: the parameters with their values.
    static void free_value_table(g5r_MaterialParamSet* set);
    // A positioned record: its placement, then its parameters.
    static void free_owned_table(g5r_PositionedMaterialData* data);
    // A pattern set: every pattern present (null slots skipped), then the
    // set's own parameters.
    static void free_composites_data(g5r_MaterialPatternSet* set);

    // Drops every owned record (the picture, the patterns, the parameter
    // sets and the positioned data); the numbers and texts stay.
    void ReleaseOwned();

    Kit_string name;
    double luminosity = 0.0;
    double contrast = 0.0;
    double shininess = 0.0;
    double refraction = 0.0;
    double transparency = 0.0;
    double reflectivity = 0.0;
    double specular_exponent = 0.0;
    bool repeat_u = false;
    bool repeat_v = false;
    std::unique_ptr<Kit_ImageRecord> image;
    Kit_string texture_file;
    std::unique_ptr<g5r_MaterialParamSet> rendering;
    std::unique_ptr<g5r_MaterialPatternSet> patterns;
    std::unique_ptr<g5r_MaterialParamSet> analysis;
    std::unique_ptr<g5r_MaterialParamSet> composites;
    std::unique_ptr<g5r_PositionedMaterialData> positioned;
};
