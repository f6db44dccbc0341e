#pragma once
// The approximation library's root class and its coordinate classes.
// Every class has a code that begins with its base's code, so the type test
// is a prefix test. Control points are weighted points kept cartesian with a
// separate weight; the homogeneous form appears only inside computations.

#include <cstddef>
#include <cstdint>
#include <memory>

class Kit_Ci_ATTRIBUT;

class Kit_Ci_OBJET {
public:
    Kit_Ci_OBJET() = default;
    // A plain copy shares the attribute block; notification word starts at 0.
    Kit_Ci_OBJET(const Kit_Ci_OBJET& other);
    Kit_Ci_OBJET& operator=(const Kit_Ci_OBJET& other);
    virtual ~Kit_Ci_OBJET();

    virtual std::unique_ptr<Kit_Ci_OBJET> clone() const;
    virtual const char* class_code() const { return ""; }
    virtual const char* class_name() const { return "OBJET"; }
    virtual std::size_t size() const { return sizeof(Kit_Ci_OBJET); }
    // True when code is a prefix of this object's class code.
    bool IsA(const char* code) const;
    // Default: "Fonction non implementee <name>::duplique_objet" on the error
    // stream and no object.
    virtual std::unique_ptr<Kit_Ci_OBJET> duplique_objet() const;
    // Sum of the bytes of the object's values.
    virtual std::uint32_t hash() const { return 0; }
    // Same class code and the same values, byte for byte.
    virtual bool operator==(const Kit_Ci_OBJET& other) const;

    const std::shared_ptr<Kit_Ci_ATTRIBUT>& attribut() const { return m_attribut; }
    void set_attribut(std::shared_ptr<Kit_Ci_ATTRIBUT> block) { m_attribut = std::move(block); }
    // No notification hook is installed: only the flag changes.
    void set_notify(bool on) { m_notify = on; }
    bool notify() const { return m_notify; }

protected:
    // The duplicate's own copy of this object's attribute block, if any.
    void copy_attribut_to(Kit_Ci_OBJET& copy) const;
    // The bytes compared by operator== and summed by hash.
    virtual bool same_values(const Kit_Ci_OBJET&) const { return true; }

private:
    std::shared_ptr<Kit_Ci_ATTRIBUT> m_attribut;
    bool m_notify = false;
};

#define KIT_CI_IDENTITY(Class, Code, Name)                   \
    std::unique_ptr<Kit_Ci_OBJET> clone() const override     \
    {                                                        \
        return std::make_unique<Class>(*this);               \
    }                                                        \
    const char* class_code() const override { return Code; } \
    const char* class_name() const override { return Name; } \
    std::size_t size() const override { return sizeof(Class); }

class Kit_Ci_COORD : public Kit_Ci_OBJET {
public:
    Kit_Ci_COORD() = default;
    Kit_Ci_COORD(double px, double py, double pz) : x(px), y(py), z(pz) {}
    KIT_CI_IDENTITY(Kit_Ci_COORD, "1", "COORD")
    std::unique_ptr<Kit_Ci_OBJET> duplique_objet() const override;
    std::uint32_t hash() const override;
    void get(double& ox, double& oy, double& oz) const
    {
        ox = x;
        oy = y;
        oz = z;
    }

    double x = 0.0, y = 0.0, z = 0.0;

protected:
    bool same_values(const Kit_Ci_OBJET& other) const override;
};

class Kit_Ci_L_VECTEUR;
class Kit_Ci_M_POINT;

class Kit_Ci_POINT : public Kit_Ci_COORD {
public:
    Kit_Ci_POINT() = default;
    Kit_Ci_POINT(double px, double py, double pz) : Kit_Ci_COORD(px, py, pz) {}
    explicit Kit_Ci_POINT(const Kit_Ci_COORD& c) : Kit_Ci_COORD(c.x, c.y, c.z) {}
    KIT_CI_IDENTITY(Kit_Ci_POINT, "11", "POINT")
    // Truncated 1e-5 grid coordinates mixed; 1 when they mix to 0.
    std::uint32_t hash() const override;
    // Same class and every coordinate within 1e-4.
    bool operator==(const Kit_Ci_OBJET& other) const override;

    void set(const Kit_Ci_COORD& c)
    {
        x = c.x;
        y = c.y;
        z = c.z;
    }
    // x, y, z of a point of weight 1 (within the base tolerance), 1; else
    // the origin and 0.
    int from_weighted(const Kit_Ci_M_POINT& m);
    Kit_Ci_POINT operator+(const Kit_Ci_L_VECTEUR& v) const;
    Kit_Ci_L_VECTEUR operator-(const Kit_Ci_POINT& p) const;
    double distance2(const Kit_Ci_POINT& p) const;
    double distance(const Kit_Ci_POINT& p) const;
};

class Kit_Ci_M_POINT : public Kit_Ci_COORD {
public:
    Kit_Ci_M_POINT() = default;
    Kit_Ci_M_POINT(double px, double py, double pz, double pw) : Kit_Ci_COORD(px, py, pz), w(pw) {}
    // The homogeneous form (w x, w y, w z, w).
    Kit_Ci_M_POINT(const Kit_Ci_POINT& p, double pw)
        : Kit_Ci_COORD(pw * p.x, pw * p.y, pw * p.z), w(pw)
    {
    }
    // (v, 0).
    explicit Kit_Ci_M_POINT(const Kit_Ci_L_VECTEUR& v);
    KIT_CI_IDENTITY(Kit_Ci_M_POINT, "12", "M_POINT")
    std::uint32_t hash() const override;

