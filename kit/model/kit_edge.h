#pragma once
// Kit_Edge: a 3D curve of a body between a start and an end vertex, with the
// ids of the coedges that run along it.

#include <cstdint>

#include "kit/model/kit_topology.h"

class Kit_Curve;
class Kit_Vertex;

class Kit_Edge : public Kit_TopologyClass<Kit_Edge, kitClassEdge> {
public:
    ~Kit_Edge() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    float GetTolerance() const override { return m_tolerance; }
    void SetTolerance(double tolerance) { m_tolerance = static_cast<float>(tolerance); }
    int GetNumChildren() const override { return static_cast<int>(m_coedgeIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // The shared curve. With trim set, a copy trimmed to the points of both
    // vertices when both have one: edges sharing a curve never see each
    // other's trims.
    Kit_SmartPtr<Kit_Curve> GetCurve(bool trim = false) const;
    Kit_ErrorStatus GetCurve(Kit_SmartPtr<Kit_Curve>& curve, bool trim) const;
    void SetCurve(const Kit_SmartPtr<Kit_Curve>& curve);

    // 0 and the vertex, or -1003 when the start id names nothing.
    Kit_ErrorStatus GetStartVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const;
    // 0 and the vertex, or 209 when the end id names nothing.
    Kit_ErrorStatus GetEndVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const;
    int GetStartVertexId() const { return m_startVertexId; }
    int GetEndVertexId() const { return m_endVertexId; }
    // The vertex joins the edge's body; both record each other. 0.
    Kit_ErrorStatus SetStartVertex(const Kit_SmartPtr<Kit_Vertex>& vertex);
    Kit_ErrorStatus SetEndVertex(const Kit_SmartPtr<Kit_Vertex>& vertex);
    // 209 when id names no vertex of the body.
    Kit_ErrorStatus SetStartVertexId(int id);
    Kit_ErrorStatus SetEndVertexId(int id);

    // 209 when id names no coedge; appends it; with three or more coedges
    // the coedge's face is marked non-manifold and 202 is returned.
    Kit_ErrorStatus AddCoedgeId(int id);
    const Kit_tab<std::int32_t>& GetCoedgeIds() const { return m_coedgeIds; }

private:
    friend class Kit_TopologyClass<Kit_Edge, kitClassEdge>;
    Kit_Edge();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;
    Kit_ErrorStatus AttachVertex(const Kit_SmartPtr<Kit_Vertex>& vertex, int& slot);
    Kit_ErrorStatus AttachVertexId(int id, int& slot);

    Kit_tab<std::int32_t> m_coedgeIds{2};
    Kit_SmartPtr<Kit_Curve> m_curve;
    float m_tolerance = 1e-8f;
    int m_startVertexId = 0;
    int m_endVertexId = 0;
};
