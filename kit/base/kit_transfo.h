#pragma once
// Kit_transfo: the placement of the kit. A point p given in the placement
// maps to origin + scale (p.x X + p.y Y + p.z Z); a direction maps to
// scale (v.x X + v.y Y + v.z Z). The axes need not be unit or orthogonal.

#include "kit/base/kit_object.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_transfo : public Kit_Object {
public:
    // No class id of its own: the type test answers only 1000.
    static constexpr int kClassId = 1000;

    // The identity.
    Kit_transfo();
    Kit_transfo(const Kit_vec& x, const Kit_vec& y, const Kit_vec& z, const Kit_pnt& origin,
                double scale);
    Kit_transfo(const Kit_transfo& other) = default;
    Kit_transfo& operator=(const Kit_transfo& other) = default;
    ~Kit_transfo() override;

    static Kit_SmartPtr<Kit_transfo> create();
    static Kit_SmartPtr<Kit_transfo> create(const Kit_transfo& source);
    static Kit_transfo* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    const Kit_vec& GetX() const { return m_x; }
    const Kit_vec& GetY() const { return m_y; }
    const Kit_vec& GetZ() const { return m_z; }
    const Kit_pnt& GetOrigin() const { return m_origin; }
    double GetScale() const { return m_scale; }
    Kit_vec* X() { return &m_x; }
    Kit_vec* Y() { return &m_y; }
    Kit_vec* Z() { return &m_z; }
    Kit_pnt* Origin() { return &m_origin; }
    double* Scale() { return &m_scale; }
    void SetX(const Kit_vec& v) { m_x = v; }
    void SetX(double x, double y, double z) { m_x.set(x, y, z); }
    void SetY(const Kit_vec& v) { m_y = v; }
    void SetY(double x, double y, double z) { m_y.set(x, y, z); }
    void SetZ(const Kit_vec& v) { m_z = v; }
    void SetZ(double x, double y, double z) { m_z.set(x, y, z); }
    void SetOrigin(const Kit_pnt& p) { m_origin = p; }
    void SetOrigin(double x, double y, double z) { m_origin.set(x, y, z); }
    void SetScale(double scale) { m_scale = scale; }

    void multiplyScale(double factor) { m_scale *= factor; }
    // origin += v.x X + v.y Y + v.z Z (the scale is not applied).
    void addTranslation(const Kit_vec& v);
    // X := cos a X + sin a Y, then Y := Z x X; Z and the origin stay.
    void rotateZ(double angle);
    // Inverts in place: the result maps back every point this placement maps.
    // Returns 0, or -1 (placement unchanged) when the axes are linearly
    // dependent or the scale is 0.
    int invert();

    static Kit_pnt applyToPoint(const Kit_transfo& t, const Kit_pnt& p);
    static Kit_vec applyToDir(const Kit_transfo& t, const Kit_vec& v);

    // Scales within 1e-10, axes and origins within 1e-8 per component.
    bool IsEqual(const Kit_transfo& other) const;
    bool IsIdentity() const;
    // The squared axis lengths differ pairwise by at most the tolerance.
    bool HasEqualAxisLengths(double tolerance) const;
    // (X x Y) . Z > 0.
    bool IsRightHanded() const;

private:
    // v.x X + v.y Y + v.z Z.
    Kit_pnt Rotate(const Kit_pnt& v) const;

    friend Kit_transfo operator*(const Kit_transfo& a, const Kit_transfo& b);

    Kit_vec m_x;
    Kit_vec m_y;
    Kit_vec m_z;
    Kit_pnt m_origin;
    double m_scale;
};

// The placement that applies b first, then a.
Kit_transfo operator*(const Kit_transfo& a, const Kit_transfo& b);

// The polar angle of the point in the plane frame (origin, X, Y), in
// [0, 2 pi); 0 when X and Y are parallel.
double Kit_AngleInFrame(const Kit_pnt& origin, const Kit_vec& x, const Kit_vec& y,
                        const Kit_pnt& point);
