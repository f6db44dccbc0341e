#pragma once
// The approximation library's exceptions: each names the failing operation
// (its context) and prints "context : name" on the error stream. All are
// thrown by value and caught by reference.

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

class Kit_Ci_EXCEPTION : public std::exception {
public:
    const char* what() const noexcept override { return "Kit_Ci_EXCEPTION"; }
};

class Kit_Ci_ERR_NOMMEE : public Kit_Ci_EXCEPTION {
public:
    explicit Kit_Ci_ERR_NOMMEE(std::string context) : m_context(std::move(context)) {}
    virtual const char* name() const { return "ERR_NOMMEE"; }
    // "context : name\n" on the stream (the error stream by default).
    virtual void Print(std::ostream& out) const;
    void Print() const;
    const std::string& context() const { return m_context; }
    const char* what() const noexcept override { return m_context.c_str(); }

private:
    std::string m_context;
};

#define KIT_CI_NAMED_ERROR(Class, Base, Text)              \
    class Class : public Base {                            \
    public:                                                \
        using Base::Base;                                  \
        const char* name() const override { return Text; } \
    }

KIT_CI_NAMED_ERROR(Kit_Ci_ERR_NEW, Kit_Ci_ERR_NOMMEE, "ERR_NEW");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE, Kit_Ci_ERR_NOMMEE, "ERR_MATRICE");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE_INVALIDE, Kit_Ci_ERR_MATRICE, "ERR_MATRICE_INVALIDE");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE_INCOMPATIBLE, Kit_Ci_ERR_MATRICE, "ERR_MATRICE_INCOMPATIBLE");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE_PARAMETRE, Kit_Ci_ERR_MATRICE, "ERR_MATRICE_PARAMETRE");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE_DETERMINANT, Kit_Ci_ERR_MATRICE, "ERR_MATRICE_DETERMINANT");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MATRICE_NONCARREE, Kit_Ci_ERR_MATRICE, "ERR_MATRICE_NONCARREE");
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_NON_IMPLEMENTE, Kit_Ci_ERR_NOMMEE, "ERR_NON_IMPLEMENTE");

class Kit_Ci_ERR_FS : public Kit_Ci_ERR_NOMMEE {
public:
    using Kit_Ci_ERR_NOMMEE::Kit_Ci_ERR_NOMMEE;
    const char* name() const override = 0;
};
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_FS_TYPE, Kit_Ci_ERR_FS, "ERR_FS_TYPE");

class Kit_Ci_ERR_SYSTEME : public Kit_Ci_ERR_NOMMEE {
public:
    explicit Kit_Ci_ERR_SYSTEME(std::string context, std::int32_t code = 0)
        : Kit_Ci_ERR_NOMMEE(std::move(context)), m_code(code)
    {
    }
    const char* name() const override { return "Erreur Systeme."; }
    std::int32_t code() const { return m_code; }

private:
    std::int32_t m_code;
};
KIT_CI_NAMED_ERROR(Kit_Ci_ERR_MEMOIRE, Kit_Ci_ERR_SYSTEME, "Erreur d'allocation memoire");

#undef KIT_CI_NAMED_ERROR

// A type-tested cast that failed: the expected class name is the context.
class Kit_Ci_ERR_CAST : public Kit_Ci_ERR_NOMMEE {
public:
    Kit_Ci_ERR_CAST(std::string expected, const char* actual)
        : Kit_Ci_ERR_NOMMEE(std::move(expected)),
          m_actual(actual ? actual : ""),
          m_hasActual(actual != nullptr)
    {
    }
    const char* name() const override { return "ERR_CAST"; }
    // Also "Type Reel : actual\n" when the actual name is known.
    void Print(std::ostream& out) const override;
    using Kit_Ci_ERR_NOMMEE::Print;

private:
    std::string m_actual;
    bool m_hasActual;
};
