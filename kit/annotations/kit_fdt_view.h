#pragma once
// The parts of an annotation set that present its annotations: Kit_FdtView
// (a plane with the annotations shown in it), Kit_Camera and Kit_FdtCapture
// (a saved presentation with its camera). Views and captures refer to
// annotations by their 1-based group number in the set.
// None of them can be transformed: Transform answers -1006.

#include <cstdint>
#include <memory>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/model/kit_connector.h"

class Kit_FdtView : public Kit_Entity {
public:
    static constexpr int kClassId = 914;

    Kit_FdtView();
    // Copies the record; the attribute map is not copied.
    Kit_FdtView(const Kit_FdtView& other);
    ~Kit_FdtView() override;

    static Kit_SmartPtr<Kit_FdtView> Create(const Kit_transfo& placement);
    static Kit_FdtView* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_FdtView* Clone() const override;

    Kit_transfo& GetPlacement();
    void AddAnnotationRef(std::int32_t groupNumber);
    const Kit_tab<std::int32_t>& GetAnnotationRefs() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

class Kit_Camera : public Kit_Entity {
public:
    static constexpr int kClassId = 1014;

    Kit_Camera();
    Kit_Camera(const Kit_Camera& other);
    ~Kit_Camera() override;

    static Kit_SmartPtr<Kit_Camera> Create(const Kit_pnt& origin, const Kit_pnt& target,
                                           const Kit_vec& up, double viewAngle, double focus,
                                           double zoom, int projectionType);
    static Kit_Camera* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Camera* Clone() const override;

    const Kit_pnt& GetOrigin() const;
    const Kit_pnt& GetTarget() const;
    const Kit_vec& GetUp() const;
    double GetViewAngle() const;
    double GetFocus() const;
    double GetZoom() const;
    // 0 not set, 1 or 2 as the reader gives it.
    int GetProjectionType() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

class Kit_FdtCapture : public Kit_Entity {
public:
    static constexpr int kClassId = 915;

    Kit_FdtCapture();
    Kit_FdtCapture(const Kit_FdtCapture& other);
    ~Kit_FdtCapture() override;

    // The plane is kept when it is an entity, else left null.
    static Kit_SmartPtr<Kit_FdtCapture> Create(const Kit_SmartPtr<Kit_Camera>& camera,
                                               const Kit_SmartPtr<Kit_Object>& plane);
    static Kit_FdtCapture* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_FdtCapture* Clone() const override;

    Kit_SmartPtr<Kit_Camera> GetCamera() const;
    Kit_SmartPtr<Kit_Entity> GetPlane() const;
    // The group number of an annotation the capture shows.
    void AddView(std::int32_t groupNumber);
    const Kit_tab<std::int32_t>& GetViewRefs() const;
    // A geometry key of a feature-tree node the capture shows.
    void AddEntry(int id);
    const Kit_tab<int>& GetEntries() const;
    void AddConnector(const Kit_SmartPtr<Kit_Connector>& connector);
    const Kit_tab<Kit_SmartPtr<Kit_Connector>>& GetConnectors() const;
    // Appended unless the same object is already there.
    void AddUniqueObject(const Kit_SmartPtr<Kit_Object>& object);
    const Kit_tab<Kit_SmartPtr<Kit_Object>>& GetObjects() const;
    // An index into the set's entries, appended unless already there.
    void AddEntryIndex(int index);
    const Kit_tab<int>& GetEntryIndexes() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
