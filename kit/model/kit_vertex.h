#pragma once
// Kit_Vertex: a point of a body, with the ids of the edges that use it.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/model/kit_topology.h"

class Kit_Point;

class Kit_Vertex : public Kit_TopologyClass<Kit_Vertex, kitClassVertex> {
public:
    ~Kit_Vertex() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    float GetTolerance() const override { return m_tolerance; }
    void SetTolerance(double tolerance) { m_tolerance = static_cast<float>(tolerance); }
    int GetNumChildren() const override { return static_cast<int>(m_edgeIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // Null while the position is unset; else a new point sharing the
    // vertex's attribute map.
    Kit_SmartPtr<Kit_Point> GetPoint() const;
    void SetPoint(const Kit_SmartPtr<Kit_Point>& point);
    void SetPosition(const Kit_pnt& position);
    bool HasPosition() const { return m_positionUnset == 0; }
    const Kit_pnt& GetPosition() const { return m_position; }

    // Appends without a test; 0.
    Kit_ErrorStatus AddEdgeId(int id);
    // Member test (209), then appends the edge's id; 0.
    Kit_ErrorStatus AddEdge(const Kit_TopologicalEntity* edge);
    const Kit_tab<std::int32_t>& GetEdgeIds() const { return m_edgeIds; }

private:
    friend class Kit_TopologyClass<Kit_Vertex, kitClassVertex>;
    Kit_Vertex();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_pnt m_position;
    Kit_tab<std::int32_t> m_edgeIds{4};
    float m_tolerance = 1e-8f;
    std::uint8_t m_positionUnset = 1;
};
