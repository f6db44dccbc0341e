/*
 * Wraps a single position as an entity that can be transformed, streamed and copied. The
 * coordinates are the only state added to the entity base, whose record comes first in the stream
 * and whose size is counted in. A class id that is not this type's own is passed on to the base.
 */
#include "kit/curves/kit_point.h"

#include "kit/base/kit_stream.h"
#include "kit/base/kit_transfo.h"

Kit_Point::Kit_Point() = default;

Kit_Point::Kit_Point(const Kit_pnt& coordinates) : m_coordinates(coordinates) {}

// The entity part is a fresh one: a copied point does not carry attributes.
Kit_Point::Kit_Point(const Kit_Point& other) : Kit_Entity(), m_coordinates(other.m_coordinates) {}

Kit_Point::~Kit_Point() = default;

Kit_SmartPtr<Kit_Point> Kit_Point::create(const Kit_pnt& coordinates)
{
    return Kit_SmartPtr<Kit_Point>(new Kit_Point(coordinates));
}

Kit_SmartPtr<Kit_Point> Kit_Point::create(const double& x, const double& y, const double& z)
{
    return create(Kit_pnt(x, y, z));
}

Kit_Point* Kit_Point::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Point>(object);
}

bool Kit_Point::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

int Kit_Point::GetSize() const
{
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(m_coordinates));
}

Kit_ErrorStatus Kit_Point::Transform(const Kit_transfo& placement)
{
    m_coordinates = Kit_transfo::applyToPoint(placement, m_coordinates);
    return kitNoError;
}

Kit_ErrorStatus Kit_Point::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Streaming goes through a local: writing sends the present coordinates, while a read that
    // fails after x or y leaves m_coordinates whole instead of mixing old and new values.
    Kit_pnt p = m_coordinates;
    stream.Serialize8(p.x);
    stream.Serialize8(p.y);
    stream.Serialize8(p.z);
    if (!stream.IsWriting() && !stream.Failed()) m_coordinates = p;
    return stream.Status();
}

Kit_Point* Kit_Point::Clone() const { return new Kit_Point(*this); }

Kit_ErrorStatus Kit_Point::GetCoordinates(Kit_pnt& out) const
{
    out = m_coordinates;
    return kitNoError;
}
