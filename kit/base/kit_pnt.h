#pragma once
// Kit_pnt and Kit_vec: points and directions of three doubles (millimetres
// for coordinates), with their arithmetic and tolerance tests.

class Kit_pnt {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Kit_pnt() = default;
    Kit_pnt(double px, double py, double pz) : x(px), y(py), z(pz) {}

    void set(double px, double py, double pz)
    {
        x = px;
        y = py;
        z = pz;
    }

    // Component 0, 1 or 2; throws "Out Of Range" for any other index.
    double& operator[](int i);
    double operator[](int i) const;

    Kit_pnt operator-() const { return Kit_pnt(-x, -y, -z); }
    void GetOpposite(Kit_pnt& out) const { out = -*this; }
    Kit_pnt operator+(const Kit_pnt& o) const { return Kit_pnt(x + o.x, y + o.y, z + o.z); }
    Kit_pnt operator-(const Kit_pnt& o) const { return Kit_pnt(x - o.x, y - o.y, z - o.z); }
    Kit_pnt operator*(double f) const { return Kit_pnt(x * f, y * f, z * f); }
    Kit_pnt operator/(double f) const { return Kit_pnt(x / f, y / f, z / f); }
    Kit_pnt& operator+=(const Kit_pnt& o);
    Kit_pnt& operator-=(const Kit_pnt& o);
    Kit_pnt& operator*=(double f);
    Kit_pnt& operator/=(double f);

    void translate(double dx, double dy, double dz);
    void untranslate(double dx, double dy, double dz);

    double SquareNorm() const { return x * x + y * y + z * z; }
    double NormOf() const;
    double Norm() const { return NormOf(); }
    // Divides by the norm and returns 1 when the norm exceeds 1e-8; otherwise
    // leaves the vector unchanged and returns 0.
    int Normalize();

    double Dot(const Kit_pnt& o) const { return x * o.x + y * o.y + z * o.z; }
    Kit_pnt Cross(const Kit_pnt& o) const;

    // Each coordinate differs by at most the tolerance.
    bool IsEqual(const Kit_pnt& o, double tolerance) const;
    bool operator==(const Kit_pnt& o) const { return IsEqual(o, 1e-8); }
    bool operator!=(const Kit_pnt& o) const { return !IsEqual(o, 1e-8); }

    // Rotates this vector about the axis by the angle (right-hand rule).
    // Returns 1, or 0 (vector unchanged) when the axis is degenerate.
    int Rotate(const Kit_pnt& axis, double angle);
    // The angle from this vector to the other in [-pi, pi], negative when
    // (this x other) points away from the reference normal.
    double SignedAngle(const Kit_pnt& other, const Kit_pnt& normal) const;
};

inline Kit_pnt operator*(double f, const Kit_pnt& p) { return p * f; }

void Kit_CrossProduct(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& out);

class Kit_vec : public Kit_pnt {
public:
    Kit_vec() = default;
    Kit_vec(double px, double py, double pz) : Kit_pnt(px, py, pz) {}
    Kit_vec(const Kit_pnt& p) : Kit_pnt(p) {}
    // The direction from one point to another.
    Kit_vec(const Kit_pnt& from, const Kit_pnt& to) : Kit_pnt(to - from) {}
};

// Planar operations, in the XY plane (z follows the same formula).
// The intersection of the lines p1 + s d1 and p2 + t d2; the zero point when
// they are parallel.
void Kit_IntersectLines2D(Kit_pnt& out, const Kit_pnt& p1, const Kit_pnt& d1, const Kit_pnt& p2,
                          const Kit_pnt& d2);
// The foot of the perpendicular from p2 onto the line p1 + s d1.
void Kit_IntersectWithPerpendicular2D(Kit_pnt& out, const Kit_pnt& p1, const Kit_pnt& d1,
                                      const Kit_pnt& p2);