    Kit_Ci_M_POINT operator+(const Kit_Ci_M_POINT& o) const
    {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    Kit_Ci_M_POINT operator-(const Kit_Ci_M_POINT& o) const
    {
        return {x - o.x, y - o.y, z - o.z, w - o.w};
    }
    Kit_Ci_M_POINT operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
    Kit_Ci_M_POINT operator/(double s) const { return {x / s, y / s, z / s, w / s}; }
    Kit_Ci_M_POINT& operator+=(const Kit_Ci_M_POINT& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    double weight() const { return w; }
    void assign(const Kit_Ci_M_POINT& o)
    {
        x = o.x;
        y = o.y;
        z = o.z;
        w = o.w;
    }
    void set_point(const Kit_Ci_POINT& p)
    {
        x = p.x;
        y = p.y;
        z = p.z;
        w = 1.0;
    }
    // (w x, w y, w z, w) and back; the way back keeps x, y, z as they are
    // for a weight too small to divide by.
    Kit_Ci_M_POINT homogeneous() const { return {x * w, y * w, z * w, w}; }
    Kit_Ci_M_POINT cartesian() const;
    Kit_Ci_POINT point() const { return {x, y, z}; }

    double w = 0.0;

protected:
    bool same_values(const Kit_Ci_OBJET& other) const override;
};

inline Kit_Ci_M_POINT operator*(double s, const Kit_Ci_M_POINT& p) { return p * s; }

class Kit_Ci_L_VECTEUR : public Kit_Ci_COORD {
public:
    Kit_Ci_L_VECTEUR() = default;
    Kit_Ci_L_VECTEUR(double px, double py, double pz, double length = -1.0)
        : Kit_Ci_COORD(px, py, pz), longueur(length)
    {
    }
    KIT_CI_IDENTITY(Kit_Ci_L_VECTEUR, "14", "L_VECTEUR")
    std::uint32_t hash() const override;

    Kit_Ci_L_VECTEUR operator+(const Kit_Ci_L_VECTEUR& o) const
    {
        return {x + o.x, y + o.y, z + o.z};
    }
    Kit_Ci_L_VECTEUR operator-(const Kit_Ci_L_VECTEUR& o) const
    {
        return {x - o.x, y - o.y, z - o.z};
    }
    Kit_Ci_L_VECTEUR operator-() const { return {-x, -y, -z}; }
    Kit_Ci_L_VECTEUR operator*(double s) const;
    Kit_Ci_L_VECTEUR operator/(double s) const { return *this * (1.0 / s); }
    Kit_Ci_L_VECTEUR& operator*=(double s);
    Kit_Ci_L_VECTEUR& operator/=(double s);
    double operator*(const Kit_Ci_L_VECTEUR& o) const { return x * o.x + y * o.y + z * o.z; }
    Kit_Ci_L_VECTEUR operator^(const Kit_Ci_L_VECTEUR& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Computed once and cached.
    double length();
    double norm() const;
    // Unit components and 1; zeros and 0 below the zero tolerance.
    int normalised_components(double& ox, double& oy, double& oz);
    // In place; the zero vector and 0 below the zero tolerance. The cached
    // length is left as it was.
    int normalise();
    void set_point(const Kit_Ci_COORD& p)
    {
        x = p.x;
        y = p.y;
        z = p.z;
        longueur = -1.0;
    }

    // -1 while not computed.
    double longueur = -1.0;

protected:
    bool same_values(const Kit_Ci_OBJET& other) const override;
};

inline Kit_Ci_L_VECTEUR operator*(double s, const Kit_Ci_L_VECTEUR& v) { return v * s; }

class Kit_Ci_U_VECTEUR : public Kit_Ci_COORD {
public:
    Kit_Ci_U_VECTEUR() = default;
    explicit Kit_Ci_U_VECTEUR(const Kit_Ci_L_VECTEUR& v) { set(v); }
    KIT_CI_IDENTITY(Kit_Ci_U_VECTEUR, "13", "U_VECTEUR")
    // The unit components of v, the zero vector for a vector too short.
    void set(const Kit_Ci_L_VECTEUR& v);
    Kit_Ci_L_VECTEUR vecteur() const { return {x, y, z}; }
};

// Outputs a caller does not want are given as null pointers; these name
// them at the call sites.
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_du = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_dv = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_duu = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_dvv = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_duv = nullptr;
inline constexpr Kit_Ci_U_VECTEUR* ci_absent_normale_s = nullptr;
inline constexpr double* ci_absent_poids_s = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_d1 = nullptr;
inline constexpr Kit_Ci_L_VECTEUR* ci_absent_d2 = nullptr;
inline constexpr Kit_Ci_U_VECTEUR* ci_absent_normale = nullptr;
inline constexpr double* ci_absent_poids = nullptr;

// x divided by its length, the zero vector when that is below 1e-15.
Kit_Ci_L_VECTEUR Kit_Ci_Unit(const Kit_Ci_L_VECTEUR& v);
