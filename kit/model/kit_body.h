#pragma once
// Kit_Body: the boundary representation of a part's solids, sheets and
// wireframe. It owns every entity of its table, where an entity's index is
// its id (index 0 stays empty, so id 0 means none). A solid body holds lumps,
// lumps hold volumes, volumes shells; a sheet body keeps its open shells in
// the first volume of its first lump and hides its lumps from GetNumLumps.

#include <cstdint>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_topology.h"

class Kit_Lump;
class Kit_Shell;
class Kit_Surface;
class Kit_Volume;
class Kit_transfo;

class Kit_Body : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassBody;

    // A copy with the same ids: every entity of the source's table is cloned
    // into the copy at the same index, so references resolve in the copy.
    Kit_Body(const Kit_Body& other);
    Kit_Body& operator=(const Kit_Body&) = delete;
    ~Kit_Body() override;

    static Kit_SmartPtr<Kit_Body> Create();
    static Kit_Body* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    int GetSize() const override;
    // Moves vertices, edge curves and face surfaces; a curve or surface
    // shared by several edges or faces moves once. 0.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_Body* Clone() const override;

    float GetTolerance() const { return m_tolerance; }
    void SetTolerance(double tolerance) { m_tolerance = static_cast<float>(tolerance); }
    int GetKind() const { return m_kind; }
    Kit_ErrorStatus SetKind(int kind);
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    int GetLastId() const { return m_lastId; }

    // The entity under id; null for 0, for a negative id and above the last id.
    Kit_SmartPtr<Kit_TopologicalEntity> FindEntity(int id) const;
    // Registers a new entity (one without an id) and returns its id; 0 for a
    // null entity. An entity that already has an id keeps it and is not added.
    int AddEntity(const Kit_SmartPtr<Kit_TopologicalEntity>& entity);

    int GetNumLumps() const;
    Kit_ErrorStatus GetLump(int index, Kit_SmartPtr<Kit_Lump>& lump) const;
    // The shells of a sheet body (those of volume 0 of lump 0).
    int GetNumShells() const;
    Kit_ErrorStatus GetShell(int index, Kit_SmartPtr<Kit_Shell>& shell) const;
    const Kit_tab<std::int32_t>& GetLumpIds() const { return m_lumpIds; }

    // Building (see kit_body_builder.cpp).
    Kit_ErrorStatus AddLump(const Kit_SmartPtr<Kit_Lump>& lump);
    Kit_ErrorStatus AddShell(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                             std::uint8_t closed);
    Kit_ErrorStatus AddOpenShell(const Kit_SmartPtr<Kit_Shell>& shell);
    Kit_ErrorStatus AddWireShell(const Kit_SmartPtr<Kit_Shell>& shell);
    // A face on the surface, bounded by the surface's box, in the body's
    // first open shell (made, with its lump and volume, when missing).
    Kit_ErrorStatus AddSurfaceAsFace(const Kit_SmartPtr<Kit_Surface>& surface);
    // Brings the geometry of a built body into the forms the import reads.
    Kit_ErrorStatus ResolveGeometry();

    // The whole table, for walkers and the body stream.
    const Kit_tab<Kit_SmartPtr<Kit_TopologicalEntity>>& GetEntities() const { return m_entities; }

private:
    friend class Kit_BodyStream;
    Kit_Body();

    // Lump 0's volume 0, made when missing.
    Kit_SmartPtr<Kit_Volume> FirstVolume();
    bool IsMember(const Kit_TopologicalEntity* entity) const;

    Kit_tab<std::int32_t> m_lumpIds;
    Kit_tab<Kit_SmartPtr<Kit_TopologicalEntity>> m_entities;
    float m_tolerance = 1e-8f;
    int m_lastId = 0;
    int m_status = kitErrorUnspecified;
    int m_kind = kitErrorUnspecified;
};
