/*
 * Gives the coordinate classes their duplication, comparison, hashing and vector arithmetic.
 * Equality goes through class codes first and then same_values, so the unchecked casts there
 * depend on that order. Most coordinate values are compared and hashed by their raw bytes, while
 * Kit_Ci_POINT uses a tolerance and a grid instead. Vectors carry a cached length, negative while
 * unknown, which scaling updates and length() fills on demand.
 */
#include "kit/nurbs_approx/ci_objet.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit/nurbs_approx/ci_attribut.h"
#include "kit/nurbs_approx/ci_tolerance.h"

namespace {

// The buffer holds four doubles, so count must not exceed 4. Addition ignores order, so (1, 2, 3)
// and (3, 2, 1) get the same sum.
std::uint32_t ByteSum(const double* values, int count)
{
    unsigned char bytes[sizeof(double) * 4];
    std::memcpy(bytes, values, sizeof(double) * static_cast<std::size_t>(count));
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < sizeof(double) * static_cast<std::size_t>(count); ++i)
        sum += bytes[i];
    return sum;
}

// Bytes are compared, not numbers: 0.0 and -0.0 differ, while a NaN equals another with the same
// bits.
bool SameBytes(const double* a, const double* b, int count)
{
    return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

}  // namespace

Kit_Ci_OBJET::Kit_Ci_OBJET(const Kit_Ci_OBJET& other)
    : m_attribut(other.m_attribut), m_notify(other.m_notify)
{
}

Kit_Ci_OBJET& Kit_Ci_OBJET::operator=(const Kit_Ci_OBJET& other)
{
    m_attribut = other.m_attribut;
    m_notify = other.m_notify;
    return *this;
}

Kit_Ci_OBJET::~Kit_Ci_OBJET() = default;

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_OBJET::clone() const
{
    return std::make_unique<Kit_Ci_OBJET>(*this);
}

// Only the length of code is compared, so "1" accepts an object of code "14", but "14" rejects one
// of code "1". A null code matches nothing.
bool Kit_Ci_OBJET::IsA(const char* code) const
{
    if (code == nullptr) return false;
    const char* own = class_code();
    const std::size_t n = std::strlen(code);
    return std::strncmp(own, code, n) == 0;
}

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_OBJET::duplique_objet() const
{
    std::fprintf(stderr, "Fonction non implementee %s::duplique_objet\n", class_name());
    return nullptr;
}

bool Kit_Ci_OBJET::operator==(const Kit_Ci_OBJET& other) const
{
    return std::strcmp(class_code(), other.class_code()) == 0 && same_values(other);
}

// Builds a separate block, so later changes to the copy's attributes do not reach this object.
// Without a block the copy is left untouched, its notify flag included.
void Kit_Ci_OBJET::copy_attribut_to(Kit_Ci_OBJET& copy) const
{
    if (!m_attribut) return;
    auto block = std::make_shared<Kit_Ci_ATTRIBUT>();
    block->numero = m_attribut->numero;
    // Keys are numbered from 1 and added in their existing order.
    for (int i = 1; i <= m_attribut->nb_cles(); ++i) block->ajoute_cle(m_attribut->cle(i));
    block->entier = m_attribut->entier;
    block->reel = m_attribut->reel;
    block->entier_2 = m_attribut->entier_2;
    block->donne_nom(m_attribut->nom() ? m_attribut->nom()->c_str() : nullptr);
    block->numero_2 = m_attribut->numero_2;
    copy.m_attribut = std::move(block);
    copy.set_notify(true);
}

std::unique_ptr<Kit_Ci_OBJET> Kit_Ci_COORD::duplique_objet() const
{
    std::unique_ptr<Kit_Ci_OBJET> copy = clone();
    // clone() has only shared the attribute block; this step replaces it with a separate one.
    copy_attribut_to(*copy);
    return copy;
}

std::uint32_t Kit_Ci_COORD::hash() const
{
    const double v[3] = {x, y, z};
    return ByteSum(v, 3);
}

bool Kit_Ci_COORD::same_values(const Kit_Ci_OBJET& other) const
{
    const auto& o = static_cast<const Kit_Ci_COORD&>(other);
    const double a[3] = {x, y, z}, b[3] = {o.x, o.y, o.z};
    return SameBytes(a, b, 3);
}

std::uint32_t Kit_Ci_POINT::hash() const
{
    const auto grid = [](double c) { return static_cast<std::int32_t>(c / 1e-5); };
    // For (2.5e-5, 4.5e-5, 0) the grid numbers are 2, 4 and 0, which mix as 0 ^ 2 ^ 2 = 0 and so
    // return 1.
    const std::int32_t h = (2 * grid(z)) ^ (grid(y) >> 1) ^ grid(x);
    return h == 0 ? 1u : static_cast<std::uint32_t>(h);
}

bool Kit_Ci_POINT::operator==(const Kit_Ci_OBJET& other) const
{
    if (std::strcmp(class_code(), other.class_code()) != 0) return false;
    const auto& o = static_cast<const Kit_Ci_POINT&>(other);
    // A little above 1e-4 so that a difference of 1e-4 written in decimals counts.
    constexpr double kSame = 1e-4 * (1 + 1e-9);
    // Each axis is tested alone, so the accepted region is a cube, and two points that both match
    // a third need not match each other.
    return std::fabs(x - o.x) <= kSame && std::fabs(y - o.y) <= kSame &&
           std::fabs(z - o.z) <= kSame;
}

