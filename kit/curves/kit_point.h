#pragma once
// Kit_Point: the point entity, a single position in model space that a
// document node can hold on its own (construction and wireframe points).

#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_stream.h"

class Kit_Point : public Kit_Entity {
public:
    static constexpr int kClassId = 2000;

    Kit_Point();
    explicit Kit_Point(const Kit_pnt& coordinates);
    // A new entity with no attributes, holding the same coordinates.
    Kit_Point(const Kit_Point& other);
    ~Kit_Point() override;

    static Kit_SmartPtr<Kit_Point> create(const Kit_pnt& coordinates);
    static Kit_SmartPtr<Kit_Point> create(const double& x, const double& y, const double& z);
    static Kit_Point* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Point* Clone() const override;

    Kit_ErrorStatus GetCoordinates(Kit_pnt& out) const;

private:
    Kit_pnt m_coordinates;
};
