#pragma once
// Kit_Fdt: the entity a part's annotation reader puts in the document tree
// for each 3D annotation: the annotation (or dimension) with its placement
// in the part and the ids of the geometry it refers to.

#include <memory>

#include "kit/annotations/kit_annotation.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

class Kit_Fdt : public Kit_Entity {
public:
    static constexpr int kClassId = 900;

    Kit_Fdt();
    // Copies the placement and ids, shares the annotation; the attribute map
    // is not copied.
    Kit_Fdt(const Kit_Fdt& other);
    ~Kit_Fdt() override;

    static Kit_SmartPtr<Kit_Fdt> Create();
    static Kit_SmartPtr<Kit_Fdt> CreateWithTransfo(const Kit_transfo& placement,
                                                   const Kit_SmartPtr<Kit_2dEntity>& annotation);
    static Kit_Fdt* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // placement := transfo x placement; the annotation is left as it is.
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Fdt* Clone() const override;

    Kit_SmartPtr<Kit_2dEntity>& GetAnnotation();
    // Appends every id in order. Returns 0.
    int AddGeometryIds(const Kit_tab<int>& ids);
    int GetNumGeometryIds() const;
    // Callers stay below the count.
    int& GetGeometryId(int i);
    const Kit_tab<int>& GetGeometryIds() const;
    Kit_transfo& GetPlacement();

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