int Kit_Ci_POINT::from_weighted(const Kit_Ci_M_POINT& m)
{
    if (std::fabs(1.0 - m.w) <= Ci_TOLERANCE::base) {
        x = m.x;
        y = m.y;
        z = m.z;
        return 1;
    }
    x = y = z = 0.0;
    return 0;
}

Kit_Ci_POINT Kit_Ci_POINT::operator+(const Kit_Ci_L_VECTEUR& v) const
{
    return {x + v.x, y + v.y, z + v.z};
}

Kit_Ci_L_VECTEUR Kit_Ci_POINT::operator-(const Kit_Ci_POINT& p) const
{
    return {x - p.x, y - p.y, z - p.z};
}

double Kit_Ci_POINT::distance2(const Kit_Ci_POINT& p) const
{
    return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + (z - p.z) * (z - p.z);
}

double Kit_Ci_POINT::distance(const Kit_Ci_POINT& p) const { return std::sqrt(distance2(p)); }

// With weight 0, adding the result to a weighted point moves its coordinates and leaves its weight
// alone.
Kit_Ci_M_POINT::Kit_Ci_M_POINT(const Kit_Ci_L_VECTEUR& v) : Kit_Ci_COORD(v.x, v.y, v.z), w(0.0) {}

std::uint32_t Kit_Ci_M_POINT::hash() const
{
    const double v[4] = {x, y, z, w};
    return ByteSum(v, 4);
}

bool Kit_Ci_M_POINT::same_values(const Kit_Ci_OBJET& other) const
{
    const auto& o = static_cast<const Kit_Ci_M_POINT&>(other);
    const double a[4] = {x, y, z, w}, b[4] = {o.x, o.y, o.z, o.w};
    return SameBytes(a, b, 4);
}

// The weight is kept, so homogeneous() can undo the division: (2, 4, 6, 2) becomes (1, 2, 3, 2).
Kit_Ci_M_POINT Kit_Ci_M_POINT::cartesian() const
{
    if (std::fabs(w) <= 1e-15) return *this;
    return {x / w, y / w, z / w, w};
}

Kit_Ci_L_VECTEUR Kit_Ci_L_VECTEUR::operator*(double s) const
{
    // A known length is scaled by |s|, so length 5 times -2 gives 10; an unknown one stays -1.
    return {x * s, y * s, z * s, longueur >= 0 ? std::fabs(s) * longueur : -1.0};
}

Kit_Ci_L_VECTEUR& Kit_Ci_L_VECTEUR::operator*=(double s)
{
    x *= s;
    y *= s;
    z *= s;
    if (longueur >= 0) longueur *= std::fabs(s);
    return *this;
}

Kit_Ci_L_VECTEUR& Kit_Ci_L_VECTEUR::operator/=(double s)
{
    x /= s;
    y /= s;
    z /= s;
    if (longueur >= 0) longueur /= std::fabs(s);
    return *this;
}

std::uint32_t Kit_Ci_L_VECTEUR::hash() const
{
    const double v[4] = {x, y, z, longueur};
    return ByteSum(v, 4);
}

bool Kit_Ci_L_VECTEUR::same_values(const Kit_Ci_OBJET& other) const
{
    const auto& o = static_cast<const Kit_Ci_L_VECTEUR&>(other);
    const double a[4] = {x, y, z, longueur}, b[4] = {o.x, o.y, o.z, o.longueur};
    return SameBytes(a, b, 4);
}

double Kit_Ci_L_VECTEUR::length()
{
    // Code that writes x, y or z directly must set longueur back to -1, or this returns the old
    // length.
    if (longueur < 0) longueur = norm();
    return longueur;
}

double Kit_Ci_L_VECTEUR::norm() const { return std::sqrt(x * x + y * y + z * z); }

// Divides by the cached length and leaves the vector itself unchanged: (3, 0, 4) gives 0.6, 0,
// 0.8.
int Kit_Ci_L_VECTEUR::normalised_components(double& ox, double& oy, double& oz)
{
    const double l = length();
    if (l < Ci_TOLERANCE::zero) {
        ox = oy = oz = 0.0;
        return 0;
    }
    ox = x / l;
    oy = y / l;
    oz = z / l;
    return 1;
}

int Kit_Ci_L_VECTEUR::normalise()
{
    // Measured afresh from the components, whatever the cache holds.
    const double l = norm();
    if (l < 1e-15) {
        x = y = z = 0.0;
        return 0;
    }
    x /= l;
    y /= l;
    z /= l;
    return 1;
}

void Kit_Ci_U_VECTEUR::set(const Kit_Ci_L_VECTEUR& v)
{
    // The copy starts with no cached length, so v's own cache is neither read nor filled.
    Kit_Ci_L_VECTEUR copy(v.x, v.y, v.z);
    copy.normalised_components(x, y, z);
}

Kit_Ci_L_VECTEUR Kit_Ci_Unit(const Kit_Ci_L_VECTEUR& v)
{
    Kit_Ci_L_VECTEUR out(v.x, v.y, v.z);
    out.normalise();
    out.longueur = -1.0;
    return out;
}
