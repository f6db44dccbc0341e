#pragma once
// Kit_Surface: the abstract base of every surface entity. It owns what all
// surfaces share: the trimming box in parameter space and the cached NURBS
// form made by ToNurbs. Boxes are four doubles {u min, u max, v min, v max}.

#include <cstdint>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_NurbsSurface;
class Kit_Stream;
class Kit_transfo;

struct Kit_SurfaceRecord {
    // An empty box (minimum above maximum) until a trim is set.
    double umin = 1.0;
    double umax = 0.0;
    double vmin = 1.0;
    double vmax = 0.0;
    Kit_SmartPtr<Kit_NurbsSurface> nurbs;
    bool trimmed = false;
};

class Kit_Surface : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassSurface;

    Kit_Surface();
    // Copies the box, the trimmed flag and a clone of the cached NURBS form.
    Kit_Surface(const Kit_Surface& other);
    ~Kit_Surface() override;

    static Kit_Surface* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetSize() const override;
    // Entity record, trimmed flag, then the box when trimmed.
    Kit_ErrorStatus Serialize(Kit_Stream& stream) override;
    Kit_Surface* Clone() const override = 0;

    // Stores the box, snapping values within 1e-10 of the domain's onto
    // them, and drops the cached NURBS form.
    virtual Kit_ErrorStatus SetTrimUVBox(const double box[4]);
    // Unit normal of the NURBS form. -1000 without a NURBS form; -1002
    // when the normal cannot be computed there (the normal is left as given).
    virtual Kit_ErrorStatus EvaluateNormal(const double& u, const double& v, Kit_vec& normal);
    virtual Kit_ErrorStatus EvaluatePoint(const double& u, const double& v, Kit_pnt& point) = 0;
    // By class: cylinder, cone, sphere, torus and revolution surfaces are
    // closed in U, torus and standard revolution surfaces in V; surfaces
    // built on a basis answer for their basis.
    virtual bool IsUClosed();
    virtual bool IsVClosed();
    // With box null: the NURBS form over the trimming box, cached.
    virtual Kit_SmartPtr<Kit_NurbsSurface> ToNurbs(const double* box) = 0;
    // The natural box; unbounded sides are -1e50 / +1e50.
    virtual Kit_ErrorStatus GetDomain(double box[4]) = 0;
    // -1006 here; the vector is left untouched.
    virtual Kit_ErrorStatus EvaluatePartialDerivative(const double& u, const double& v, int i,
                                                      int j, Kit_vec& vector, int mode);
    // Entry (i, j) of vectors, at i * (maxJ + 1) + j, receives the derivative
    // of order i in u and j in v for every i + j <= maxOrder; stops at the
    // first failing status.
    virtual Kit_ErrorStatus EvaluateDerivatives(const double& u, const double& v, int maxI,
                                                int maxJ, int maxOrder, Kit_vec* vectors, int mode);

    bool IsTrimmed() const { return m_surface.trimmed; }
    // The stored box when trimmed, else the domain. Always 0.
    Kit_ErrorStatus GetTrimUVBox(double box[4]);
    void ClearCache();
    // Box of the control net of the NURBS form (of the basis for an offset
    // surface); -1000 without a NURBS form.
    Kit_ErrorStatus ControlNetBox(Kit_pnt& min, Kit_pnt& max);
    // Takes a value, changes nothing: -1008.
    Kit_ErrorStatus NotAvailable(double value) const;

    // Writes or reads a surface of any class behind a presence byte and its
    // class id. Reading an unknown class id throws "Out Of Range".
    static Kit_ErrorStatus SerializeAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Surface>& surface);

    // The surface a composite surface (offset, transformed) is built on;
    // null for the others.
    virtual Kit_Surface* GetBasisSurface() const { return nullptr; }

protected:
    Kit_SmartPtr<Kit_NurbsSurface>& CachedNurbs() { return m_surface.nurbs; }
    // The trimming box when set, for subclasses that stream or map it.
    const Kit_SurfaceRecord& SurfaceRecord() const { return m_surface; }

private:
    Kit_SurfaceRecord m_surface;
};

// Size estimate of the surface record in the 32-bit layout.
inline constexpr int kKitSurfaceRecordSize = 44;
