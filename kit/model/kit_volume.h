#pragma once
// Kit_Volume: one outer shell and its voids; Kit_Lump: a set of volumes.

#include <cstdint>

#include "kit/model/kit_topology.h"

class Kit_Shell;
class Kit_Volume;

class Kit_Lump : public Kit_TopologyClass<Kit_Lump, kitClassLump> {
public:
    ~Kit_Lump() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    int GetNumChildren() const override { return static_cast<int>(m_volumeIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // -1001 beyond the volumes or when the id names nothing.
    Kit_ErrorStatus GetVolume(int index, Kit_SmartPtr<Kit_Volume>& volume) const;
    // Member test (209); the volume records the lump.
    Kit_ErrorStatus AddVolume(const Kit_SmartPtr<Kit_Volume>& volume);
    const Kit_tab<std::int32_t>& GetVolumeIds() const { return m_volumeIds; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

private:
    friend class Kit_TopologyClass<Kit_Lump, kitClassLump>;
    Kit_Lump();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;

    Kit_tab<std::int32_t> m_volumeIds;
    int m_status = kitErrorUnspecified;
};

class Kit_Volume : public Kit_TopologyClass<Kit_Volume, kitClassVolume> {
public:
    ~Kit_Volume() override;

    int GetSize() const override;
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    int GetNumChildren() const override { return static_cast<int>(m_shellIds.size()); }
    void GetReferences(Kit_tab<Reference>& out) const override;

    // -1005 beyond the shells; else 0 and the shell (null allowed).
    Kit_ErrorStatus GetShell(int index, Kit_SmartPtr<Kit_Shell>& shell) const;
    const Kit_tab<std::int32_t>& GetShellIds() const { return m_shellIds; }
    int GetLumpId() const { return m_lumpId; }
    // 209 unless id names a lump.
    Kit_ErrorStatus SetLumpId(int id);
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

    Kit_ErrorStatus AddShell(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                             std::uint8_t closed);
    // 205 on a sheet body, -1004 when the volume has an outer shell.
    Kit_ErrorStatus AddOuterShell(const Kit_SmartPtr<Kit_Shell>& shell);
    // 205 on a sheet body.
    Kit_ErrorStatus AddInnerShell(const Kit_SmartPtr<Kit_Shell>& shell);
    // 206 on a solid body; else the body becomes a sheet body.
    Kit_ErrorStatus AddOpenShell(const Kit_SmartPtr<Kit_Shell>& shell);
    // An open outer shell whatever the body kind.
    Kit_ErrorStatus AddWireShell(const Kit_SmartPtr<Kit_Shell>& shell);

private:
    friend class Kit_TopologyClass<Kit_Volume, kitClassVolume>;
    Kit_Volume();
    Kit_TopologicalEntity* CloneInto(Kit_Body* target) const override;
    Kit_ErrorStatus Append(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                           std::uint8_t closed);
    int BodyKind() const;

    Kit_tab<std::int32_t> m_shellIds;
    int m_lumpId = 0;
    int m_status = kitErrorUnspecified;
};
