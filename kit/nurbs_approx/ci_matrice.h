#pragma once
// The library's matrices: knot vectors and node lists are one-column real
// matrices, control nets matrices of weighted points. Elements (i, j) are
// 1-based in operator(), 0-based in at(). newdim keeps the overlapping
// contents, setdim resets every element.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/nurbs_approx/ci_exceptions.h"
#include "kit/nurbs_approx/ci_objet.h"

class Kit_Ci_MATRICE : public Kit_Ci_OBJET {
public:
    const char* class_code() const override { return "5"; }
    const char* class_name() const override { return "MATRICE"; }
    std::size_t size() const override { return sizeof(Kit_Ci_MATRICE); }
    std::unique_ptr<Kit_Ci_OBJET> duplique_objet() const override;

    int nl() const { return m_nl; }
    int nc() const { return m_nc; }
    bool empty() const { return m_nl < 1 || m_nc < 1; }
    virtual std::size_t element_size() const = 0;
    // Every element (i, j), 1-based, with i >= r or j >= c becomes the null element.
    virtual void clear_outside(int r, int c) = 0;

    // Resize keeping the overlap; non-positive sizes throw ERR_MATRICE_PARAMETRE.
    void newdim(int nl, int nc);
    // Resize with every element reset; non-positive sizes throw ERR_MATRICE_PARAMETRE.
    void setdim(int nl, int nc);
    // Every element the null element; an empty matrix throws ERR_MATRICE_INVALIDE.
    void raz();
    // Contents of another matrix of the same element type (ERR_MATRICE_INCOMPATIBLE
    // otherwise); an empty source empties this one, any other takes its size.
    void assign(const Kit_Ci_MATRICE& other);

    static Kit_Ci_MATRICE* Cast(Kit_Ci_OBJET* object);

protected:
    Kit_Ci_MATRICE() = default;
    Kit_Ci_MATRICE(const Kit_Ci_MATRICE&) = default;
    Kit_Ci_MATRICE& operator=(const Kit_Ci_MATRICE&) = default;
    virtual void resize_block(int nl, int nc, bool keep) = 0;
    virtual bool same_type(const Kit_Ci_MATRICE& other) const = 0;
    virtual void copy_block(const Kit_Ci_MATRICE& other) = 0;
    void set_dims(int nl, int nc)
    {
        m_nl = nl;
        m_nc = nc;
    }

private:
    int m_nl = 0;
    int m_nc = 0;
};

template <class T>
class Kit_Ci_MatrixOf : public Kit_Ci_MATRICE {
public:
    std::size_t element_size() const override { return sizeof(T); }
    void clear_outside(int r, int c) override
    {
        for (int i = 1; i <= nl(); ++i) {
            for (int j = 1; j <= nc(); ++j) {
                if (i >= r || j >= c) (*this)(i, j) = T{};
            }
        }
    }
    T& operator()(int i, int j) { return m_data[Index(i - 1, j - 1)]; }
    const T& operator()(int i, int j) const { return m_data[Index(i - 1, j - 1)]; }
    T& at(int i, int j) { return m_data[Index(i, j)]; }
    const T& at(int i, int j) const { return m_data[Index(i, j)]; }
    // Element k of a one-column matrix, 0-based.
    T& operator[](int k) { return m_data[static_cast<std::size_t>(k)]; }
    const T& operator[](int k) const { return m_data[static_cast<std::size_t>(k)]; }

protected:
    void resize_block(int rows, int cols, bool keep) override
    {
        std::vector<T> block(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        if (keep) {
            for (int i = 0; i < std::min(rows, nl()); ++i) {
                for (int j = 0; j < std::min(cols, nc()); ++j) {
                    block[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) +
                          static_cast<std::size_t>(j)] = at(i, j);
                }
            }
        }
        m_data.swap(block);
    }
    bool same_type(const Kit_Ci_MATRICE& other) const override
    {
        return dynamic_cast<const Kit_Ci_MatrixOf<T>*>(&other) != nullptr;
    }
    void copy_block(const Kit_Ci_MATRICE& other) override
    {
        m_data = static_cast<const Kit_Ci_MatrixOf<T>&>(other).m_data;
    }

private:
    std::size_t Index(int i, int j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(nc()) +
               static_cast<std::size_t>(j);
    }
    std::vector<T> m_data;
};

class Kit_Ci_MAT_DOUBLE : public Kit_Ci_MatrixOf<double> {
public:
    Kit_Ci_MAT_DOUBLE() = default;
    Kit_Ci_MAT_DOUBLE(int rows, int cols) { newdim(rows, cols); }
    KIT_CI_IDENTITY(Kit_Ci_MAT_DOUBLE, "52", "MAT_DOUBLE")
    // A one-column matrix of the values.
    static Kit_Ci_MAT_DOUBLE column(const std::vector<double>& values);

    // The identity; 1. ERR_MATRICE_INVALIDE when empty, ERR_MATRICE_NONCARREE
    // when not square.
    int unite();
    // Replaced by its inverse (Gauss-Jordan with row pivoting);
    // ERR_MATRICE_DETERMINANT on a pivot at or below the zero tolerance.
    void inverse();
    // Rows a and b, 0-based, exchanged.
    void swap_rows(int a, int b);
    static Kit_Ci_MAT_DOUBLE* Cast(Kit_Ci_OBJET* object);
};

class Kit_Ci_MAT_INT : public Kit_Ci_MatrixOf<std::int32_t> {
public:
    Kit_Ci_MAT_INT() = default;
    Kit_Ci_MAT_INT(int rows, int cols) { newdim(rows, cols); }
    KIT_CI_IDENTITY(Kit_Ci_MAT_INT, "5A", "MAT_INT")
};

class Kit_Ci_MAT_MPOINT : public Kit_Ci_MatrixOf<Kit_Ci_M_POINT> {
public:
    Kit_Ci_MAT_MPOINT() = default;
    Kit_Ci_MAT_MPOINT(int rows, int cols) { newdim(rows, cols); }
    KIT_CI_IDENTITY(Kit_Ci_MAT_MPOINT, "54", "MAT_MPOINT")
    void zero() { clear_outside(1, 1); }
    static Kit_Ci_MAT_MPOINT* Cast(Kit_Ci_OBJET* object);
};

class Kit_Ci_MAT_POINT : public Kit_Ci_MatrixOf<Kit_Ci_POINT> {
public:
    Kit_Ci_MAT_POINT() = default;
    Kit_Ci_MAT_POINT(int rows, int cols) { newdim(rows, cols); }
    KIT_CI_IDENTITY(Kit_Ci_MAT_POINT, "53", "MAT_POINT")
};

class Kit_Ci_MAT_LVECTEUR : public Kit_Ci_MatrixOf<Kit_Ci_L_VECTEUR> {
public:
    Kit_Ci_MAT_LVECTEUR() = default;
    KIT_CI_IDENTITY(Kit_Ci_MAT_LVECTEUR, "56", "MAT_LVECTEUR")
};

// Element (i, k) = sum over j of a(i, j) b(j, k) on all four components.
// ERR_MATRICE_INVALIDE for an empty operand, ERR_MATRICE_INCOMPATIBLE when
// a's columns are not b's rows.
Kit_Ci_MAT_MPOINT operator*(const Kit_Ci_MAT_DOUBLE& a, const Kit_Ci_MAT_MPOINT& b);
