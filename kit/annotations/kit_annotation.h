#pragma once
// Kit_2dEntity: the root of everything drawn in an annotation plane.
// Kit_Annotation: the placement every annotation symbol shares (position,
// anchor code, frame of two axes, reference height, leaders) with the
// operations by which the engine places, turns and mirrors any annotation
// without knowing its kind.

#include <memory>
#include <ostream>

#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

class Kit_2dEntity : public Kit_Entity {
public:
    static constexpr int kClassId = 1007;

    Kit_2dEntity();
    // A copy starts as a new entity: attributes are the derived class's to share.
    Kit_2dEntity(const Kit_2dEntity& other);
    ~Kit_2dEntity() override;

    static Kit_2dEntity* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // Writes "Kit_2dEntity Base class".
    virtual std::ostream& Print(std::ostream& stream) const;
};

class Kit_Annotation : public Kit_2dEntity {
public:
    static constexpr int kClassId = 903;

    Kit_Annotation();
    // Defaults, then the values; the attribute map is copied and the axes are
    // set by the angle.
    Kit_Annotation(const Kit_pnt& position, const Kit_SmartPtr<Kit_Info>& info,
                   const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders, double angle,
                   double symbolHeight, int anchor, int value);
    // Shares the source's attribute map and leaders, copies the rest.
    Kit_Annotation(const Kit_Annotation& other);
    ~Kit_Annotation() override;

    static Kit_Annotation* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    virtual Kit_pnt GetPosition() const;
    // Anchor k becomes 8 - k (any other code 2) and both axes are reversed;
    // the position stays. Returns 0.
    virtual int MirrorAnchor();
    virtual int GetAnchorPoints(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) = 0;
    virtual int SetPosition(const Kit_pnt& point, int anchorCode) = 0;
    virtual int MoveTo(const Kit_pnt& point) = 0;
    virtual int SetSymbolHeight(double height) = 0;
    // The world axes turned about (0,0,1) by the angle. Returns 0.
    virtual int SetAngle(double angle);
    // Appends the points of the lines an annotation draws around its texts
    // (a roughness its sign) and gives their radius; most kinds draw none.
    // Returns 0.
    virtual int BuildFrameLines(Kit_tab<Kit_pnt>& points, double& radius) const;

    int SetPositionAndAnchor(const Kit_pnt& point, int anchorCode);
    int& GetAnchor();
    int GetAnchor() const;
    Kit_vec GetXAxis() const;
    Kit_vec GetYAxis() const;
    double GetSymbolHeight() const;
    int GetValue() const;
    // A null leader is ignored. Returns 0.
    int AddLeader(const Kit_SmartPtr<Kit_Leader>& leader);
    int GetNumLeaders() const;
    // Callers stay below the count.
    Kit_SmartPtr<Kit_Leader> GetLeader(int i) const;
    void RemoveLeaders();
    // Stores both axes as given.
    void SetAxes(const Kit_vec& xAxis, const Kit_vec& yAxis);
    // Takes the source's placement: position, anchor, leaders (shared),
    // value, axes, reference height, and its attribute map (shared).
    void CopyAnnotationPart(const Kit_Annotation& source);
    // What derived classes share of a transform: the axes turned (kept unit
    // length) and every leader transformed; the position is theirs.
    int TransformFrame(const Kit_transfo& transfo);

protected:
    void SetStoredPosition(const Kit_pnt& point);
    // Turns both axes about the normal by the angle (radians), keeping them
    // of unit length; the position and the leaders stay.
    void RotateAxes(const Kit_vec& normal, double angle);
    void SetStoredSymbolHeight(double height);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
